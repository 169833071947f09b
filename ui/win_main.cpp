#include <windows.h>

#include <cstdlib>

#include "ui/main_window.h"

// The command line and the requested show state are ignored: the window
// always opens normal-sized and centred.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return mirvo::runPlayer(instance); }

// What ends the player when an exception is never caught. The library's own
// handler writes the exception's type to a console a window program does
// not have, and to name it pulls in the C++ name demangler, a seventh of
// every quiz executable; this one ends the player as that handler does
// after its message, with abort().
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
