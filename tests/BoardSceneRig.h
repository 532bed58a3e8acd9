#pragma once
// The engine, camera and board scene the board-level suites play on, built as the game builds
// them on a 1080 x 1920 screen.

#include "engine/Engine.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"
#include "scene/GameScene.h"

namespace qv::test {

struct BoardSceneRig {
    BoardSceneRig() {
        engine.scene.SetScreenSize(1080, 1920);
        SetUpView(engine.scene, letterBox, world, metrics);
        refs = BuildGameScene(engine.scene, world);
    }

    ManualClock clock;
    Random random;
    MemoryLog log;
    Engine engine{clock, random, log};
    LetterBox letterBox;
    ScreenWMetrics world;
    GameMetrics metrics;
    BoardRefs refs;
};

}  // namespace qv::test
