// Text for the web build: stb_truetype (what the web backend draws with) against SDL_ttf (the
// desktop's), measuring and rendering the labels a level's HUD and praise show, at the pixel
// sizes a 3x phone asks for. A texture is made once per distinct text, so Render is paid when a
// counter changes and Measure at every layout.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "backend/sdl/TtfFonts.h"
#include "backend/web/StbFonts.h"

namespace qv {
namespace {

struct Text {
    const char* text;
    int size;
    bool bold;
};
constexpr Text Hud[] = {{"LEVEL 12", 57, true},
                        {"Merges Left", 42, false},
                        {"1500", 72, true},
                        {"Marvellous!", 150, true}};

TtfFonts& Ttf() {
    static TtfFonts fonts;
    return fonts;
}
StbFonts& Stb() {
    static StbFonts fonts(TtfFonts::DefaultRegular, TtfFonts::DefaultBold);
    return fonts;
}

void BM_StbRender(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : Hud)
            benchmark::DoNotOptimize(Stb().Render(t.text, t.size, t.bold, HAlign::Center));
}
BENCHMARK(BM_StbRender)->Unit(benchmark::kMicrosecond);

void BM_TtfRender(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : Hud)
            SDL_FreeSurface(Ttf().Render(t.text, t.size, t.bold, HAlign::Center));
}
BENCHMARK(BM_TtfRender)->Unit(benchmark::kMicrosecond);

void BM_StbMeasure(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : Hud) benchmark::DoNotOptimize(Stb().Measure(t.text, t.size, t.bold));
}
BENCHMARK(BM_StbMeasure)->Unit(benchmark::kMicrosecond);

void BM_TtfMeasure(benchmark::State& state) {
    for (auto _ : state)
        for (const Text& t : Hud) benchmark::DoNotOptimize(Ttf().Measure(t.text, t.size, t.bold));
}
BENCHMARK(BM_TtfMeasure)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
