// The `mirvo` authoring command line: each verb group registers itself.
#include <CLI/CLI.hpp>

#include <cctype>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_output.h"
#include "cli/usage.h"
#include "cli/verbs.h"
#include "mirvo_version.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using mirvo::cli::kExitDone;
using mirvo::cli::kExitWrongInput;
using mirvo::cli::kExitWrongUsage;

constexpr const char* kExitCodesFooter =
    "Exit codes: 0 done, 1 the quiz or a file is wrong, 2 the command line is wrong.";

int usageError(const std::string& message) {
  std::cerr << "mirvo: " << message << '\n';
  return kExitWrongUsage;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string>& candidates, const std::string& orElse) {
  const std::string closest = mirvo::cli::nearestWord(typed, candidates);
  return closest.empty() ? orElse : "did you mean `" + closest + "`?";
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

std::string seeHelp(const std::string& verb) { return "see `mirvo help" + (verb.empty() ? "" : " " + verb) + "`"; }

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
    const std::string where = verb.empty() ? "" : " for " + verb;
    return usageError("unknown option `" + name + "`" + where + "; " + didYouMean(name, known, seeHelp(verb)));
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
    if (args.size() > 2) return usageError("help takes one verb at most; " + seeHelp(""));
    args = args.size() == 1 ? std::vector<std::string>{"--help"} : std::vector<std::string>{args[1], "--help"};
  }
  std::size_t verbAt = 0;
  while (verbAt < args.size() && looksLikeOption(args[verbAt])) ++verbAt;
  if (verbAt > 0) return checkOptions(app, args, 0, verbAt, "");  // --help or --version: CLI11 answers
  if (args.empty()) return usageError("no verb given; the verbs are " + verbList + "; " + seeHelp(""));
  const std::string& verb = args[0];
  const std::vector<CLI::App*> named = app.get_subcommands([&](CLI::App* a) { return a->get_name() == verb; });
  if (named.empty()) {
    return usageError("unknown verb `" + verb + "`; " + didYouMean(verb, verbs, "the verbs are " + verbList));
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

int run(int argc, char** argv) {
  CLI::App app{"mirvo: packs, judges, builds, inspects, imports and exports self-contained quizzes", "mirvo"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "mirvo " MIRVO_VERSION);
  app.footer(kExitCodesFooter);
  mirvo::cli::addCodecVerbs(app);
  mirvo::cli::addJudgeVerb(app);
  mirvo::cli::addAuthoringVerbs(app);
  mirvo::cli::addNewVerb(app);
  mirvo::cli::addExportVerb(app);
  mirvo::cli::addStudioVerb(app);
  mirvo::cli::addImportVerb(app);
  mirvo::cli::addResultsVerb(app);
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
      const std::string verb = parsed.empty() ? "" : parsed.front()->get_name();
      std::string message = (verb.empty() ? "" : verb + ": ") + lowerFirst(e.what());
      if (message.back() != '?') message += "; " + seeHelp(verb);  // unless it already says what was meant
      return usageError(message);
    }
  } catch (const std::bad_alloc&) {
    std::cerr << "mirvo: out of memory\n";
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
  std::cerr << "\nmirvo works from a command prompt: type cmd in this folder's address bar,\n"
               "press Enter, then type mirvo help. To make a quiz without it, open\n"
               "mirvo-studio.html in a browser.\n\n"
               "Press Enter to close this window.";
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
