#pragma once
// Doubles and fixture packs for the game state tests: a store held in memory, recording ports
// and analytics, and packs of small boards that tell their levels apart.

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BoardBuilder.h"
#include "engine/DeviceLog.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "levels/LevelHelper.h"
#include "services/Analytics.h"
#include "state/GameState.h"

namespace qv::test {

using LH = LevelHelper;

/// Merges a fixture level starts with; differs between neighbouring levels.
inline int FixtureMerges(int lvl) {
    return lvl % 7 + 3;
}

/// A filled cell with a one-slice tile of colour 1 in slice place 1, movable.
inline JSHexData FixtureCell(int row, int col) {
    return MakeHex({row, col, "R....."});
}

/// Level `lvl` as a 3 x 3 board; header byte 0 holds the level number (as a byte).
inline JSLvlData FixtureBoard(int lvl) {
    JSLvlData level;
    level.LvlHdr = {static_cast<std::uint8_t>(lvl % 256), 3, 3, 1,
                    static_cast<std::uint8_t>(FixtureMerges(lvl))};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) level.LvlDtl.push_back(FixtureCell(r, c));
    return level;
}

/// Packs 1 to 38 (levels 1 to 525), so a game with more than 500 levels finds its new ones.
inline MemoryResources FixturePacks() {
    MemoryResources res;
    for (int pack = 1; pack <= 38; ++pack) {
        JSPackData data;
        const int first = LH::GetPackStart(pack);
        for (int i = 0; i < LH::GetLevelsCnt(pack); ++i)
            data.Levels.push_back(FixtureBoard(first + i));
        res.Put(LH::PackPath(pack), LH::WritePack(data));
    }
    return res;
}

/// Empties a cell the way a completed tile is removed.
inline void ClearCell(JSHexData& cell) {
    cell.HOD[LH::IdxHOFill] = 0;
    std::fill(cell.HID.begin(), cell.HID.end(), std::uint8_t{0});
}

/// Takes every slice off a tile, as a giver that gave its last slice; the cell stays filled.
inline void EmptyTile(JSHexData& cell) {
    std::fill(cell.HID.begin(), cell.HID.begin() + LH::IdxHIProperties, std::uint8_t{0});
}

class MemoryStore final : public GameStateStore {
  public:
    bool Exists() const override { return held.has_value() || unreadable; }
    void Save(const GameStateData& Data) override {
        if (failWith != 0) throw StorageError("cannot write gamestate.dat.tmp", failWith);
        if (failSaves) throw std::runtime_error("storage full");
        ++saves;
        held = Data;
    }
    GameStateData Load() override {
        if (unreadable) throw SaveReadError("stream ends after 3 bytes");
        return *held;
    }
    void KeepUnreadable() override {
        ++keptAside;
        unreadable = false;
        held.reset();
    }

    std::optional<GameStateData> held;  ///< the last record saved
    bool unreadable = false;            ///< a file is there that does not read
    bool failSaves = false;
    int failWith = 0;  ///< a system error number every save fails with (0: none)
    int saves = 0;     ///< saves that went through
    int keptAside = 0;
};

class RecordingAnalytics final : public Analytics {
  public:
    void LogLevelStart(int) override {}
    void LogLevelEnd(int Lvl, bool Success) override { levelEnds.emplace_back(Lvl, Success); }
    void LogLevelUp(int Lvl) override { levelUps.push_back(Lvl); }
    void LogAds(const GameStateData& Data) override { ads.push_back(Data); }
    void LogTools(const GameStateData& Data) override { tools.push_back(Data); }
    void SetUserProperty(std::string_view Name, std::string_view Value) override {
        properties.emplace_back(Name, Value);
    }
    void LogException(std::string_view Location, std::string_view Error) override {
        exceptions.emplace_back(Location, Error);
    }

    std::vector<std::pair<int, bool>> levelEnds;
    std::vector<int> levelUps;
    std::vector<GameStateData> ads, tools;
    std::vector<std::pair<std::string, std::string>> properties, exceptions;
};

class RecordingHud final : public StateHud {
  public:
    void SyncCoins() override { ++syncCoins; }
    void SyncMerges() override { ++syncMerges; }
    void SyncToolCnt() override { ++syncToolCnt; }
    void AnimMerges(int MergesLeft) override { animMerges.push_back(MergesLeft); }
    int syncCoins = 0, syncMerges = 0, syncToolCnt = 0;
    std::vector<int> animMerges;
};

/// The last state each button and group was given; a button never touched is absent.
class RecordingButtons final : public StateButtons {
  public:
    void EnableButton(StateButton b, bool Enable) override { enabled[b] = Enable; }
    void ShowToolGroup(ToolGroup g, bool Shown) override { groups[g] = Shown; }
    void ShowButton(StateButton b, bool Shown) override { shown[b] = Shown; }
    std::map<StateButton, bool> enabled, shown;
    std::map<ToolGroup, bool> groups;
};

class RecordingLevelSelect final : public StateLevelSelect {
  public:
    void SetCurrLevel(int CurrLevel) override { currLevels.push_back(CurrLevel); }
    std::vector<int> currLevels;
};

class RecordingScoreScreen final : public StateScoreScreen {
  public:
    void Show() override { ++shows; }
    int shows = 0;
};

/// Every notice shown ("-" for each hiding), in order.
class RecordingNotice final : public StateNotice {
  public:
    void ShowProblem(std::string_view Message) override { shown.emplace_back(Message); }
    void HideProblem() override { shown.emplace_back("-"); }
    std::vector<std::string> shown;
};

/// A game state wired to recording doubles. `maxLvl` is the number of levels the game ships.
struct StateRig {
    /// `saved` is what the save file holds before the game starts (nothing: a first start).
    explicit StateRig(int maxLvl = LH::DefaultMaxLvl,
                      std::optional<GameStateData> saved = std::nullopt)
        : levels(resources, maxLvl) {
        store.held = std::move(saved);
    }
    StateRig(const StateRig&) = delete;
    StateRig& operator=(const StateRig&) = delete;

    GameStateData& Data() { return state.Data(); }
    JSLvlData& Board() { return state.CurrLevelData(); }

    MemoryResources resources = FixturePacks();
    LevelHelper levels;
    MemoryStore store;
    RecordingAnalytics analytics;
    MemoryLog log;
    RecordingHud hud;
    RecordingButtons buttons;
    RecordingLevelSelect levelSelect;
    RecordingScoreScreen scoreScreen;
    RecordingNotice notice;
    GameState state{levels, store, analytics, log,
                    StatePorts{&hud, &buttons, &levelSelect, &scoreScreen, &notice}};
};

}  // namespace qv::test
