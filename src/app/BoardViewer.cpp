/*
 * Sets up the view, scene, state and renderer once, in that order, since each step uses what
 * earlier ones filled. Showing a level then changes the state first and has the renderer build
 * from it.
 */
#include "app/BoardViewer.h"

#include <algorithm>
#include <cmath>

#include "scene/GameScene.h"

namespace qv {

BoardViewer::BoardViewer(Engine& engine, const ResourceStore& resources)
    : engine_(engine), levels_(resources) {
    SetUpView(engine.scene, letterBox_, world_, metrics_);
    BoardRefs refs = BuildGameScene(engine.scene, world_);
    state_ = std::make_unique<GameState>(levels_, store_, analytics_, engine.Log());
    state_->Initialize();
    renderer_ = std::make_unique<GameRenderer>(engine.scene, engine.loop, *state_, metrics_,
                                               slices_, analytics_, std::move(refs));
    renderer_->Initialize();
}

// Members are destroyed in reverse order of declaration, so the renderer goes before the state it
// was built on.
BoardViewer::~BoardViewer() = default;

void BoardViewer::ShowLevel(int LvlNo) {
    GameStateData& d = state_->Data();
    // Only ever raises the value: 1 becomes 12 for level 12, while 5 stays 5 for level 3.
    d.OpenLevel = std::max(d.OpenLevel, LvlNo);  // any level may be looked at
    state_->LoadLevelNo(LvlNo);
    // The first call has no built board to dispose.
    if (shown_) renderer_->DisposeLevel();
    renderer_->RenderLevel(false);
    shown_ = true;
}

nlohmann::json BoardViewer::Dump() const {
    const JSLvlData& board = state_->CurrLevelData();
    int filled = 0;
    for (const JSHexData& cell : board.LvlDtl) filled += IsBoardCell(cell) ? 1 : 0;
    // The scale is rounded to three decimals, so 1.23456 is reported as about 1.235.
    return {{"scene", "board"},
            {"level", state_->Data().CurrLevel},
            {"rows", GameRenderer::Rows()},
            {"cols", GameRenderer::Cols()},
            {"filled", filled},
            {"rootScale", std::round(metrics_.RootScale() * 1000.0f) / 1000.0f}};
}

}  // namespace qv
