#pragma once
// How much of anything read from outside the game is accepted: content files,
// run scripts, recordings, events, settings and stored values. The limits are
// generous (the real story is far below each) and only stop input that would
// exhaust memory or time; every refusal is an error naming the file and the
// limit, never an abort.
#include <cstddef>
#include <cstdint>

namespace mw::limits {

// Files.
inline constexpr std::size_t kContentFileBytes = 16u << 20;      // one content file
inline constexpr std::size_t kContentTotalBytes = 128u << 20;    // the whole content folder
inline constexpr std::size_t kContentFiles = 4096;               // files in the content folder
inline constexpr std::size_t kScriptBytes = 4u << 20;            // a run script, an input script
inline constexpr std::size_t kRecordingBytes = 64u << 20;        // a recorded session
inline constexpr std::size_t kEventsFileBytes = 64u << 20;       // an analytics events file read by report
inline constexpr std::size_t kSettingsBytes = 1u << 20;          // the services settings

// Inside a JSON document.
inline constexpr std::size_t kJsonDepth = 64;                    // nesting
inline constexpr std::size_t kJsonItems = 200000;                // elements of one array or members of one object
inline constexpr std::size_t kStringBytes = 64u << 10;           // one string (a line of dialogue is far below)
inline constexpr std::size_t kJsonValues = 1000000;              // values of one document or one content load (the story: about 67,000)

// Scripted and recorded runs.
inline constexpr double kRunSeconds = 24 * 60 * 60;              // total scripted or recorded play time
inline constexpr std::int64_t kRunFrames = 24 * 60 * 60 * 240;   // frames a recording may name

// Stored values.
inline constexpr std::size_t kStoredStringBytes = 64u << 10;

}  // namespace mw::limits
