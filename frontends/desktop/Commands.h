#pragma once
// The desktop commands of `meanwhile` (argv[1] is the command's name):
//   meanwhile play [--content DIR] [--store FILE] [--record FILE]
//   meanwhile snapshot [--content DIR] [--store FILE] [--script FILE] --at SECONDS --out FILE.png [--scale K]
// Exit status: 0 done, 1 the game or a file failed, 2 bad arguments.
namespace mw::desktop {

extern const char* const kPlayUsage;
extern const char* const kSnapshotUsage;

int PlayCommand(int argc, char** argv);
int SnapshotCommand(int argc, char** argv);

}  // namespace mw::desktop
