// The live preview's functions (host/live.js): a page served by
// `serve --watch` starts the game with mw_live_start in place of mw_start,
// and hands each new content bundle to mw_live_reload.
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/web/BundleFiles.h"
#include "frontends/web/PageGame.h"
#include "frontends/web/WebConsole.h"
#include "frontends/web/WebLivePreview.h"
#include "platform/log/Log.h"

#define MW_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<mw::web::WebLivePreview> g_live;
std::string g_problem;  // the last reload's error, until the next call

int32_t Size(int32_t n) { return n > 0 ? n : 0; }

}  // namespace

// As mw_start, the session recorded in memory for the reloads to come.
MW_EXPORT(mw_live_start) int32_t mw_live_start(double seed) {
    mw::Log::SetSink(mw::web::ConsoleLog);
    if (mw::web::PageGame()) return 1;
    auto& files = mw::web::PageBundle();
    if (!files) {
        mw::Log::Error("the game cannot start: no content bundle");
        return 0;
    }
    auto live = mw::web::WebLivePreview::Start(mw::web::PageGame(), *files, static_cast<uint64_t>(seed),
                                               mw::web::PhoneLanguage());
    if (!live) {
        mw::Log::Error("the game cannot start: " + live.error().ToString());
        return 0;
    }
    g_live = std::move(*live);
    files.reset();  // the content holds what it needs
    return 1;
}

// A new content.bin in memory from mw_alloc, taken over whole. Null when the
// game came back to the same moment with it; else the error (file, line and
// reason; shown over the game, which plays on with the content it had), its
// length in mw_live_problem_length.
MW_EXPORT(mw_live_reload) const char* mw_live_reload(char* bytes, int32_t length) {
    mw::web::BundleFiles::Bytes owned(bytes);
    if (!g_live) {
        g_problem = "the page's game does not follow the content (not started with mw_live_start)";
        return g_problem.c_str();
    }
    auto bundle = mw::web::BundleFiles::Parse(std::move(owned), static_cast<size_t>(Size(length)));
    mw::Status status = bundle ? g_live->Reload(**bundle) : (g_live->ShowError(bundle.error()), mw::Status(bundle.error()));
    if (!status) return nullptr;
    g_problem = status->ToString();
    return g_problem.c_str();
}

MW_EXPORT(mw_live_problem_length) int32_t mw_live_problem_length() { return static_cast<int32_t>(g_problem.size()); }

// A problem the server met with the folder (UTF-8 from the page), shown over the game until a reload succeeds.
MW_EXPORT(mw_live_show_error) void mw_live_show_error(const char* text, int32_t length) {
    if (g_live) g_live->ShowError({"", "", std::string(text, static_cast<size_t>(Size(length)))});
}
