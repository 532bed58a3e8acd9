// Frame time while the tutorial runs, in the whole game at 1080 x 1920: a new player on level 1
// with the hand tapping, its caption up and the board dimmed. One engine frame (every
// controller, the tutorial's hints among them, timelines, particles) plus the scene walk and
// the draw list build. The bar for a frame's update is 0.25 ms on the largest board; level 1 is
// small, so this shows what the hints add.
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"
#include "engine/render/SceneRenderer.h"

namespace {

void BM_TutorialHandUpdate(benchmark::State& state) {
    qv::HeadlessOptions o;
    o.width = 1080;
    o.height = 1920;
    qv::HeadlessGame headless(o);
    headless.Start();
    qv::HeadlessSession& session = headless.Session();
    session.RunFrames(120);  // the hints come a second after the board
    const qv::Node* hand = headless.Game().GetScene().Find("HUDRoot/TutorialRoot/HelperHand");
    if (!hand || !hand->ActiveInHierarchy()) {
        state.SkipWithError("no hand on level 1");
        return;
    }
    qv::SceneRenderer renderer;
    qv::DrawList list;
    for (auto _ : state) {
        session.RunFrames(1);
        renderer.Build(session.GetEngine().scene, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    if (!hand->ActiveInHierarchy()) state.SkipWithError("the hand went");
}
BENCHMARK(BM_TutorialHandUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
