#pragma once
// The one lookup of a resource's bytes in an executable. Win32.

#include <windows.h>

#include <cstdint>
#include <span>

namespace mirvo {

struct ResourceBytes {
  enum class State { Missing, Unloadable, Loaded };
  State state = State::Missing;
  // Empty for an empty resource. Resources stay mapped while the module
  // is loaded, so the span needs no release.
  std::span<const std::uint8_t> bytes;
  bool found() const { return state != State::Missing; }
};

// A null module is the program's own executable; the resource is taken in
// whatever language it carries.
ResourceBytes findResourceBytes(HMODULE module, int id, const char* type);

}  // namespace mirvo
