#pragma once
// Values of the outside services that are not content: the attribution app
// token, the three privacy-policy links and where analytics events go. Read
// from a JSON file (config/services.json, or the file named by the
// environment variable MEANWHILE_SERVICES_CONFIG):
//
//   {
//     "attribution": {"appToken": "abcdefgh1234"},      12 lowercase letters or digits
//     "privacyLinks": ["https://...", "https://...", "https://..."],
//     "analytics": {"eventsFile": "/path/events.jsonl"}  optional; relative paths
//   }                                                    are taken from the file's folder
//
// A missing or broken file, or a bad member, gives one error line naming the
// file and the JSON path; that value stays empty and everything else keeps
// working. Unknown members get a warning. The token is a secret: no message
// ever shows it; show it only through MaskSecret.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw {

struct ServicesConfig {
    std::string attributionAppToken;
    std::array<std::string, 3> privacyLinks;
    std::string eventsFile;  // empty: DefaultEventsPath()

    // Where events are written: eventsFile or the default.
    std::string EventsPath() const;

    // Problems are errors (a value left empty); warnings are unknown members.
    static ServicesConfig Parse(std::string_view text, const std::string& file, std::vector<Error>& problems,
                                std::vector<Error>& warnings);
    // Reads and parses `path`, writing every problem to the log. A file over
    // limits::kSettingsBytes is refused like a broken one; from disk it is
    // never read whole first (nor is /dev/zero read for ever).
    static ServicesConfig Load(const FileSource& files, const std::string& path);
    static ServicesConfig Load(const DiskFiles& files, const std::string& path);

    // MEANWHILE_SERVICES_CONFIG when set and not empty, else
    // config/services.json in the working folder.
    static std::string DefaultPath();

    // The configuration services use: loaded from DefaultPath() from disk on
    // first use unless SetCurrent gave one.
    static const ServicesConfig& Current();
    static void SetCurrent(ServicesConfig config);
    // Forgets the current one, so the next Current() loads again.
    static void ResetCurrent();

private:
    static ServicesConfig FromText(const Result<std::string>& text, const std::string& path);
};

// "****" and at most the last two characters (none for short values), so a
// log line can tell two tokens apart without giving one away.
std::string MaskSecret(std::string_view secret);

}  // namespace mw
