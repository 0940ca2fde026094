#pragma once
// meanwhile look [--content DIR] [--store FILE] [--level N]... [--budget SECONDS] [--json FILE] [--shots DIR]
//                [--screen WxH] [--safe-top N] [--safe-bottom N]
// Exit status: 0 nothing found, 1 a finding (or the content does not load,
// or the budget cut the search short), 2 bad arguments.
namespace mw::desktop {

extern const char* const kLookUsage;
int LookCommand(int argc, char** argv);

}  // namespace mw::desktop
