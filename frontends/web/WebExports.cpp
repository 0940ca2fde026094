// The functions the page's JavaScript host calls (host/meanwhile.js). Screen
// positions are the game's screen pixels, y up from the bottom left; strings
// come in as UTF-8 in memory the host got from mw_alloc.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/web/BundleFiles.h"
#include "frontends/web/ObjectLookup.h"
#include "frontends/web/PageGame.h"
#include "frontends/web/WebConsole.h"
#include "frontends/web/WebGame.h"
#include "platform/i18n/Strings.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "platform/services/Accessibility.h"

#define MW_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::unique_ptr<mw::web::BundleFiles> g_files;
std::unique_ptr<mw::web::WebGame> g_game;
std::string g_result;  // the last string answer, until the next call
std::string g_phoneLanguage;
float g_rect[4];

std::string_view View(const char* p, int32_t n) { return {p, static_cast<size_t>(n > 0 ? n : 0)}; }

const char* StringAnswer(std::optional<std::string> s) {
    if (!s) return nullptr;
    g_result = std::move(*s);
    return g_result.data();
}

}  // namespace

namespace mw::web {

std::unique_ptr<WebGame>& PageGame() { return g_game; }
std::unique_ptr<BundleFiles>& PageBundle() { return g_files; }
const std::string& PhoneLanguage() { return g_phoneLanguage; }

}  // namespace mw::web

MW_EXPORT(mw_alloc) void* mw_alloc(int32_t size) { return std::malloc(static_cast<size_t>(size > 0 ? size : 1)); }
MW_EXPORT(mw_free) void mw_free(void* p) { std::free(p); }

// content.bin in memory from mw_alloc, taken over whole: the page frees
// nothing. Null when it reads; else why not (the bundle, the offset, what is
// wrong), its length in mw_result_length, and the game has no content.
MW_EXPORT(mw_add_bundle) const char* mw_add_bundle(char* bytes, int32_t length) {
    auto bundle = mw::web::BundleFiles::Parse(mw::web::BundleFiles::Bytes(bytes),
                                              static_cast<size_t>(length > 0 ? length : 0));
    if (!bundle) return StringAnswer(bundle.error().ToString());
    g_files = std::move(*bundle);
    return nullptr;
}

// The phone's language (a code such as "de"), before mw_start: the game
// shows it when the player has chosen none and the content has it.
MW_EXPORT(mw_set_phone_language) void mw_set_phone_language(const char* text, int32_t length) {
    g_phoneLanguage.assign(text, static_cast<size_t>(length > 0 && length <= 16 ? length : 0));
}

// The language showing now, for the page's lang attribute; its length in mw_result_length.
MW_EXPORT(mw_language) const char* mw_language() { return StringAnswer(mw::Strings::Get().language()); }

// 1 when the game runs; 0 with the reason in the console (content that does not load).
MW_EXPORT(mw_start) int32_t mw_start(double seed) {
    mw::Log::SetSink(mw::web::ConsoleLog);
    if (g_game) return 1;
    if (!g_files) {
        mw::Log::Error("the game cannot start: no content bundle");
        return 0;
    }
    auto game = mw::web::WebGame::Start(*g_files, static_cast<uint64_t>(seed), g_phoneLanguage);
    if (!game) {
        mw::Log::Error("the game cannot start: " + game.error().ToString());
        return 0;
    }
    g_game = std::move(*game);
    g_files.reset();  // the content holds what it needs
    return 1;
}

// The canvas's size and the page's safe-area insets, in device pixels; before each frame.
MW_EXPORT(mw_set_window) void mw_set_window(int32_t width, int32_t height, float top, float bottom, float left,
                                            float right) {
    mw::web::WebGame::SetWindow(width, height, {top, bottom, left, right});
}

MW_EXPORT(mw_frame) void mw_frame(float seconds) {
    if (g_game) g_game->Frame(seconds);
}

MW_EXPORT(mw_draw_numbers) const float* mw_draw_numbers() { return g_game ? g_game->drawing().numbers().data() : nullptr; }
MW_EXPORT(mw_draw_number_count) int32_t mw_draw_number_count() {
    return g_game ? static_cast<int32_t>(g_game->drawing().numbers().size()) : 0;
}
MW_EXPORT(mw_draw_bytes) const char* mw_draw_bytes() { return g_game ? g_game->drawing().bytes().data() : nullptr; }
MW_EXPORT(mw_draw_byte_count) int32_t mw_draw_byte_count() {
    return g_game ? static_cast<int32_t>(g_game->drawing().bytes().size()) : 0;
}

// kind: 0 down, 1 move, 2 up, 3 cancel. One finger number per finger.
MW_EXPORT(mw_touch) void mw_touch(int32_t kind, int32_t finger, float x, float y) {
    if (!g_game) return;
    mw::InputQueue& q = g_game->input();
    switch (kind) {
        case 0: q.TouchDown(finger, {x, y}); break;
        case 1: q.TouchMove(finger, {x, y}); break;
        case 2: q.TouchUp(finger, {x, y}); break;
        default: q.TouchCancel(finger); break;
    }
}

// kind: 0 down, 1 move, 2 up; button 0 left, 1 right, 2 middle.
MW_EXPORT(mw_mouse) void mw_mouse(int32_t kind, int32_t button, float x, float y) {
    if (!g_game) return;
    mw::InputQueue& q = g_game->input();
    switch (kind) {
        case 0: q.MouseDown(button, {x, y}); break;
        case 1: q.MouseMove({x, y}); break;
        default: q.MouseUp(button, {x, y}); break;
    }
}

// A key by the game's name ("space", "return", "1", "tab"); 0 for a name the game does not know.
MW_EXPORT(mw_key) int32_t mw_key(int32_t down, const char* name, int32_t length) {
    if (!g_game) return 0;
    mw::InputQueue& q = g_game->input();
    return (down ? q.KeyDown(View(name, length)) : q.KeyUp(View(name, length))) ? 1 : 0;
}

namespace {

const float* RectAnswer(const std::optional<mw::Rect>& r) {
    if (!r) return nullptr;
    g_rect[0] = r->x;
    g_rect[1] = r->y;
    g_rect[2] = r->width;
    g_rect[3] = r->height;
    return g_rect;
}

}  // namespace

// x, y (bottom left), width, height in screen pixels, or null when no active object has that name.
MW_EXPORT(mw_object_rect) const float* mw_object_rect(const char* name, int32_t length) {
    if (!g_game) return nullptr;
    return RectAnswer(mw::web::ObjectScreenRect(g_game->engine().scene(), std::string(View(name, length))));
}

// The same for the object of the first active text that says exactly `text`.
MW_EXPORT(mw_text_rect) const float* mw_text_rect(const char* text, int32_t length) {
    if (!g_game) return nullptr;
    return RectAnswer(mw::web::TextScreenRect(g_game->engine().scene(), std::string(View(text, length))));
}

// How much of that text shows (a line typing itself out); length in mw_result_length.
MW_EXPORT(mw_text_shown) const char* mw_text_shown(const char* text, int32_t length) {
    if (!g_game) return nullptr;
    return StringAnswer(mw::web::TextShown(g_game->engine().scene(), std::string(View(text, length))));
}

// The shown text of the named object; its length in mw_result_length. Null when there is none.
MW_EXPORT(mw_object_text) const char* mw_object_text(const char* name, int32_t length) {
    if (!g_game) return nullptr;
    return StringAnswer(mw::web::ObjectText(g_game->engine().scene(), std::string(View(name, length))));
}

// Active objects with an enabled 2D collider and their screen rectangles (JSON); length in mw_result_length.
MW_EXPORT(mw_tappable_objects) const char* mw_tappable_objects() {
    if (!g_game) return nullptr;
    return StringAnswer(mw::web::TappableObjectsJson(g_game->engine().scene()));
}

MW_EXPORT(mw_result_length) int32_t mw_result_length() { return static_cast<int32_t>(g_result.size()); }

// What a screen reader needs now: lines and results since the last call, and
// the pressable elements (reference layout pixels, top left); JSON, its
// length in mw_result_length.
MW_EXPORT(mw_accessibility_snapshot) const char* mw_accessibility_snapshot() {
    g_result = mw::Accessibility::Get().TakeSnapshotJson();
    return g_result.data();
}

// Presses an accessible element as a tap would (in the next frame); 0 when there is no such element.
MW_EXPORT(mw_accessibility_activate) int32_t mw_accessibility_activate(int32_t id) {
    return mw::Accessibility::Get().Activate(id) ? 1 : 0;
}
