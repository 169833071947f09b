// The `mirvo` authoring command line: each verb group registers itself.
#include <CLI/CLI.hpp>

#include <cctype>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_language.h"
#include "cli/console_output.h"
#include "cli/usage.h"
#include "cli/verbs.h"
#include "mirvo_version.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using mirvo::authoring::message;
using mirvo::cli::kExitDone;
using mirvo::cli::kExitWrongInput;
using mirvo::cli::kExitWrongUsage;
using mirvo::cli::Message;
using mirvo::cli::MessageId;
using mirvo::cli::say;

int usageError(const Message& m) {
  std::cerr << "mirvo: " << say(m) << '\n';
  return kExitWrongUsage;
}

Message didYouMean(std::string_view typed, const std::vector<std::string>& candidates, Message orElse) {
  const std::string closest = mirvo::cli::nearestWord(typed, candidates);
  return closest.empty() ? orElse : message(MessageId::CliDidYouMean, closest);
}

std::vector<std::string> verbNames(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) names.push_back(sub->get_name());
  return names;
}

std::vector<std::string> optionNames(CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* o : app.get_options()) {
    for (const std::string& l : o->get_lnames()) names.push_back("--" + l);
    for (const std::string& s : o->get_snames()) names.push_back("-" + s);
  }
  return names;
}

// As CLI11 tells options from values: "-5" or "-" alone is a value.
bool looksLikeOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  return arg[1] == '-' ? arg.size() > 2 : std::isalpha(static_cast<unsigned char>(arg[1])) != 0;
}

// "--output=x" is --output, "-ox" is -o.
std::string optionName(std::string_view arg) {
  if (arg[1] == '-') return std::string(arg.substr(0, arg.find('=')));
  return std::string(arg.substr(0, 2));
}

Message seeHelp(const std::string& verb) {
  return verb.empty() ? message(MessageId::CliSeeHelp) : message(MessageId::CliSeeHelpOnVerb, verb);
}

// Options a verb does not have are caught before CLI11 parses: it would
// first complain of the required option the misspelt one was meant to be.
int checkOptions(CLI::App& app, const std::vector<std::string>& args, std::size_t from, std::size_t to,
                 const std::string& verb) {
  const std::vector<std::string> known = optionNames(app);
  for (std::size_t i = from; i < to; ++i) {
    if (args[i] == "--") break;
    if (!looksLikeOption(args[i])) continue;
    const std::string name = optionName(args[i]);
    if (app.get_option_no_throw(name) != nullptr) continue;
    const Message meant = didYouMean(name, known, seeHelp(verb));
    return usageError(verb.empty() ? message(MessageId::CliUnknownOption, name, meant)
                                   : message(MessageId::CliUnknownOptionOfVerb, name, verb, meant));
  }
  return kExitDone;
}

// The words after "mirvo", with `help VERB` turned into `VERB --help`, or a
// usage error's exit code.
int normalise(CLI::App& app, std::vector<std::string>& args) {
  const std::vector<std::string> verbs = verbNames(app);
  std::string verbList;
  for (const std::string& v : verbs) verbList += (verbList.empty() ? "" : ", ") + v;
  if (!args.empty() && args[0] == "help") {
    if (args.size() > 2) return usageError(message(MessageId::CliHelpTakesOneVerb, seeHelp("")));
    args = args.size() == 1 ? std::vector<std::string>{"--help"} : std::vector<std::string>{args[1], "--help"};
  }
  std::size_t verbAt = 0;
  while (verbAt < args.size() && looksLikeOption(args[verbAt])) ++verbAt;
  if (verbAt > 0) return checkOptions(app, args, 0, verbAt, "");  // --help or --version: CLI11 answers
  if (args.empty()) return usageError(message(MessageId::CliNoVerb, verbList, seeHelp("")));
  const std::string& verb = args[0];
  const std::vector<CLI::App*> named = app.get_subcommands([&](CLI::App* a) { return a->get_name() == verb; });
  if (named.empty()) {
    return usageError(message(MessageId::CliUnknownVerb, verb,
                              didYouMean(verb, verbs, message(MessageId::CliTheVerbsAre, verbList))));
  }
  return checkOptions(*named.front(), args, 1, args.size(), verb);
}

// "The following argument..." reads on after a colon; "QUIZ.toml is
// required" keeps its capitals.
std::string lowerFirst(std::string s) {
  if (s.size() > 1 && std::isupper(static_cast<unsigned char>(s[0])) && std::islower(static_cast<unsigned char>(s[1]))) {
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  }
  return s;
}

// The two names around `word` in "A word B", when the text is that.
bool splitAround(std::string_view text, std::string_view word, std::string& a, std::string& b) {
  const std::size_t at = text.find(word);
  if (at == std::string_view::npos || at == 0 || at + word.size() >= text.size()) return false;
  a = std::string(text.substr(0, at));
  b = std::string(text.substr(at + word.size()));
  return true;
}

// What CLI11 found wrong, in mirvo's words and language. Its texts are
// known by the error's type and their shape; one of another shape is said
// as it is.
Message parseFailure(const CLI::ParseError& e, CLI::App* verb) {
  const std::string what = e.what();
  std::string a, b;
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && what.ends_with(" is required")) {
    return message(MessageId::CliRequired, what.substr(0, what.size() - std::string_view(" is required").size()));
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && splitAround(what, ": ", a, b)) {
    // In the order they were typed: CLI11 was given the words last first.
    constexpr bool kRecurse = false;  // the verb's own words, not its subcommands'
    std::vector<std::string> extras = verb != nullptr ? verb->remaining(kRecurse) : std::vector<std::string>{};
    if (extras.empty()) {
      std::istringstream words(b);
      for (std::string w; words >> w;) extras.insert(extras.begin(), w);
    }
    std::string listed;
    for (const std::string& x : extras) listed += (listed.empty() ? "" : " ") + x;
    return message(MessageId::CliNotExpected, extras.size(), listed);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr && splitAround(what, ": ", a, b)) {
    return message(MessageId::CliAbout, a, message(MessageId::AsWritten, b));  // b: our validator's, said already
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && splitAround(what, ": ", a, b)) {
    // "--output: 1 required TEXT missing": the option, how many, of what
    std::istringstream words(b);
    std::string count, required, type, missing, more;
    if (words >> count >> required >> type >> missing && required == "required" && missing == "missing" &&
        !(words >> more)) {
      return message(MessageId::CliValueMissing, a, count, type);
    }
  }
  if (dynamic_cast<const CLI::RequiresError*>(&e) != nullptr && splitAround(what, " requires ", a, b)) {
    return message(MessageId::CliRequires, a, b);
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr && splitAround(what, " excludes ", a, b)) {
    return message(MessageId::CliExcludes, a, b);
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr && what.starts_with("Could not convert: ") &&
      splitAround(what.substr(what.find(": ") + 2), " = ", a, b)) {
    return message(MessageId::CliCannotConvert, a, b);
  }
  return message(MessageId::AsWritten, lowerFirst(what));
}

// CLI11's help in mirvo's language: its labels, the groups' names and the
// kinds of value.
void localiseHelp(CLI::App& app) {
  const std::shared_ptr<CLI::FormatterBase> formatter = app.get_formatter();
  const std::pair<const char*, MessageId> labels[] = {
      {"Usage", MessageId::CliHelpUsage},        {"OPTIONS", MessageId::CliHelpOptionsWord},
      {"SUBCOMMAND", MessageId::CliHelpVerbWord}, {"Positionals", MessageId::CliHelpPositionals},
      {"REQUIRED", MessageId::CliHelpRequired},   {"Needs", MessageId::CliHelpNeeds},
      {"Excludes", MessageId::CliHelpExcludes}};
  for (const auto& [label, id] : labels) formatter->label(label, say(id));
  std::vector<CLI::App*> apps = app.get_subcommands([](CLI::App*) { return true; });
  apps.push_back(&app);
  for (CLI::App* a : apps) {
    for (CLI::Option* o : a->get_options()) {
      o->group(say(MessageId::CliHelpOptions));
      if (o->get_type_size() == 0) continue;
      const std::string full = o->get_type_name();
      const std::string base = full.substr(0, full.find(':'));
      if (base == "TEXT") o->type_name(say(MessageId::CliHelpText));
      if (base == "INT") o->type_name(say(MessageId::CliHelpNumber));
    }
  }
}

int run(int argc, char** argv) {
  CLI::App app{say(MessageId::CliDescription), "mirvo"};
  app.require_subcommand(1);
  app.set_help_flag("-h,--help", say(MessageId::CliHelpOption));
  app.set_version_flag("--version", "mirvo " MIRVO_VERSION, say(MessageId::CliVersionOption));
  app.footer(say(MessageId::CliExitCodes));
  app.group(say(MessageId::CliHelpVerbs));  // the verbs take it from here
  mirvo::cli::addCodecVerbs(app);
  mirvo::cli::addJudgeVerb(app);
  mirvo::cli::addAuthoringVerbs(app);
  mirvo::cli::addNewVerb(app);
  mirvo::cli::addExportVerb(app);
  mirvo::cli::addStudioVerb(app);
  mirvo::cli::addImportVerb(app);
  mirvo::cli::addResultsVerb(app);
  localiseHelp(app);
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (int rc = normalise(app, args); rc != kExitDone) return rc;
    // CLI11 takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
      app.parse(reversed);
    } catch (const CLI::Success& e) {
      return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
      return e.get_exit_code();  // the verb has said why
    } catch (const CLI::ParseError& e) {
      const std::vector<CLI::App*> parsed = app.get_subcommands();
      CLI::App* verbApp = parsed.empty() ? nullptr : parsed.front();
      const std::string verb = verbApp == nullptr ? "" : verbApp->get_name();
      const Message failure = parseFailure(e, verbApp);
      Message m = verb.empty() ? failure : message(MessageId::CliAbout, verb, failure);
      // Unless it already says what was meant.
      if (!say(m).ends_with('?')) m = message(MessageId::CliThen, std::move(m), seeHelp(verb));
      return usageError(m);
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "mirvo: " << say(MessageId::CliOutOfMemory) << '\n';
    return kExitWrongInput;
  } catch (const std::exception& e) {
    // The verbs report their own failures; this is the last guard against
    // one they did not foresee ending in an abort and a core dump.
    std::cerr << "mirvo: " << e.what() << '\n';
    return kExitWrongInput;
  }
  return kExitDone;
}

}  // namespace

#ifdef _WIN32
// Double-clicked in Explorer, mirvo.exe runs in a console of its own, which
// closes the moment it ends: what it says would flash by unread. Alone in its
// console with no verb, it says where to go and waits for Enter.
namespace {

bool aloneInItsConsole() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void holdTheConsole() {
  // Within the console's 80 columns.
  std::cerr << '\n' << say(MessageId::CliDoubleClicked);
  std::string line;
  std::getline(std::cin, line);
}

}  // namespace

// Windows hands the command line over as UTF-16; the verbs take UTF-8, as on Linux.
int wmain(int argc, wchar_t** wargv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wargv[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(std::move(s));
  }
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  mirvo::cli::writeConsolesWide();
  const int status = run(argc, argv.data());
  if (argc <= 1 && aloneInItsConsole()) holdTheConsole();
  return status;
}
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
