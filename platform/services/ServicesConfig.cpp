/*
 * Turns the services settings file into a ServicesConfig and keeps one for the whole process. Both
 * Load overloads differ only in how they bound the size; they meet in FromText, which hands the
 * text to Parse and logs what it gathered. Parse itself logs nothing: it fills the two lists
 * through Reader and keeps going after a bad member, so one run reports several mistakes. Current
 * loads on first use into the slot that SetCurrent and ResetCurrent also change.
 */
#include "platform/services/ServicesConfig.h"

#include <cstdlib>  // getenv
#include <filesystem>
#include <optional>

#include "platform/content/BoundedRead.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/Limits.h"
#include "platform/log/Log.h"
#include "platform/services/EventLog.h"

namespace mw {
namespace {

constexpr size_t kTokenLength = 12;

// The process-wide slot, built on first use. Empty means not loaded yet, which differs from a
// loaded config whose values are empty.
std::optional<ServicesConfig>& Loaded() {
    static std::optional<ServicesConfig> config;
    return config;
}

// Compares character ranges directly, so the locale plays no part. "abcdefgh1234" passes;
// "Abcdefgh1234" fails on its capital and "abcdefgh123" on its length of 11.
bool IsTokenText(const std::string& s) {
    if (s.size() != kTokenLength) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The JSON library quotes the text around a syntax error ("last read: ...");
// near the token that would print it, so the quote is cut off.
Error WithoutQuotedText(Error e) {
    size_t at = e.message.find("; last read");
    if (at != std::string::npos) e.message.erase(at);
    return e;
}

class Reader {
public:
    Reader(const std::string& file, std::vector<Error>& problems, std::vector<Error>& warnings)
        : file_(file), problems_(problems), warnings_(warnings) {}

    void Problem(const std::string& where, const std::string& message) {
        problems_.push_back(Fail(message, where, file_));
    }
    void Warn(const std::string& where, const std::string& message) {
        warnings_.push_back(Fail(message, where, file_));
    }

    // The member `key` of `object` as an object; null if missing or wrong.
    const Value* Object(const Value& object, const char* key, bool required) {
        // A missing member is a problem only when required, but one of the wrong kind always is.
        // Callers skip the whole section on null, so its values stay empty.
        const Value* v = object.Find(key);
        if (!v) {
            if (required) Problem(Value::ChildPath(object.path(), key), "missing");
            return nullptr;
        }
        if (!v->IsObject()) {
            Problem(v->Where(), std::string("expected an object, found ") + Value::KindName(v->kind()));
            return nullptr;
        }
        return v;
    }

    void WarnUnknown(const Value& object, std::initializer_list<const char*> known) {
        for (const auto& [key, value] : object.members()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Warn(value.Where(), "unknown member (ignored)");
        }
    }

private:
    // References to the caller's name and lists, so a Reader must not outlive the Parse call that
    // made it.
    const std::string& file_;
    std::vector<Error>& problems_;
    std::vector<Error>& warnings_;
};

}  // namespace

std::string ServicesConfig::EventsPath() const { return eventsFile.empty() ? DefaultEventsPath() : eventsFile; }

ServicesConfig ServicesConfig::Parse(std::string_view text, const std::string& file, std::vector<Error>& problems,
                                     std::vector<Error>& warnings) {
    ServicesConfig config;
    Result<Value> parsed = ParseJson(text, file);
    if (!parsed) {
        problems.push_back(WithoutQuotedText(parsed.error()));
        // Nothing can be read from broken text, so the config goes back with its values empty and
        // this one problem.
        return config;
    }
    const Value& root = *parsed;
    Reader r(file, problems, warnings);
    if (!root.IsObject()) {
        r.Problem(root.Where(), std::string("expected an object, found ") + Value::KindName(root.kind()));
        return config;
    }
    r.WarnUnknown(root, {"attribution", "privacyLinks", "analytics"});

    if (const Value* attribution = r.Object(root, "attribution", true)) {
        r.WarnUnknown(*attribution, {"appToken"});
        const Value* token = attribution->Find("appToken");
        // Messages describe the token's shape only, never its text.
        if (!token) r.Problem(Value::ChildPath(attribution->path(), "appToken"), "missing");
        else if (!token->IsString())
            r.Problem(token->Where(), std::string("expected a string, found ") + Value::KindName(token->kind()));
        else if (!IsTokenText(token->AsString()))
            r.Problem(token->Where(), "expected 12 lowercase letters or digits, found " +
                                          std::to_string(token->AsString().size()) +
                                          " characters; attribution will not start");
        else config.attributionAppToken = token->AsString();
    }

    const Value* links = root.Find("privacyLinks");
    if (!links) {
        // There is no value to ask for its path here, so the path is written out.
        r.Problem("/privacyLinks", "missing");
    } else if (!links->IsArray()) {
        r.Problem(links->Where(), std::string("expected an array of 3 links, found ") + Value::KindName(links->kind()));
    } else {
        // A wrong count is reported, yet the links that fit are still read: two links fill slots 0
        // and 1 and leave the third empty, five fill all three slots and the rest are ignored.
        if (links->items().size() != config.privacyLinks.size())
            r.Problem(links->Where(), "expected 3 links, found " + std::to_string(links->items().size()));
        for (size_t i = 0; i < links->items().size() && i < config.privacyLinks.size(); ++i) {
            const Value& link = links->items()[i];
            // Each link keeps its own position, so a bad one leaves a gap instead of shifting
            // those after it.
            if (link.IsString()) config.privacyLinks[i] = link.AsString();
            else r.Problem(link.Where(), std::string("expected a string, found ") + Value::KindName(link.kind()));
        }
    }

    if (const Value* analytics = r.Object(root, "analytics", false)) {
        r.WarnUnknown(*analytics, {"eventsFile"});
        if (const Value* events = analytics->Find("eventsFile")) {
            if (!events->IsString()) {
                // An empty string falls through both branches without a problem: eventsFile stays
                // empty and EventsPath gives the default.
                r.Problem(events->Where(), std::string("expected a string, found ") + Value::KindName(events->kind()));
            } else if (!events->AsString().empty()) {
                std::filesystem::path p(events->AsString());
                // Relative to the settings file, not the working folder: "events.jsonl" in
                // "config/services.json" becomes "config/events.jsonl".
                if (p.is_relative()) p = std::filesystem::path(file).parent_path() / p;
                config.eventsFile = p.string();
            }
        }
    }
    return config;
}

namespace {

// Checks text that has already been read; a failed read passes through with its own error. Text of
// exactly the limit is accepted.
Result<std::string> TooLarge(Result<std::string> text, const std::string& path) {
    if (text && text->size() > limits::kSettingsBytes)
        return Fail("larger than the limit of " + std::to_string(limits::kSettingsBytes) + " bytes for the services settings",
                    "", path);
    return text;
}

}  // namespace

ServicesConfig ServicesConfig::Load(const FileSource& files, const std::string& path) {
    return FromText(TooLarge(files.Read(path), path), path);
}

ServicesConfig ServicesConfig::Load(const DiskFiles&, const std::string& path) {
    // The limit goes into the read itself, so an oversized file is not first brought into memory
    // as it is in the other overload.
    return FromText(ReadFileBounded(path, limits::kSettingsBytes, "the services settings"), path);
}

ServicesConfig ServicesConfig::FromText(const Result<std::string>& text, const std::string& path) {
    if (!text) {
        Error e = text.error();
        // Keeps a file name the reader gave and fills in the path only when there is none, so the
        // log line names a file either way.
        if (e.file.empty()) e.file = path;
        Log::Error("services config: " + e.ToString() + " (attribution token and privacy links left empty)");
        return {};
    }
    std::vector<Error> problems, warnings;
    ServicesConfig config = Parse(text.value(), path, problems, warnings);
    for (const Error& e : problems) Log::Error("services config: " + e.ToString());
    for (const Error& w : warnings) Log::Warning("services config: " + w.ToString());
    return config;
}

std::string ServicesConfig::DefaultPath() {
    const char* env = std::getenv("MEANWHILE_SERVICES_CONFIG");
    if (env && env[0] != '\0') return env;
    return "config/services.json";
}

const ServicesConfig& ServicesConfig::Current() {
    // A failed load is stored too, as an empty config, so its errors are logged once and the file
    // is not tried again until ResetCurrent.
    if (!Loaded()) Loaded() = Load(DiskFiles(), DefaultPath());
    return *Loaded();
}

void ServicesConfig::SetCurrent(ServicesConfig config) { Loaded() = std::move(config); }

// Destroys the stored config, so a reference obtained from Current() must not be used after this.
void ServicesConfig::ResetCurrent() { Loaded().reset(); }

std::string MaskSecret(std::string_view secret) {
    if (secret.empty()) return "(none)";
    // Two characters of a short value would give away too much of it, so below eight none are
    // shown. "abcdefgh1234" becomes "****34".
    if (secret.size() < 8) return "****";
    return "****" + std::string(secret.substr(secret.size() - 2));
}

}  // namespace mw
