#pragma once
// A developer's view of one level's board: the board scene and the board builder over a game
// state that lives in memory only, so any level can be looked at in the headless runner or a
// window without touching a player's save. `quorvel --board LEVEL` opens it.

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "levels/GameMetrics.h"
#include "levels/LetterBox.h"
#include "levels/LevelHelper.h"
#include "render/GameRenderer.h"
#include "scene/ThemeZero.h"
#include "services/Analytics.h"
#include "state/GameState.h"
#include "state/GameStateStore.h"

namespace qv {

class BoardViewer {
  public:
    /// Builds the scene into the engine and readies the builder; `resources` must outlive it.
    BoardViewer(Engine& engine, const ResourceStore& resources);
    ~BoardViewer();

    /// Makes `LvlNo` the live board and builds it (the previous board is torn down first).
    void ShowLevel(int LvlNo);

    GameState& State() { return *state_; }
    GameRenderer& Renderer() { return *renderer_; }
    GameMetrics& Metrics() { return metrics_; }

    /// What the runner's dump shows: the level and the fitted board.
    nlohmann::json Dump() const;

  private:
    /// Keeps the record in memory only.
    class HeldStore final : public GameStateStore {
      public:
        bool Exists() const override { return held_.has_value(); }
        void Save(const GameStateData& Data) override { held_ = Data; }
        GameStateData Load() override { return *held_; }
        void KeepUnreadable() override { held_.reset(); }

      private:
        std::optional<GameStateData> held_;
    };

    Engine& engine_;
    LevelHelper levels_;
    HeldStore store_;
    NullAnalytics analytics_;
    LetterBox letterBox_;
    ScreenWMetrics world_;
    GameMetrics metrics_;
    ThemeZeroSlices slices_;
    std::unique_ptr<GameState> state_;
    std::unique_ptr<GameRenderer> renderer_;
    bool shown_ = false;
};

}  // namespace qv
