/*
 * Turns the quiz format's read and write statuses, and the LZW codec's result codes, into messages
 * a quiz maker reads. Each function is one switch that maps a code to a message id and builds the
 * message with `message`. The read and write switches list every enumerator but Ok, and Ok falls
 * through to that kind's unknown-status message. The codec function takes a plain integer and uses
 * a default case, so any number, the success code included, gets some message.
 */
#include "authoring/status_messages.h"

#include "quiz/lzw_codec.h"

namespace mirvo::authoring {

// Ok leaves the switch by break, as does any value cast from outside the enumeration, and both get
// ReadUnknownStatus; no message here stands for success.
Message statusMessage(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: break;
    case ReadStatus::EndsEarly: return message(MessageId::ReadEndsEarly);
    case ReadStatus::FieldTooLong: return message(MessageId::ReadFieldTooLong);
    case ReadStatus::BadType: return message(MessageId::ReadBadType);
    case ReadStatus::BadAnswerCount: return message(MessageId::ReadBadAnswerCount);
    case ReadStatus::TooManyQuestions: return message(MessageId::ReadTooManyQuestions);
    case ReadStatus::BadLineEnd: return message(MessageId::ReadBadLineEnd);
    case ReadStatus::UnknownVersion: return message(MessageId::ReadUnknownVersion);
    case ReadStatus::BadAccentRule: return message(MessageId::ReadBadAccentRule);
    case ReadStatus::CountMismatch: return message(MessageId::ReadCountMismatch);
    case ReadStatus::EmptyField: return message(MessageId::ReadEmptyField);
    case ReadStatus::UnusedAnswer: return message(MessageId::ReadUnusedAnswer);
    case ReadStatus::TrailingBytes: return message(MessageId::ReadTrailingBytes);
    case ReadStatus::BadWindowSize: return message(MessageId::ReadBadWindowSize);
    case ReadStatus::BadRule: return message(MessageId::ReadBadRule);
    case ReadStatus::BadWebsite: return message(MessageId::ReadBadWebsite);
    case ReadStatus::BadKind: return message(MessageId::ReadBadKind);
    case ReadStatus::BadChoices: return message(MessageId::ReadBadChoices);
  }
  return message(MessageId::ReadUnknownStatus);
}

// Same pattern for writing: one message id per failure, and Ok or an out-of-range value gives
// WriteUnknownStatus.
Message statusMessage(WriteStatus status) {
  switch (status) {
    case WriteStatus::Ok: break;
    case WriteStatus::SeparatorInText: return message(MessageId::WriteSeparatorInText);
    case WriteStatus::TextTooLong: return message(MessageId::WriteTextTooLong);
    case WriteStatus::LineBreakInCode: return message(MessageId::WriteLineBreakInCode);
    case WriteStatus::TooManyQuestions: return message(MessageId::WriteTooManyQuestions);
    case WriteStatus::TooManyCodes: return message(MessageId::WriteTooManyCodes);
    case WriteStatus::BadAnswerCount: return message(MessageId::WriteBadAnswerCount);
    case WriteStatus::BadType: return message(MessageId::WriteBadType);
    case WriteStatus::ZeroInText: return message(MessageId::WriteZeroInText);
    case WriteStatus::UnusedText: return message(MessageId::WriteUnusedText);
    case WriteStatus::BadRevealMode: return message(MessageId::WriteBadRevealMode);
    case WriteStatus::EmptyText: return message(MessageId::WriteEmptyText);
    case WriteStatus::TooManyAccepted: return message(MessageId::WriteTooManyAccepted);
    case WriteStatus::BadAccentRule: return message(MessageId::WriteBadAccentRule);
    case WriteStatus::BadWindowSize: return message(MessageId::WriteBadWindowSize);
    case WriteStatus::BadRule: return message(MessageId::WriteBadRule);
    case WriteStatus::BadWebsite: return message(MessageId::WriteBadWebsite);
    case WriteStatus::BadChoices: return message(MessageId::WriteBadChoices);
  }
  return message(MessageId::WriteUnknownStatus);
}

// Takes the raw int32 the codec returns rather than an enum, so any number can arrive. lzw::kOk
// has no case of its own and, like an unknown code, gets LzwUnknown.
Message lzwResultMessage(std::int32_t result) {
  switch (result) {
    case lzw::kOutOfMemory: return message(MessageId::LzwOutOfMemory);
    case lzw::kNoInput: return message(MessageId::LzwNoInput);
    case lzw::kCodeUnwritable: return message(MessageId::LzwCodeUnwritable);
    case lzw::kBadStream: return message(MessageId::LzwBadStream);
    case lzw::kInputTooLarge: return message(MessageId::LzwInputTooLarge);
    case lzw::kOutputTooLarge: return message(MessageId::LzwOutputTooLarge);
    default: return message(MessageId::LzwUnknown);
  }
}

}  // namespace mirvo::authoring
