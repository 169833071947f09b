// How the player ends when the C++ library meets a failure it reports by
// throwing. Every quiz executable is a copy of the player, so what the
// library's own versions of these pull in is paid by every quiz a teacher
// sends. Only the player links this file: the tests and mirvo keep the
// library's versions.

#include <cstdlib>
#include <new>
#include <string>  // declares the library's std::__throw_* functions

// What ends the player when an exception is never caught. The library's own
// handler writes the exception's type to a console a window program does
// not have, and to name it pulls in the C++ name demangler, a seventh of
// every quiz executable; this one ends the player as that handler does
// after its message, with abort().
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// Strings and containers report an impossible request (a length past
// max_size(), a null pointer for a text, a position past the end) through
// these functions. The library's versions build std::length_error and its
// kin, whose message is a string of the old reference-counted kind: they
// link that whole second string implementation, with its unwind tables, into
// every quiz (80 KB of the 32-bit player). The player catches none of those
// exceptions: each one would reach std::terminate and the abort() above, so
// these end the player at once, the same way. Running out of memory stays an
// exception: the quiz codec catches it to show its message.
//
// A new use of another function of this family links the library's versions
// of them all, and the linker reports these as defined twice: add it here.
namespace std {
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char*) { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
}  // namespace std
