#pragma once
// The one way a window reaches what it owns besides its controls: an object
// hung on the window as a property under its own name, made by
// attachWindowState and deleted by detachWindowState, which the window's
// WM_DESTROY (or WM_NCDESTROY) calls at the latest. Win32 layer.

#include <windows.h>

#include <memory>

namespace mirvo {

template <class State>
State* windowState(HWND window, const char* name) {
  return static_cast<State*>(GetPropA(window, name));
}

template <class State>
void detachWindowState(HWND window, const char* name) {
  delete static_cast<State*>(RemovePropA(window, name));
}

// Replaces what the window held under `name`. Null (and the state deleted)
// when the window cannot take it.
template <class State>
State* attachWindowState(HWND window, const char* name, std::unique_ptr<State> state) {
  detachWindowState<State>(window, name);
  if (!state || !SetPropA(window, name, state.get())) return nullptr;
  return state.release();
}

}  // namespace mirvo
