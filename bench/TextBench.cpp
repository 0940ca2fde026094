// A line typing itself out, one more character a frame, for lines of 100 to
// 100,000 characters: the text's own work of a frame (its length, how much
// shows, the bytes that show, as the draw list asks) and a whole frame with
// the draw list collected. Neither should grow with the line's length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/camera/Camera.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace mw::bench {
namespace {

// Words of mixed widths: ASCII, two-byte and four-byte characters.
std::string Line(int units) {
    const std::string words[] = {"Day ", "caf\xC3\xA9 ", "\xF0\x9F\x98\x80 ", "three "};
    std::string out;
    while (Text::Utf16Length(out) < units) out += words[out.size() % 4];
    return out;
}

void TextFrameWork(benchmark::State& state) {
    Engine engine;
    auto* text = engine.scene().CreateObject("Line")->AddComponent<Text>();
    text->text = Line(static_cast<int>(state.range(0)));
    int shown = 0;
    const int all = text->length();
    for (auto _ : state) {
        text->maxVisibleCharacters = shown = shown < all ? shown + 1 : 0;
        benchmark::DoNotOptimize(text->length());
        benchmark::DoNotOptimize(text->visibleLength());
        benchmark::DoNotOptimize(text->VisibleText().size());
    }
    state.counters["units"] = all;
}

// The same work counted from the string each time, as a frame did before
// texts kept their lengths: for comparison.
void TextFrameWorkCounted(benchmark::State& state) {
    const std::string line = Line(static_cast<int>(state.range(0)));
    const int all = Text::Utf16Length(line);
    int shown = 0;
    for (auto _ : state) {
        shown = shown < all ? shown + 1 : 0;
        benchmark::DoNotOptimize(Text::Utf16Length(line));
        const int visible = std::min(shown, Text::Utf16Length(line));
        benchmark::DoNotOptimize(Text::Utf16PrefixBytes(line, visible));
    }
    state.counters["units"] = all;
}

void TextTypingFrame(benchmark::State& state) {
    Engine engine;
    GameObject* cam = engine.scene().CreateObject("Main Camera");
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->isMain = true;
    auto* text = engine.scene().CreateObject("Line")->AddComponent<Text>();
    text->text = Line(static_cast<int>(state.range(0)));
    const int all = text->length();
    int shown = 0;
    engine.Step();
    for (auto _ : state) {
        text->maxVisibleCharacters = shown = shown < all ? shown + 1 : 0;
        engine.Step();
    }
    state.counters["units"] = all;
    state.counters["draw_items"] = static_cast<double>(engine.Get<RenderSystem>()->drawList().ItemCount());
}

BENCHMARK(TextFrameWork)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(TextFrameWorkCounted)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(TextTypingFrame)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace mw::bench
