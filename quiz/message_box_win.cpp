/*
 * Routes each player message to an installed sink, or else to a modal MessageBoxA; setMessageSink
 * swaps the sink and returns the previous one.
 */
#include "quiz/message_box_win.h"

#include <windows.h>

namespace mirvo {

namespace {

MessageSink installedSink = nullptr;

}  // namespace

void showMessage(const char* text, const char* caption) {
  if (installedSink != nullptr) {
    installedSink(text, caption);
    return;
  }
  MessageBoxA(nullptr, text, caption, MB_OK);
}

MessageSink setMessageSink(MessageSink sink) {
  MessageSink previous = installedSink;
  installedSink = sink;
  return previous;
}

}  // namespace mirvo
