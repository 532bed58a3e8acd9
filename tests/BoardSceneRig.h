#pragma once
// The engine, camera and board scene the board-level suites play on, built as the game builds
// them: a 1080 x 1920 screen unless a suite asks for another.

#include "engine/Engine.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"
#include "scene/GameScene.h"

namespace qv::test {

/// The camera fitted to `scene`'s screen and the board scene under it.
struct BoardView {
    explicit BoardView(Scene& scene) {
        SetUpView(scene, letterBox, world, metrics);
        refs = BuildGameScene(scene, world);
    }

    LetterBox letterBox;
    ScreenWMetrics world;
    GameMetrics metrics;
    BoardRefs refs;
};

/// An engine on a manual clock with its screen set, before anything is built on it.
struct TestEngine {
    TestEngine(int w, int h) { engine.scene.SetScreenSize(w, h); }

    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
};

struct BoardSceneRig : TestEngine, BoardView {
    explicit BoardSceneRig(int w = 1080, int h = 1920)
        : TestEngine(w, h), BoardView(engine.scene) {}
};

}  // namespace qv::test
