#pragma once
// The merge sequence: plays a decided tap. The whole outcome (board, points, the merge used) is
// committed and saved at the tap (undo snapshot first), so a process end during the flight
// loses nothing;
// the animation then runs from copies of the bytes before and after. Copies of the givers'
// slices fly to the tapped tile one after the other (a covered giver that gives its last slice
// first fades its cover), the tapped tile shows its gain when the last one lands, a completed
// tile lights up, turns and fades with its cell, and the bookkeeping (points, merges left, the
// level end) follows. A board rebuilt meanwhile is never touched: the sequence is dropped, and
// when the rebuilt board still holds its outcome (a resize, not an undo or a restart) the
// bookkeeping it owed is settled once the new board is placed, so a won level still ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Vec.h"
#include "engine/anim/Curve.h"
#include "engine/core/Color.h"
#include "engine/core/Controller.h"
#include "engine/scene/Node.h"
#include "levels/GameMetrics.h"
#include "levels/LevelData.h"
#include "render/BoardPorts.h"
#include "render/GameRenderer.h"
#include "render/ObjectPool.h"
#include "rules/MergeHelper.h"
#include "rules/MergeSequenceStats.h"
#include "services/SoundEnum.h"
#include "state/GameState.h"

namespace qv {

/// Scene references of the sequence. The particle effects may be missing.
struct MergeSequenceRefs {
    Node* hexRoot = nullptr;    ///< the board root; the flying copies live under it
    NodeTemplate tileTemplate;  ///< the board's tile, copied for the flights
    const Curve* mergeCurve = &NamedCurve("easeInOut");
    const Curve* revealCurve = &NamedCurve("easeOut");
    Node* particleMergeDots = nullptr;           ///< a copy lands
    Node* particleMergeFinalDots = nullptr;      ///< a tile is completed
    Node* particleMergeLevelOverDots = nullptr;  ///< the last tile of the level is completed
};

/// What the sequence asks of the controllers around it; an empty one is skipped.
struct MergeSequencePorts {
    std::function<void(EnumSoundEnum)> PlaySound{};
    std::function<void()> Flash{};                         ///< screen feedback at the level end
    std::function<void(Vec3 ScreenPos)> GiftCoinsMerge{};  ///< one coin to the counter
    std::function<void()> DestroyTutorialHelpers{};        ///< the level is over
    std::function<void()> TutorialOnMerge{};               ///< a merge completed a tile
};

class GameMergeSequence final : public Controller, public MergeSequence, public BoardMerges {
  public:
    std::string_view Name() const override { return "GameMergeSequence"; }
    static constexpr float durationMerge = 0.4f;  ///< flight time of one copy
    static constexpr float durationSideLag = 0.15f;
    static constexpr float durationCover = 0.15f;         ///< a giver's cover fade
    static constexpr float durationCoverComplete = 1.0f;  ///< a completed tile's cover fade
    static constexpr float durationMergeComplete = 1.0f;  ///< turn and fade of a completed tile
    static constexpr float HIMergeCompleteEAng = -90.0f;  ///< degrees about the view axis
    static constexpr Color CoverSClr{1, 1, 1, 1};
    static constexpr Color CoverEClr{1, 1, 1, 0};
    /// Flying copies are drawn this much above the board's tiles.
    static constexpr int FlightOrder = 20;
    static constexpr const char* ActionMergeSides = "MergeSides";
    static constexpr const char* ActionMergeComplete = "MergeComplete";

    /// Every reference must outlive the sequence.
    GameMergeSequence(GameState& state, GameRenderer& renderer, MergeHelper& merges,
                      MergeSequenceStats& stats, const SliceColorSource& colors,
                      const GameMetrics& metrics, MergeSequenceRefs refs,
                      MergeSequencePorts ports = {});

    /// Fills the pool of flying copies (50, growing by 15).
    void Initialize() override;
    void Update(float dt) override;

    void AnimateMerge(JSHexData& HexDataTap, std::span<JSHexData* const> MergeSidesList,
                      std::span<const std::uint8_t> MergeMaskList) override;
    void AnimateNoMerge(JSHexData& HexData) override;
    /// A newly built board has been placed: any running sequence is dropped; the objects it
    /// held now belong to the new board, so they only get their template looks back. A merge
    /// whose outcome is still on the board is settled in the next frame.
    void ClearMergeInfo() override;

    /// "MergeSides", "MergeComplete" or empty.
    const std::string& Action() const { return action_; }
    const ObjectPool& HexInnerPool() const { return hexInnerPool_; }

  private:
    struct Flight {
        int cell = -1;          ///< the giver's flat index
        std::uint8_t mask = 0;  ///< the places it gives
        JSHexData after;        ///< its bytes after giving
        Node* copy = nullptr;   ///< the flying copy
        Node* cover = nullptr;  ///< the cover to fade before the flight, or none
        float playTime = 0;     ///< its clock; FlightDone when landed
        bool soundPlayed = false;
        Vec3 startPos{};
    };

    /// What a dropped sequence still owes: when the completion had not started, the level-end
    /// reaction and the coin's flight; then the settle.
    struct OwedSettle {
        int cell = -1;  ///< the tapped cell's flat index
        bool completesTile = false;
        bool endMergeDone = false;
        bool started = false;  ///< the coin has been sent and the cell taken away
        float wait = 0;        ///< seconds of the completion left, so the coin lands first
    };

    /// False once the board the sequence started on has been rebuilt, disposed or replaced.
    bool BoardStillOurs() const;
    /// The live board still holds the bytes the merge wrote (no undo or restart since).
    bool OutcomeOnBoard() const;
    /// Drops the running sequence; owes its settle when its outcome is still on the board.
    void Drop();
    /// Settles a dropped merge once no rebuild waits for its fitting and the completion's time
    /// has run out.
    void SettleOwed(float dt);
    void UpdateMergeSides(float dt);
    void UpdateMergeComplete(float dt);
    void Land();
    void Complete();
    /// The level-end reaction of the play controller.
    void EndMerge(bool IsLvlComplete);
    /// End of a sequence on its own board: restores the scene objects it changed, then forgets.
    void FinishMergeInfo();
    /// Forgets everything, hands the copies back and resets the looks it changed (cover,
    /// top, outer and fixed mark colours); `hideCompletedCell` also hides a completed cell.
    void Forget(bool hideCompletedCell);
    Node& CloneHexInner(const JSHexData& HexDataSrc, std::uint8_t GivenMask);
    void RaiseNewCopies();
    void Play(Node* effect) const;
    void Sound(EnumSoundEnum s) const;
    std::vector<JSHexData> SidesAfter() const;

    GameState& state_;
    GameRenderer& renderer_;
    MergeHelper& merges_;
    MergeSequenceStats& stats_;
    const SliceColorSource& colors_;
    const GameMetrics& metrics_;
    MergeSequenceRefs refs_;
    MergeSequencePorts ports_;

    ObjectPool hexInnerPool_;
    int raisedCopies_ = 0;

    std::string action_;
    std::optional<OwedSettle> owed_;
    int tapCell_ = -1;
    JSHexData tapBefore_, tapAfter_;
    std::vector<Flight> flights_;
    std::vector<std::uint8_t> masks_;
    Vec3 mergeEndPos_{};
    Node* tapTile_ = nullptr;  ///< the tapped tile's object on the board it started on
    Node* tapOuter_ = nullptr;

    // The completion.
    float playTime_ = 0;
    Node* completeTop_ = nullptr;
    Node* completeCover_ = nullptr;
    Node* completeBase_ = nullptr;   ///< the cell's "Outer" sprite node
    Node* completeFixed_ = nullptr;  ///< the tile's "Inner/Fixed" node
    Color topSClr_, topEClr_, baseSClr_, baseEClr_, fixedSClr_, fixedEClr_;
};

}  // namespace qv
