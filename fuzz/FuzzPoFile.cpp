// A translator's PO file as the game reads it: it parses whole or is refused
// with its file and line, never a crash; a file that parses becomes the
// language's table, which shows each current translation by its English
// (the first, where one English is translated twice) and nothing fuzzy,
// empty or obsolete.
#include <map>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/i18n/PoFile.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetSink([](const mw::LogLine&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto po = mw::PoFile::Parse(text, "fuzz.po");
    mw::Strings& strings = mw::Strings::Get();
    const mw::Status used = strings.UseText("de", text, "fuzz.po");
    MW_FUZZ_CHECK(po.ok() == !used);
    if (!po.ok()) {
        MW_FUZZ_CHECK(po.error().file == "fuzz.po" && !po.error().where.empty());
        MW_FUZZ_CHECK(strings.language() == "en");
        return 0;
    }
    std::map<std::string, std::string> shown;
    for (const mw::PoEntry& e : po->entries) {
        MW_FUZZ_CHECK(!e.source.empty() && e.line >= 1);
        if (!e.obsolete && e.Translated()) shown.emplace(e.source, e.translation);
    }
    for (const mw::PoEntry& e : po->entries) {
        auto it = shown.find(e.source);
        MW_FUZZ_CHECK(mw::Tr(e.source) == (it == shown.end() ? e.source : it->second));
    }
    strings.Detach();
    return 0;
}
