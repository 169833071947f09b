/*
 * Looks up a resource by numeric id and type, and returns a view of its bytes; a resource that
 * exists but cannot be loaded is reported apart from one that is absent.
 */
#include "win/resource_bytes.h"

namespace mirvo {

ResourceBytes findResourceBytes(HMODULE module, int id, const char* type) {
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (info == nullptr) return {};
  // From here on the resource exists, so any failure reports Unloadable rather than the default
  // Missing.
  ResourceBytes result{ResourceBytes::State::Unloadable, {}};
  HGLOBAL handle = LoadResource(module, info);
  const void* data = handle != nullptr ? LockResource(handle) : nullptr;
  if (data == nullptr) return result;
  result.state = ResourceBytes::State::Loaded;
  result.bytes = {static_cast<const std::uint8_t*>(data), SizeofResource(module, info)};
  return result;
}

}  // namespace mirvo
