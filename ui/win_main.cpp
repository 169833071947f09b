#include <windows.h>

#include "ui/player_run.h"

// The command line and the requested show state are ignored: the window
// always opens normal-sized and centred.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return mirvo::runPlayer(instance); }
