#include "play/MergeSequence.h"

#include <algorithm>
#include <utility>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"
#include "levels/LevelHelper.h"
#include "rules/MergeRules.h"

namespace qv {

namespace {

using LH = LevelHelper;

constexpr float FlightDone = -99999.0f;

Vec3 Lerp3(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

void RaiseSprites(Node& n, int by) {
    if (n.sprite) n.sprite.Edit().sortingOrder += by;
    for (const auto& c : n.Children()) RaiseSprites(*c, by);
}

Color SpriteColor(const Node* n) {
    return n && n->sprite ? n->sprite->color : Color{};
}

void SetSpriteColor(Node* n, Color c) {
    if (n && n->sprite) n->sprite.Edit().color = c;
}

Color Transparent(Color c) {
    c.a = 0;
    return c;
}

}  // namespace

GameMergeSequence::GameMergeSequence(GameState& state, GameRenderer& renderer, MergeHelper& merges,
                                     MergeSequenceStats& stats, const SliceColorSource& colors,
                                     const GameMetrics& metrics, MergeSequenceRefs refs,
                                     MergeSequencePorts ports)
    : state_(state),
      renderer_(renderer),
      merges_(merges),
      stats_(stats),
      colors_(colors),
      metrics_(metrics),
      refs_(std::move(refs)),
      ports_(std::move(ports)) {}

void GameMergeSequence::Initialize() {
    hexInnerPool_.Init(refs_.tileTemplate, *refs_.hexRoot, 50, 15);
    RaiseNewCopies();
}

// The pool's objects may have been made before the board's tiles; they must still draw above.
void GameMergeSequence::RaiseNewCopies() {
    const std::vector<Node*>& all = hexInnerPool_.Objects();
    for (; raisedCopies_ < static_cast<int>(all.size()); ++raisedCopies_)
        RaiseSprites(*all[static_cast<std::size_t>(raisedCopies_)], FlightOrder);
}

Node& GameMergeSequence::CloneHexInner(const JSHexData& HexDataSrc, std::uint8_t GivenMask) {
    JSHexData given = HexDataSrc;
    if (given.HID.size() > LH::IdxHISliceMask) given.HID[LH::IdxHISliceMask] = GivenMask;
    const Vec3 at = HexDataSrc.HIGO ? HexDataSrc.HIGO->WorldPosition() : Vec3{};
    Node& copy = hexInnerPool_.Get(at);
    RaiseNewCopies();
    renderer_.SetHexInner(copy, given, false);
    return copy;
}

void GameMergeSequence::AnimateMerge(JSHexData& HexDataTap,
                                     std::span<JSHexData* const> MergeSidesList,
                                     std::span<const std::uint8_t> MergeMaskList) {
    if (owed_) {  // the board takes taps again only once it is placed: settle what is owed
        owed_->wait = 0;
        SettleOwed(0);
    }
    JSLvlData& board = state_.CurrLevelData();
    const std::size_t givers = std::min(MergeSidesList.size(), MergeMaskList.size());
    const auto flatIdx = [](const JSHexData& h) {
        return GameRenderer::GetFlatIdx(h.Outer(LH::IdxHORow) - 1, h.Outer(LH::IdxHOCol) - 1);
    };

    tapCell_ = flatIdx(HexDataTap);
    tapBefore_ = HexDataTap;
    tapTile_ = HexDataTap.HIGO;
    tapOuter_ = HexDataTap.HOGO;
    mergeEndPos_ = tapTile_ ? tapTile_->WorldPosition() : Vec3{};
    masks_.assign(MergeMaskList.begin(), MergeMaskList.begin() + static_cast<long>(givers));
    flights_.clear();

    state_.PushUndo(board);  // before anything changes

    // The copies show only the given slices, so they are drawn from the bytes before the merge.
    for (std::size_t i = 0; i < givers; ++i) {
        JSHexData& side = *MergeSidesList[i];
        Flight f;
        f.cell = flatIdx(side);
        f.mask = masks_[i];
        f.copy = &CloneHexInner(side, f.mask);
        f.startPos = side.HIGO ? side.HIGO->WorldPosition() : Vec3{};
        flights_.push_back(std::move(f));
    }

    // The whole outcome goes into the live board now and is saved below.
    ApplyMerge(HexDataTap, MergeSidesList.first(givers), masks_);
    tapAfter_ = HexDataTap;

    float lag = 0;
    for (std::size_t i = 0; i < givers; ++i) {
        JSHexData& side = *MergeSidesList[i];
        Flight& f = flights_[i];
        f.after = side;
        Node* cover = side.HIGO ? side.HIGO->Find("Inner/Cover") : nullptr;
        const bool fades = cover && cover->Active() && side.Inner(LH::IdxHISliceMask) == 0;
        if (side.HIGO) renderer_.SetHexInner(*side.HIGO, side, true);
        if (fades) {
            cover->SetActive(true);  // the redraw hid it with the cleared bit; it fades first
            f.cover = cover;
        }
        f.playTime = lag;
        lag = durationMerge * -static_cast<float>(i + 1) + durationSideLag;
    }

    // Points and the merge used are committed with the board, so a run that ends mid-flight
    // comes back to the whole outcome.
    state_.CommitMerge(tapAfter_, SidesAfter(), masks_);
    action_ = ActionMergeSides;
    SetProcessing(true);
}

void GameMergeSequence::AnimateNoMerge(JSHexData& HexData) {
    if (HexData.HIGO) {
        stats_.IncrFailedMerges();
        if (HexData.HIGO->player) HexData.HIGO->player->Play();
        Sound(EnumSoundEnum::NoMerge);
    }
    merges_.ClearMerging();
}

void GameMergeSequence::Update(float dt) {
    if (owed_) {
        SettleOwed(dt);
        return;
    }
    if (!BoardStillOurs()) {
        Drop();
        return;
    }
    if (action_ == ActionMergeSides)
        UpdateMergeSides(dt);
    else if (action_ == ActionMergeComplete)
        UpdateMergeComplete(dt);
}

bool GameMergeSequence::BoardStillOurs() const {
    // A build waits for its fitting, which drops the sequence; until then nothing may be drawn.
    if (renderer_.TileTLRef() != nullptr) return false;
    // A disposed board's objects are inactive in their pools.
    if (!tapTile_ || !tapTile_->Active() || !tapOuter_ || !tapOuter_->Active()) return false;
    return OutcomeOnBoard();
}

bool GameMergeSequence::OutcomeOnBoard() const {
    // Undo or restart put other bytes into the live board.
    const JSLvlData& board = state_.CurrLevelData();
    const auto same = [&board](int cell, const JSHexData& want) {
        return cell >= 0 && static_cast<std::size_t>(cell) < board.LvlDtl.size() &&
               SameBytes(board.LvlDtl[static_cast<std::size_t>(cell)], want);
    };
    if (!same(tapCell_, tapAfter_)) return false;
    return std::ranges::all_of(flights_, [&](const Flight& f) { return same(f.cell, f.after); });
}

void GameMergeSequence::UpdateMergeSides(float dt) {
    for (Flight& f : flights_) {
        if (f.playTime <= FlightDone) continue;
        if (f.playTime >= 0 && !f.soundPlayed) {
            Sound(EnumSoundEnum::Slide);
            f.soundPlayed = true;
        }
        f.playTime += dt;
        if (f.playTime <= 0) continue;
        if (f.cover && f.cover->Active()) {
            const float u = Clamp01(f.playTime / durationCover);
            SetSpriteColor(f.cover, Lerp(CoverSClr, CoverEClr, refs_.revealCurve->Evaluate(u)));
            if (u >= 1) {
                f.cover->SetActive(false);
                SetSpriteColor(f.cover, CoverSClr);
                f.cover = nullptr;
                f.playTime = 0;
            }
            break;  // the givers after a fading cover wait
        }
        const float u = Clamp01(f.playTime / durationMerge);
        f.copy->SetWorldPosition(Lerp3(f.startPos, mergeEndPos_, refs_.mergeCurve->Evaluate(u)));
        if (u >= 1) {
            Play(refs_.particleMergeDots);
            f.playTime = FlightDone;
        }
    }
    if (flights_.empty() || flights_.back().playTime <= FlightDone) Land();
}

void GameMergeSequence::Land() {
    SetProcessing(false);
    if (tapAfter_.Inner(LH::IdxHISliceMask) == 0) {  // the merge completed the tile
        Complete();
        return;
    }
    renderer_.SetHexInner(*tapTile_, tapAfter_, true);
    FinishMergeInfo();
    state_.SettleMerge();
}

void GameMergeSequence::Complete() {
    completeTop_ = &tapTile_->Require("Inner/TopMergeComplete");
    topSClr_ = colors_.GetSliceColor(tapBefore_.Inner(LH::IdxHISliceClrs));
    SetSpriteColor(completeTop_, topSClr_);
    completeTop_->SetLocalEuler({});
    completeTop_->SetActive(true);

    hexInnerPool_.ReleaseAll(true);
    for (Flight& f : flights_) f.copy = nullptr;

    Node& cover = tapTile_->Require("Inner/Cover");
    completeCover_ = cover.Active() ? &cover : nullptr;
    renderer_.SetHexInner(*tapTile_, tapAfter_, true);  // now empty
    if (completeCover_) completeCover_->SetActive(true);

    const bool complete = state_.IsLevelComplete();
    Play(complete ? refs_.particleMergeLevelOverDots : refs_.particleMergeFinalDots);
    EndMerge(complete);

    action_ = ActionMergeComplete;
    if (ports_.GiftCoinsMerge) {
        const Vec3 w = tapOuter_->WorldPosition();
        ports_.GiftCoinsMerge(metrics_.World2Screen(w.x, w.y));
    }
    playTime_ = 0;

    completeBase_ = renderer_.Parts(*tapOuter_).outer;
    completeFixed_ = &tapTile_->Require("Inner/Fixed");
    topEClr_ = Transparent(topSClr_);
    baseSClr_ = SpriteColor(completeBase_);
    baseEClr_ = Transparent(baseSClr_);
    fixedSClr_ = SpriteColor(completeFixed_);
    fixedEClr_ = Transparent(fixedSClr_);
    SetProcessing(true);
}

void GameMergeSequence::EndMerge(bool IsLvlComplete) {
    if (IsLvlComplete) {
        state_.ResetCurLevelPlaying();
        if (ports_.DestroyTutorialHelpers) ports_.DestroyTutorialHelpers();
        Sound(EnumSoundEnum::GameOver);
        if (ports_.Flash) ports_.Flash();
    }
    stats_.ClearMergeStart();
}

void GameMergeSequence::UpdateMergeComplete(float dt) {
    playTime_ += dt;
    if (completeCover_) {
        const float u = Clamp01(playTime_ / durationCoverComplete);
        SetSpriteColor(completeCover_, Lerp(CoverSClr, CoverEClr, refs_.mergeCurve->Evaluate(u)));
        if (u >= 1) {
            completeCover_->SetActive(false);
            SetSpriteColor(completeCover_, CoverSClr);
            playTime_ = 0;
            completeCover_ = nullptr;
        }
        return;
    }
    const float u = Clamp01(playTime_ / durationMergeComplete);
    const float e = refs_.mergeCurve->Evaluate(u);
    completeTop_->SetLocalEuler({0, 0, HIMergeCompleteEAng * e});
    SetSpriteColor(completeTop_, Lerp(topSClr_, topEClr_, e));
    SetSpriteColor(completeBase_, Lerp(baseSClr_, baseEClr_, e));
    SetSpriteColor(completeFixed_, Lerp(fixedSClr_, fixedEClr_, e));
    if (u < 1) return;

    SetProcessing(false);
    // The board is put right before the level end: for the last tile the game state moves on
    // to the next level, whose board is built over the same pooled objects.
    FinishMergeInfo();
    state_.SettleMerge();
    if (ports_.TutorialOnMerge) ports_.TutorialOnMerge();
}

std::vector<JSHexData> GameMergeSequence::SidesAfter() const {
    std::vector<JSHexData> sides;
    sides.reserve(flights_.size());
    for (const Flight& f : flights_) sides.push_back(f.after);
    return sides;
}

void GameMergeSequence::ClearMergeInfo() {
    Drop();
}

void GameMergeSequence::Drop() {
    if (!action_.empty() && OutcomeOnBoard())
        owed_ = OwedSettle{.cell = tapCell_,
                           .completesTile = tapAfter_.Inner(LH::IdxHISliceMask) == 0,
                           .endMergeDone = action_ == ActionMergeComplete,
                           .wait = action_ == ActionMergeComplete
                                       ? std::max(0.0f, durationMergeComplete - playTime_)
                                       : durationMergeComplete};
    if (owed_ && !owed_->completesTile) owed_->wait = 0;
    Forget(false);
    if (owed_) SetProcessing(true);
}

void GameMergeSequence::SettleOwed(float dt) {
    if (renderer_.TileTLRef() != nullptr) return;  // the new board is not placed yet
    OwedSettle& owed = *owed_;
    if (owed.completesTile && !owed.started) {
        // The rebuilt board shows the completed cell empty; it goes as the completion's end
        // would have taken it, and its coin (credited at the tap) flies from there.
        owed.started = true;
        Node* cell = state_.CurrLevelData().LvlDtl.at(static_cast<std::size_t>(owed.cell)).HOGO;
        if (!owed.endMergeDone) {
            EndMerge(state_.IsLevelComplete());
            if (cell && ports_.GiftCoinsMerge) {
                const Vec3 w = cell->WorldPosition();
                ports_.GiftCoinsMerge(metrics_.World2Screen(w.x, w.y));
            }
        }
        if (cell) cell->SetActive(false);
    }
    owed.wait -= dt;
    if (owed.wait > 0) return;
    const bool completesTile = owed.completesTile;
    owed_.reset();
    SetProcessing(false);
    state_.SettleMerge();
    if (completesTile && ports_.TutorialOnMerge) ports_.TutorialOnMerge();
}

void GameMergeSequence::FinishMergeInfo() {
    Forget(true);
}

void GameMergeSequence::Forget(bool hideCompletedCell) {
    action_.clear();
    SetProcessing(false);
    hexInnerPool_.ReleaseAll(true);
    // The looks the sequence changed go back to the template's, so that pooled objects reused
    // by a new board show nothing of it. Only the cell's own board may lose the cell.
    for (const Flight& f : flights_) SetSpriteColor(f.cover, CoverSClr);
    SetSpriteColor(completeCover_, CoverSClr);
    if (completeTop_) completeTop_->SetActive(false);
    if (completeBase_) {
        if (hideCompletedCell) tapOuter_->SetActive(false);  // takes the cell off the screen
        SetSpriteColor(completeBase_, baseSClr_);
        SetSpriteColor(completeFixed_, fixedSClr_);
    }
    flights_.clear();
    masks_.clear();
    playTime_ = 0;
    tapCell_ = -1;
    tapBefore_ = {};
    tapAfter_ = {};
    tapTile_ = tapOuter_ = nullptr;
    completeTop_ = completeCover_ = completeBase_ = completeFixed_ = nullptr;
    merges_.ClearMerging();
}

void GameMergeSequence::Play(Node* effect) const {
    if (!effect || !effect->particles) return;
    if (tapOuter_) effect->SetWorldPosition(tapOuter_->WorldPosition());
    effect->particles->Play();
}

void GameMergeSequence::Sound(EnumSoundEnum s) const {
    if (ports_.PlaySound) ports_.PlaySound(s);
}

}  // namespace qv
