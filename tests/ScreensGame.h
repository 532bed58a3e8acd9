#pragma once
// A returning player's game, headless in its own data folder, with helpers to reach the screens'
// nodes and to put a finger on them.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "StateTestSupport.h"
#include "TempFolder.h"
#include "app/GameDump.h"
#include "app/HeadlessGame.h"
#include "state/SaveCodec.h"

namespace qv::test {

struct ScreensGame {
    /// Writes a record on `currLevel` with `openLevel` opened and `score`, changed by `adjust`
    /// when given, then starts on a screen of `width` x `height` pixels.
    ScreensGame(int currLevel, int openLevel, int score = 1200, int width = 1080, int height = 1920,
                const std::function<void(GameStateData&)>& adjust = {}) {
        GameStateData d;
        d.CurrLevel = currLevel;
        d.OpenLevel = openLevel;
        d.Score = score;
        d.ThemeIdx = 0;
        // Answered, so no consent prompt opens over the screens from level 10 on.
        d.AdsConsent = EnumAdsConsent::NonPersonalised;
        // The day's gift was taken this morning (the headless clock's start): the screens are
        // under test here, not the gift.
        d.PrevDGClaimDateTime = DateTime::FromCivil({2026, 1, 1, 9, 0, 0}, DateTime::KindLocal);
        if (adjust) adjust(d);
        if (score > 0) PutFile(folder.path / "gamestate.dat", EncodeSave(d));
        HeadlessOptions o;
        o.dataDir = folder.path;
        o.width = width;
        o.height = height;
        game.emplace(o, &analytics);
        game->Start();
    }
    HeadlessSession& Session() { return game->Session(); }
    Manager& Game() { return game->Game(); }
    Scene& GetScene() { return Session().GetEngine().scene; }
    void Seconds(float s) { Session().RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    nlohmann::json Dump() { return DumpGame(Game()); }
    Node& Find(const std::string& path) { return GetScene().Require(path); }
    std::string Text(const std::string& path) { return Find(path).label->text; }
    Vec2 Centre(const Node& n) { return GetScene().ScreenRect(n).Center(); }
    void Down(Vec2 p) {
        Session().GetEngine().input.Down(0, p);
        Session().RunFrames(1);
    }
    void Move(Vec2 p) {
        Session().GetEngine().input.Move(0, p);
        Session().RunFrames(1);
    }
    void Up(Vec2 p) {
        Session().GetEngine().input.Up(0, p);
        Session().RunFrames(1);
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
        Session().RunFrames(1);
    }
    /// Past the entry screen, on the board.
    void PlayFromEntry() {
        Seconds(1.5f);
        Game().OnButtonClick("BTNPLAYNEXTLEVEL");
        Seconds(1.5f);
    }
    /// Opens level select and waits until its current group has come out.
    void OpenLevels() {
        Game().OnButtonClick("BTNLEVELS");
        Seconds(1.5f);
    }

    TempFolder folder;
    RecordingAnalytics analytics;
    std::optional<HeadlessGame> game;
};

}  // namespace qv::test
