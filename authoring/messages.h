#pragma once
// Every sentence a quiz maker can read, as an identifier and its arguments,
// rendered in French or English only where a front end shows it. The texts
// live in one table (message_catalog.cpp); nothing else writes a sentence.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace mirvo::authoring {

enum class Language : std::uint8_t { French, English };

// "fr" or "en", in any letter case; anything else is no language.
std::optional<Language> languageFromCode(std::string_view code);

enum class MessageId : std::uint16_t {
  // A text as written (a key, a file name, the system's own words), the same in both languages
  AsWritten,

  // check: the file as a whole
  FileIsUtf16,
  FileNotUtf8,

  // check: TOML typing mistakes, said before the parser sees them
  TomlControlCharacter,
  TomlTextNotClosedOnLine,
  TomlLiteralNotClosedOnLine,
  TomlNonAsciiOutsideQuotes,
  TomlQuoteAfterWord,
  TomlEqualsWhereValueGoes,
  TomlBraceWhereKeyGoes,
  TomlBackslashBeforeNonAscii,
  TomlTextNotClosed,
  TomlTripleQuotesNotClosed,
  TomlWindowsPath,
  TomlNotAnEscape,
  TomlBackslashNotAnEscape,
  TomlNotANumberEscape,

  // check: the TOML parser's errors in the author's words
  TomlQuestionTableAndArray,
  TomlQuestionTableTwice,
  TomlKeyGivenTwice,
  TomlThisKeyGivenTwice,
  TomlFileEndsInside,
  TomlKeyWithoutValue,
  TomlInlineTableNotClosed,
  TomlListNotClosed,
  TomlHeaderNotClosed,
  TomlSomethingFollowsValue,
  TomlNeitherTextNorNumber,
  TomlNotALine,

  // check: the quiz's keys and values
  UnknownKeyBeforeQuestion,
  UnknownQuizKey,
  UnknownQuizKeyDidYouMean,
  UnknownQuestionKey,
  UnknownQuestionKeyDidYouMean,
  NoTitle,
  RevealInTextLayout,
  TwoAnswersInTextLayout,
  MustBeText,
  AcceptMustBeList,
  AcceptTooMany,
  AcceptedEmpty,
  AcceptedIsTheAnswer,
  AcceptedAlready,
  AnswerHoldsNoBreakSpace,
  AnswerEmpty,
  AnswerBlankAtEnd,
  WebsiteNotAddress,
  UnknownWord,
  UnknownWordNotText,
  ChoiceOfTwo,
  ChoiceOfFour,
  AnswersIsText,
  AnswersOneOrTwo,
  BackgroundNotColour,
  ColumnsMustBeList,
  ColumnsAtMostTwo,
  ColumnsNeedTwoAnswers,
  CodesMustBeList,
  TooManyCodes,
  NoQuestion,
  QuestionSingleTable,
  QuestionMustBeTables,
  TooManyQuestions,
  QuestionNoTextInTextLayout,
  QuestionNoAnswer,
  Answer2NeedsTwoAnswers,
  QuestionNoAnswer2,
  Accept2NeedsTwoAnswers,
  ChoicesMustBeList,
  ChoicesTooFew,
  ChoicesTooMany,
  ChoiceEmpty,
  ChoiceTwice,
  ChoiceAnswerMustBeTextOrList,
  ChoiceAnswerNotAChoice,
  ChoiceAnswerNotAChoiceDidYouMean,
  ChoiceAnswerEmptyList,
  ChoiceAnswerTwice,
  ChoiceKeyOfTypedAnswer,
  ChoiceAcceptNeedsOneRight,
  ChoiceAcceptedNotAChoice,
  ChoiceAcceptedNotAChoiceDidYouMean,
  ChoiceAcceptedIsTheAnswer,
  ChoiceAcceptedTwice,
  ChoicesNeedOneAnswer,
  AnswerListNeedsChoices,
  ShuffleNeedsChoices,
  ShuffleMustBeTrueOrFalse,
  ExplanationNeedsReveal,
  MediaNeedsGridLayout,
  QuestionNoPicture,
  QuestionNoClip,
  AltNeedsPictureLayout,
  AltNeedsPicture,
  AnswerAltNeedsPicture,

  // check: media files
  MediaMustBeFileName,
  MediaWindowsPath,
  MediaCannotRead,
  MediaCannotReadDidYouMean,
  NoMediaGiven,
  NoSuchFile,
  MediaEmpty,
  MediaPictureRefused,
  PictureStoredAsJpeg,
  AudioNeedsMp3,
  VideoNeedsAvi,
  PictureTooLarge,
  PictureTooHeavy,
  AudioNotMp3,
  VideoNotAvi,

  // pictures: why one cannot be used (after its name)
  PictureNotAPicture,
  PictureDoesNotDecode,
  PictureTooManyPixels,
  PictureCutShort,
  PictureDoesNotDecodeBecause,
  PictureNotShownKept,
  PictureCannotShrink,
  PictureCannotWriteJpeg,

  // check: what a text of the quiz may hold
  TextNotUtf8,
  TextCharacterNotShown,
  TextHoldsBar,
  TextHoldsZero,
  CodeHoldsLineBreak,
  TextHoldsControlTyped,
  TextHoldsControlShown,
  TextTooLong,
  ControlLineBreakN,
  ControlLineBreakR,
  ControlTab,
  ControlBackspace,
  ControlFormFeed,
  ControlOther,
  NameNumbered,
  NameColumnLabel,

  // check: how many problems
  CountErrors,
  CountWarnings,
  CountErrorsAndWarnings,
  CountStrict,
  CountCut,

  // import: what became of a bank's questions
  ImportQuestionSkipped,
  ImportTextDropped,
  ImportMediaUnreadable,
  ImportSkippedNoAnswer,
  ImportAcceptedSame,
  ImportAcceptedTooMany,
  ImportMediaNotPlayable,
  ImportExplanationsInTextQuiz,
  ImportCategoryNotKept,
  ImportPictureQuizWithCards,
  ImportClipDropped,
  ImportZeroBytes,
  ImportTooManyQuestions,
  ImportCount,
  ImportCountIntoQuizzes,
  ImportCountSkipped,
  ImportCountWarnings,
  ImportSkippedKind,
  KindMultipleChoice,
  KindTrueFalse,
  KindMatching,
  KindNumerical,
  KindEssay,
  KindDescription,
  KindCloze,
  KindCalculated,
  KindDragAndDrop,
  KindSelectMissingWords,
  KindOther,
  ImportFeedbackDropped,
  ImportNoFullMarks,
  ImportChoiceNoneRight,
  ImportChoicesTooMany,
  ImportChoicesTooFew,
  ImportChoiceTwice,
  ImportChoiceTextSkipped,
  ImportSeveralRight,  // said by imports before a one-right question accepted choices: kept for their records
  ImportTrueWord,
  ImportFalseWord,
  GiftTitleNotClosed,
  GiftDescription,
  GiftBlockNotClosed,
  GiftAnswersNoMark,
  GiftPartialCredit,
  GiftPartialChoice,
  XmlNotWellFormed,
  XmlNoQuiz,
  XmlFraction,
  XmlPartialChoice,
  XmlWildcard,
  XmlPictureExtra,
  XmlPictureMissing,
  XmlPictureNotBase64,
  DelimitedColumnIgnored,
  FileDamagedUtf16,
  FileReadAsWindows1252,

  // export: what a question bank does not carry
  ExportTwoAnswersAsTwo,
  ExportNoClips,
  ExportNoAnswerPictures,
  ExportNoCodes,
  ExportNoWebsite,
  ExportNoPictures,
  ExportNoAccentsIgnored,
  ExportNoTyposForgiven,
  ExportNoShuffledOrder,
  ExportNoCaseExact,

  // results: why a handed-in file is left out
  ResultsNotResultsFile,
  ResultsOtherVersion,
  ResultsOtherQuiz,
  ResultsOtherQuizTitled,
  ResultsOtherQuizTitle,
  ResultsOtherQuizTitleAndBoxes,
  ResultsOtherVersions,
  ResultsNoBoxes,
  ResultsTooManyBoxes,
  ResultsBoxNoAnswer,
  ResultsEmpty,
  ResultsNotText,
  ResultsTooManyLines,
  ResultsTooManyLinesAtLeast,
  ResultsBrokenJson,
  ResultsSameAs,
  ResultsBoxNoChoice,
  ResultsLineNoChoice,
  ResultsTooLarge,
  ResultsCannotRead,
  ResultsNotZip,
  ResultsZipEntryUnreadable,
  ResultsNoZipHere,
  ResultsZipTooMany,

  // a quiz executable's resources: written by build, read back by inspect and export
  PartQuizDescription,
  PartRewardCodes,
  PartAnswerOptions,
  PartPictureTexts,
  PartQuestionKinds,
  ResourceCannotBeWritten,
  ResourceTooLargeToPack,
  ResourceDoesNotPack,
  ResourceDoesNotUnpack,
  ResourceDescriptionDamaged,
  ResourceCodesDamaged,
  ResourceUnpackLeftOut,
  ResourceDamagedLeftOut,
  ResourceNoCodes,
  ResourceOptionsChangeNothing,
  ResourceMediaInTextLayout,
  ReadEndsEarly,
  ReadFieldTooLong,
  ReadBadType,
  ReadBadAnswerCount,
  ReadTooManyQuestions,
  ReadBadLineEnd,
  ReadUnknownVersion,
  ReadBadAccentRule,
  ReadCountMismatch,
  ReadEmptyField,
  ReadUnusedAnswer,
  ReadTrailingBytes,
  ReadBadWindowSize,
  ReadBadRule,
  ReadBadWebsite,
  ReadBadKind,
  ReadBadChoices,
  ReadUnknownStatus,
  WriteSeparatorInText,
  WriteTextTooLong,
  WriteLineBreakInCode,
  WriteTooManyQuestions,
  WriteTooManyCodes,
  WriteBadAnswerCount,
  WriteBadType,
  WriteZeroInText,
  WriteUnusedText,
  WriteBadRevealMode,
  WriteEmptyText,
  WriteTooManyAccepted,
  WriteBadAccentRule,
  WriteBadWindowSize,
  WriteBadRule,
  WriteBadWebsite,
  WriteBadChoices,
  WriteUnknownStatus,
  LzwOutOfMemory,
  LzwNoInput,
  LzwCodeUnwritable,
  LzwBadStream,
  LzwInputTooLarge,
  LzwOutputTooLarge,
  LzwUnknown,
  PeTruncated,
  PeNotExecutable,
  PeNoSignature,
  PeUnknownMagic,
  PeBadHeaders,
  PeSectionOutsideFile,
  PeResourceOutside,
  PeResourceLoop,
  PeResourceTooDeep,
  PeUnknownError,
  PeSigned,
  PeNoResourceDirectory,
  PeNoHeaderRoom,
  PeTooLarge,
  PeLayoutCannotTake,
  PeResourcesComeBackDifferent,
  PeEditUnknownError,

  // packages: the zip a learning platform takes
  ZipTooManyFiles,
  ZipFileTooLarge,
  ZipCannotCompress,
  ZipPackageTooLarge,

  // trying an answer in the studio
  TryNotUtf8,
  TryNotWindows1252,
  TryNoSuchBox,

  // the studio's reading of a source
  DocumentHoldsTable,

  // how a problem is said: "file:line: warning: message"
  ProblemWarning,

  // command line
  // (the command line's own messages: usage, errors, suggestions, the
  // words of its "file:line: warning:" lines)
  CliDescription, CliExitCodes, CliHelpOption, CliVersionOption, CliHelpUsage, CliHelpOptionsWord, CliHelpVerbWord,
  CliHelpPositionals, CliHelpOptions, CliHelpVerbs, CliHelpRequired, CliHelpNeeds, CliHelpExcludes, CliHelpText,
  CliHelpNumber, CliHelpRange, CliOutOfMemory, CliDoubleClicked, CliThen, CliDidYouMean, CliSeeHelp,
  CliSeeHelpOnVerb, CliTheVerbsAre, CliNoVerb, CliUnknownVerb, CliUnknownOption, CliUnknownOptionOfVerb,
  CliHelpTakesOneVerb, CliAbout, CliRequired, CliNotExpected, CliValueMissing, CliRequires, CliExcludes,
  CliCannotConvert, CliNotInList, CliNotInRange, CliSeparatorWords, CliNote, CliCannotReadSource, CliCannotReadFile,
  CliCannotReadPlayer, CliCannotOpen, CliCannotWrite, CliCannotWriteNamed, CliCannotWriteExecutable,
  CliCannotWriteQuestions, CliCannotWritePackage, CliCannotWritePage, CliCannotWriteStudio, CliCannotCreateFolder,
  CliCannotCreateScratch, CliAlreadyExistsWroteNone, CliNoSuchFile, CliOutputExtension, CliWhyExe, CliWhyHtml,
  CliWhyZip, CliReasonUnknown, CliReasonTooLargeMiB, CliReasonTooLargeBytes, CliReasonFolderNotFile,
  CliReasonNoMemory, CliReasonIsFolder, CliReasonExists, CliReasonNoFolder, CliReasonNotFolder, CliReasonNoSuchFile,
  CliReasonDenied, CliReasonNotDirectory, CliReasonDiskFull, CliReasonReadOnly, CliReasonNameTooLong,
  CliReasonTooManyLinks, CliReasonBusy, CliPackDescription, CliUnpackDescription, CliFileToRead, CliFileToWrite,
  CliCodecFailed, CliOutputIsInput, CliJudgeDescription, CliJudgeExpected, CliJudgeTyped,
  CliJudgeAccept, CliJudgeIgnoreAccents, CliJudgeExactCase, CliJudgeForgiveTypos, CliJudgeExplain,
  CliNotUtf8Argument, CliNotCp1252, CliNotCp1252Shown, CliTooLongToJudge, CliEmptyAccept, CliSlipForgiven,
  CliJudgedAgainstExpected, CliJudgedAgainstAccepted, CliJudgeDetails, CliNotReached, CliBuildDescription,
  CliTheQuizSource, CliBuildOutput, CliBuildPlayer, CliBuildArch, CliStrict, CliKeepPictures, CliInspectDescription,
  CliTheQuizExecutable, CliInspectOutput, CliCheckDescription, CliOutputIsSource, CliOutputIsPlayer,
  CliOutputIsQuestionMedia, CliNoPlayer, CliCheckOk, CliWroteExecutable, CliDemonstrationQuiz,
  CliWroteSourceAndMedia, CliNewDescription, CliNewFile, CliNewLayout, CliWroteStarter, CliNewExists,
  CliExportDescription, CliExportInput, CliExportOutput, CliExportFfmpeg, CliExportFormat, CliExportScorm,
  CliExportMastery, CliNoPageTemplate, CliOutputIsQuiz, CliOutputIsMediaFile, CliFilmOfQuestion, CliFfmpegMissing,
  CliFilmNotConverted, CliFilmNotConvertedSaid, CliNotWritten, CliWroteQuestions, CliWroteScorm, CliWrotePage,
  CliStudioDescription, CliStudioOutput, CliStudioPlayer32, CliStudioPlayer64, CliThePage, CliThePlayerOfBits,
  CliCannotCompress, CliCannotFindPlayer, CliStudioLacksMarker, CliNoStudioTemplate, CliWroteBytes,
  CliImportDescription, CliImportFile, CliImportOutput, CliImportFrom, CliImportSeparator, CliImportSplit,
  CliNothingImported, CliWroteImported, CliWroteImportedMedia, CliResultsDescription, CliResultsQuiz,
  CliResultsFiles, CliResultsOutput, CliLeftOut, CliColumnPupil, CliColumnScore, CliColumnCode,
  CliColumnFirstTry, CliColumnTime, CliColumnVerdicts, CliPupils, CliPupilsLeftOut,

  // one past the last: keep it last
  Count
};

// One message: its identifier and its arguments, UTF-8 texts (numbers as
// decimal text). An argument may itself be a message, rendered in the same
// language (a picture's reason inside "cannot use the picture …").
struct Message {
  MessageId id{};
  std::vector<std::string> args;
  // Argument index (0-based) and the message that stands there instead of
  // args[index].
  std::vector<std::pair<std::size_t, Message>> inner;

  bool operator==(const Message&) const = default;
};

namespace message_detail {
inline void add(Message& m, std::string_view s) { m.args.emplace_back(s); }
inline void add(Message& m, const std::string& s) { m.args.push_back(s); }
inline void add(Message& m, const char* s) { m.args.emplace_back(s); }
inline void add(Message& m, Message inner) {
  m.inner.emplace_back(m.args.size(), std::move(inner));
  m.args.emplace_back();
}
template <std::integral N>
  requires(!std::same_as<N, char> && !std::same_as<N, bool>)
void add(Message& m, N n) {
  m.args.push_back(std::to_string(n));
}
}  // namespace message_detail

// message(MessageId::TooManyCodes, 5, 3): texts, integers and messages as
// its arguments, in placeholder order.
template <class... Args>
Message message(MessageId id, Args&&... args) {
  Message m;
  m.id = id;
  m.args.reserve(sizeof...(Args));
  (message_detail::add(m, std::forward<Args>(args)), ...);
  return m;
}

// The message in that language, UTF-8.
std::string renderMessage(const Message& m, Language language);

// A text of the catalog with its arguments put in: {1}, {2}… the
// arguments; {1|one|many} the singular or plural form by argument 1's
// number (French: 0 and 1 take the singular). A brace that starts neither
// stays as written.
std::string renderText(std::string_view text, std::span<const std::string> args, Language language);

// The catalog itself, for the test that walks it.
struct CatalogText {
  MessageId id;
  std::string_view english;
  std::string_view french;
};
std::span<const CatalogText> messageCatalog();

// The argument numbers a catalog text uses (each once, sorted).
std::vector<int> placeholdersOf(std::string_view text);

}  // namespace mirvo::authoring
