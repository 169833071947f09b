#pragma once
// Each group of `mirvo` verbs registers itself on the command line here.
// A verb reports failure by throwing CLI::RuntimeError(exitCode) after
// printing its one-line message to stderr: 1 when the quiz or a file is
// wrong, 2 when the command line is (cli/usage.h).

namespace CLI {
class App;
}

namespace mirvo::cli {

void addCodecVerbs(CLI::App& app);      // pack, unpack          (codec_verbs.cpp)
void addJudgeVerb(CLI::App& app);       // judge                 (judge_verb.cpp)
void addAuthoringVerbs(CLI::App& app);  // build, inspect, check (authoring_verbs.cpp)
void addNewVerb(CLI::App& app);         // new                   (new_verb.cpp)
void addExportVerb(CLI::App& app);      // export                (export_verb.cpp)
void addStudioVerb(CLI::App& app);      // studio                (studio_verb.cpp)
void addImportVerb(CLI::App& app);      // import                (import_verb.cpp)
void addResultsVerb(CLI::App& app);     // results               (results_verb.cpp)

}  // namespace mirvo::cli
