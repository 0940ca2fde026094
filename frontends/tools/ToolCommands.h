#pragma once
// The writers' tools behind `meanwhile lint|schema|explore|report|compile|stats`. Each takes
// the whole command line (argv[1] is the command) and returns the exit status.
namespace mw::tools {

int LintCommand(int argc, char** argv);
int SchemaCommand(int argc, char** argv);
int ExploreCommand(int argc, char** argv);
int ReportCommand(int argc, char** argv);
int CompileCommand(int argc, char** argv);
int StatsCommand(int argc, char** argv);
int StringsCommand(int argc, char** argv);  // export and import of the translators' files
int SoundsCommand(int argc, char** argv);   // the content's sounds as WAV files

}  // namespace mw::tools
