/*
 * Plays a level's scripted hints step by step. Initialize must come first, as it reads the script
 * and fills the object pools; ShowHelpers then builds the level's hints into helperTypeDict_,
 * grouped by step number, and ShowNextSeqHelpers starts one group at a time. Update steps the
 * running group and moves on as soon as one of its hints is complete. The dictionary owns the
 * hints, while helperTypeList_ holds plain pointers to the running group. The hints call back here
 * for their objects, the dimming, the caption and the bulb button.
 */
#include "tutorial/QVHelperRoot.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "tutorial/QVHelperArrow.h"
#include "tutorial/QVHelperArrowStatic.h"
#include "tutorial/QVHelperBulb.h"
#include "tutorial/QVHelperHand.h"
#include "tutorial/QVHelperInfo.h"

namespace qv {

namespace {

// DefaultVect3 serves as the mark for a cell without a position.
bool Placed(Vec3 p) {
    return p != DefaultVect3;
}

}  // namespace

QVHelperRoot::QVHelperRoot(Scene& scene, const ResourceStore& resources, TutorialArtRefs refs,
                           HelperPorts ports)
    : scene_(scene), resources_(resources), refs_(std::move(refs)), ports_(ports) {}

// Both callbacks capture this, so they must be gone before the object is; a subscription that was
// never made is skipped.
QVHelperRoot::~QVHelperRoot() {
    if (captionSub_) refs_.helperBoxCaption->Player().Unsubscribe(captionSub_);
    if (bulbSub_) refs_.helperBulb->Player().Unsubscribe(bulbSub_);
}

// A missing script is logged and then treated as an empty one, which leaves the game without hints
// but running.
void QVHelperRoot::Initialize() {
    std::optional<std::string> text = resources_.LoadText(ScriptPath);
    if (!text) LogException("QVHelperRoot.Initialize", std::string("no asset ") + ScriptPath);
    Initialize(text.value_or(""));
}

void QVHelperRoot::Initialize(std::string_view ScriptText) {
    SetProcessing(false);
    std::string error;
    std::optional<JSHelperData> script = ReadHelperScript(ScriptText, &error);
    // An empty text is not reported here, since the overload above has already logged the missing
    // asset.
    if (!script && !ScriptText.empty()) LogException("QVHelperRoot.Initialize", error);
    jsHelperData_ = script.value_or(JSHelperData{});
    helperData_ = CopyHelperData(jsHelperData_, ports_.Progress->GetHelperShownLevel());

    objectPool_.clear();
    Node& parent = *refs_.tutorialRoot;
    objectPool_["HAND"].Init(refs_.handTemplate, parent, 2, 1);
    objectPool_["ARROW"].Init(refs_.arrowTemplate, parent, 3, 2);
    objectPool_["ARROWSTATIC"].Init(refs_.arrowStaticTemplate, parent, 2, 1);
    // Initialize may run again: the pools are rebuilt, but a second subscription would handle each
    // stop twice.
    if (!captionSub_)
        captionSub_ = refs_.helperBoxCaption->Player().OnStopped(
            [this](TimelinePlayer&, const std::string& name) { OnCaptionStopped(name); });
    if (!bulbSub_)
        bulbSub_ = refs_.helperBulb->Player().OnStopped(
            [this](TimelinePlayer&, const std::string& name) { OnBulbStopped(name); });
    canShowBulbBtn_ = false;
}

// The end of the show clip passes through here too and must leave the box on, so the name is
// checked first, whatever its case.
void QVHelperRoot::OnCaptionStopped(const std::string& Name) {
    if (UpperCase(Name) != "QVHELPERCAPTIONHIDE") return;
    refs_.helperBoxCaption->SetActive(false);
    // The words stay while the box fades; a caption shown again in the meantime keeps its own.
    if (caption_.empty())
        refs_.helperBoxCaption->Require("Box/TextCaption").label.Edit().text.clear();
}

void QVHelperRoot::OnBulbStopped(const std::string& Name) {
    if (UpperCase(Name) == "QVHELPERBULBHIDE") refs_.helperBulb->SetActive(false);
}

void QVHelperRoot::LogException(std::string_view Location, std::string_view Error) const {
    ports_.Crashes->LogException(Location, Error);
}

// ---- building and running the steps --------------------------------------------------------

std::unique_ptr<IQVHelperType> QVHelperRoot::MakeHint(const JSHelperTypeData& Data) {
    // Types are matched exactly, case included. The hint takes its own copy of Data but keeps a
    // reference to this object, so it must not outlive it.
    const std::string& t = Data.Type;
    if (t == "HAND") return std::make_unique<QVHelperHand>(*this, Data);
    if (t == "ARROW") return std::make_unique<QVHelperArrow>(*this, Data);
    if (t == "ARROWSTATICMASK") return std::make_unique<QVHelperArrowStaticMask>(*this, Data);
    if (t == "ARROWSTATICNOMASK") return std::make_unique<QVHelperArrowStaticNoMask>(*this, Data);
    if (t == "BULB") return std::make_unique<QVHelperBulb>(*this, Data);
    if (t == "INFO") return std::make_unique<QVHelperInfo>(*this, Data);
    return nullptr;  // a kind the game does not know: no hint
}

// Gives the script of a level that still has something to show, or null. With level 5 as the last
// one taught, level 6 gets its steps, while level 5 gets them only if they include a bulb. The
// pointer leads into helperData_ and is good until Initialize replaces that.
const JSHelperLvlData* QVHelperRoot::LevelToTeach(int LvlNo) const {
    const auto entry = helperData_.Helpers.find(HelperLevelKey(LvlNo));
    if (entry == helperData_.Helpers.end()) return nullptr;
    const bool locked = ports_.Progress->GetHelperShownLevel() < LvlNo;
    return locked || HasBulb(entry->second) ? &entry->second : nullptr;
}

float QVHelperRoot::CaptionRoomPx(int LvlNo) const {
    const JSHelperLvlData* level = LevelToTeach(LvlNo);
    // The qv:: is needed: without it the name would find this member and not the free function.
    return level && ShowsCaption(*level) ? qv::CaptionRoomPx(scene_) : 0;
}

// Starts the hints of a level from a clean state, or remembers the level in waitingLvlNo_ for Show
// when a screen covers the board.
void QVHelperRoot::ShowHelpers(int LvlNo) {
    // A sequence still running goes first, objects and all.
    for (IQVHelperType* h : helperTypeList_)
        if (!h->IsComplete()) h->Destroy();
    // The list points at hints the dictionary owns, so it is emptied before the dictionary frees
    // them.
    helperTypeList_.clear();
    ReleasePool();
    SetProcessing(false);
    reloading_ = false;
    hintsHidden_ = false;

    // These are also the starting values of the minimum and maximum taken below, so NoSeqPtr has
    // to lie above the script's step numbers and NoSeqMax below them.
    seqPtr_ = NoSeqPtr;
    seqMax_ = NoSeqMax;
    currLvlNo_ = NoLvl;
    helperTypeDict_.clear();
    waitingLvlNo_ = NoLvl;
    // Started under level select or settings, they would dim the board behind it and switch
    // the screen's buttons off: they start when the board is back.
    if (ports_.Screens->IsScreenOverBoard()) {
        waitingLvlNo_ = LvlNo;
        return;
    }
    const bool locked = ports_.Progress->GetHelperShownLevel() < LvlNo;
    helperBulbBtnLocked_ = locked;
    // This has to come before the hints start, because QVHelperBulb::Init reads the coin icon to
    // learn whether the bulb is locked.
    UpdateBulbBtnState(locked);

    const JSHelperLvlData* level = LevelToTeach(LvlNo);
    // Steps written for the level's first board would hold the player to cells that a move
    // made before the hints came up has already changed: such an attempt plays on without them.
    if (level && ports_.Board->IsAsLevelBegan()) {
        currLvlNo_ = LvlNo;
        for (const JSHelperTypeData& data : level->HelpData) {
            std::unique_ptr<IQVHelperType> hint = MakeHint(data);
            if (!hint) continue;
            helperTypeDict_[data.SeqNo].push_back(std::move(hint));
            seqPtr_ = std::min(seqPtr_, data.SeqNo);
            seqMax_ = std::max(seqMax_, data.SeqNo);
        }
    }
    // One step back, because ShowNextSeqHelpers advances before it looks: steps 1, 1 and 3 give
    // seqPtr_ 0 and seqMax_ 3, so the two hints of step 1 run together, 2 is skipped and 3
    // follows.
    if (seqPtr_ != NoSeqPtr) seqPtr_ -= 1;
    ShowNextSeqHelpers();
}

// Moves to the next step that has hints and starts it; past the last one it closes the sequence
// and records the level as taught. Without a sequence it just clears the running step.
void QVHelperRoot::ShowNextSeqHelpers() {
    canShowBulbBtn_ = false;
    wasBulbCaptionShown_ = false;
    helperTypeList_.clear();
    if (seqPtr_ == NoSeqPtr || seqMax_ == NoSeqMax) return;
    // A number the script skipped has no hints to wait for: the next one runs.
    do {
        seqPtr_ += 1;
    } while (seqPtr_ <= seqMax_ && !helperTypeDict_.contains(seqPtr_));
    if (seqPtr_ > seqMax_) {
        EndSequence();
        RecordTaught();
        return;
    }
    for (const std::unique_ptr<IQVHelperType>& h : helperTypeDict_[seqPtr_]) {
        helperTypeList_.push_back(h.get());
        // Set before the Init calls below, since ShowBulbBtn does nothing while this is false.
        if (h->HelperTypeData().Type == "BULB") canShowBulbBtn_ = true;
    }
    for (IQVHelperType* h : helperTypeList_) h->Init();
    // The first hint speaks for the whole step. A bulb's words wait until the button is tapped.
    const JSHelperTypeData& first = helperTypeList_.front()->HelperTypeData();
    if (first.Type != "BULB") ShowCaption(first.HText);
    // A hint that found no place is already complete by now, so the first Update ends its step.
    SetProcessing(true);
}

void QVHelperRoot::RecordTaught() {
    // Only ever upwards: a replayed level with a bulb must not take back later levels.
    if (currLvlNo_ > ports_.Progress->GetHelperShownLevel())
        ports_.Progress->UpdateHelperShownLevel(currLvlNo_);
}

// Frees the hints, so no pointer to one may be used afterwards. currLvlNo_ stays, because
// RecordTaught may still need it.
void QVHelperRoot::EndSequence() {
    helperTypeDict_.clear();
    helperTypeList_.clear();
}

// One complete hint is enough to end the step; the others are destroyed whatever state they are
// in.
void QVHelperRoot::Update(float dt) {
    bool anyComplete = false;
    for (IQVHelperType* h : helperTypeList_) {
        if (!h->IsComplete()) h->Step(dt);
        anyComplete = anyComplete || h->IsComplete();
    }
    if (!anyComplete) return;
    for (IQVHelperType* h : helperTypeList_)
        if (!h->IsComplete()) h->Destroy();
    SetProcessing(false);
    ReleasePool();
    if (reloading_) {
        // The restarted board builds the level's steps again from the first.
        EndSequence();
        return;
    }
    ShowNextSeqHelpers();
}

template <class Event>
void QVHelperRoot::EachHint(Event event) {
    // A copy: an event may end the step, which empties the list.
    const std::vector<IQVHelperType*> hints = helperTypeList_;
    for (IQVHelperType* h : hints) event(*h);
}

void QVHelperRoot::Show() {
    if (waitingLvlNo_ != NoLvl) {
        // The mark is cleared first, and ShowHelpers sets it again if a screen is still over the
        // board.
        ShowHelpers(std::exchange(waitingLvlNo_, NoLvl));
        return;
    }
    // Only what a screen put away comes back: hints left on show would flash.
    if (!std::exchange(hintsHidden_, false) || helperTypeList_.empty()) return;
    // An empty argument brings back the words kept in caption_, or shows nothing if there are
    // none.
    ShowCaption("");
    EachHint([](IQVHelperType& h) { h.Show(); });
}

void QVHelperRoot::Hide() {
    // Both the screen and its cover may say so; a second fade would flash the hints back.
    if (helperTypeList_.empty() || std::exchange(hintsHidden_, true)) return;
    // The box fades but keeps its words, so that the board's return brings them back.
    if (refs_.helperBoxCaption->Active())
        refs_.helperBoxCaption->Player().Play(refs_.helperBoxCaptionHide, WrapMode::None);
    EachHint([](IQVHelperType& h) { h.Hide(); });
}

// A touch on the board may reach the same hint again through OnBeginTap; that is harmless, as a
// fade already running goes on.
void QVHelperRoot::OnBeginTapAnyWhere() {
    EachHint([](IQVHelperType& h) {
        if (h.HelperTypeData().Type == "ARROWSTATICNOMASK") h.OnBeginTap(false);
    });
}

void QVHelperRoot::OnBeginTap() {
    EachHint([](IQVHelperType& h) { h.OnBeginTap(false); });
}

void QVHelperRoot::OnEndTap() {
    EachHint([](IQVHelperType& h) { h.OnEndTap(); });
}

bool QVHelperRoot::IsOverlayShown() const {
    return ports_.Overlay->IsHelperOverlayShown();
}

// The hand and the info hint act on a merge; the other kinds inherit an empty OnMerge.
void QVHelperRoot::OnMerge() {
    EachHint([](IQVHelperType& h) { h.OnMerge(); });
}

void QVHelperRoot::OnReload() {
    if (helperTypeList_.empty()) return;
    // Makes Update drop the sequence when a hint completes, where it would otherwise start the
    // next step.
    reloading_ = true;
    EachHint([this](IQVHelperType& h) {
        h.OnReload();
        // The caption is known to be open here, so the toggle closes it and clears the flag. Left
        // set, the flag would make ShowCaption bring the bulb's words back.
        if (h.HelperTypeData().Type == "BULB" && wasBulbCaptionShown_)
            ToggleBulbCaption(h.HelperTypeData().HText);
    });
}

void QVHelperRoot::Destroy() {
    // The merge that wins the level ends the level before it reaches the hints: a level won in
    // its last step has been taught. A step with a bulb is left to the bulb's purchase.
    if (!helperTypeList_.empty() && seqPtr_ == seqMax_ && !canShowBulbBtn_) RecordTaught();
    Leave();
}

// Puts everything away without recording the level as taught, which sets it apart from Destroy.
void QVHelperRoot::Leave() {
    waitingLvlNo_ = NoLvl;
    if (refs_.helperBoxCaption->Active())
        refs_.helperBoxCaption->Player().Play(refs_.helperBoxCaptionHide, WrapMode::None);
    // Empty words tell OnCaptionStopped to clear the label once the box has faded.
    caption_.clear();
    // HideBulbBtn checks canShowBulbBtn_ itself, so the flag may be cleared only after this call.
    if (canShowBulbBtn_) HideBulbBtn();
    // No look at the next step here: the sequence is over, so the dimming goes in any case.
    ports_.Overlay->ShowHelperOverlay(false);
    SetProcessing(false);
    for (IQVHelperType* h : helperTypeList_)
        if (!h->IsComplete()) h->Destroy();
    EndSequence();
    seqPtr_ = NoSeqPtr;
    seqMax_ = NoSeqMax;
    canShowBulbBtn_ = false;
    wasBulbCaptionShown_ = false;
    ReleasePool();
}

// ---- board marks and the overlay ----------------------------------------------------------

int QVHelperRoot::FlatIdx(int Row, int Col) const {
    // Rows and columns count from 1, the index from 0: with 5 columns, row 2 and column 3 give 5 +
    // 2 = 7.
    return (Row - 1) * ports_.Board->Cols() + (Col - 1);
}

// Tells whether the dimming should stay on between two steps, so that it does not go off and come
// straight back. The first hint of the next step that has hints decides: with steps 1 and 3, step
// 1 looks past 2 and judges by 3.
bool QVHelperRoot::IsNextShowOverlay() const {
    if (seqPtr_ == NoSeqPtr || seqPtr_ >= seqMax_) return false;
    for (int s = seqPtr_ + 1; s <= seqMax_; ++s) {
        const auto step = helperTypeDict_.find(s);
        if (step == helperTypeDict_.end() || step->second.empty()) continue;
        const std::string& t = step->second.front()->HelperTypeData().Type;
        return t == "HAND" || t == "ARROW";
    }
    return false;
}

void QVHelperRoot::HideOverlayUnlessNext() {
    if (!IsNextShowOverlay()) ports_.Overlay->ShowHelperOverlay(false);
}

// Row and Col are read only when both flags are set, so callers that end the dimming pass zeros. A
// touch passes false, true, which resets the tile mask; a restart passes false, false, which
// leaves it.
void QVHelperRoot::ShowMask(bool Show, bool UpdateTileMask, int Row, int Col) {
    // Board play is switched on only to show the dimming: putting hints away under a screen
    // must not wake the board behind it.
    if (Show) ports_.Play->EnablePlay(true);
    if (UpdateTileMask && Show) {
        ports_.Play->UpdateToolMask(FlatIdx(Row, Col), false);
        ports_.Overlay->ShowHelperOverlay(true);
        return;
    }
    if (UpdateTileMask) ports_.Play->UpdateToolMask(-999, true);
    if (Show) {
        ports_.Overlay->ShowHelperOverlay(true);
        return;
    }
    HideOverlayUnlessNext();
}

// Row and Col count only with UpdateTileMask. Unlike ShowMask, it passes the cell on with true as
// the second argument, and clearing Show alone leaves the tile mask as it was.
void QVHelperRoot::ShowMaskAll(bool Show, bool UpdateTileMask, int Row, int Col) {
    if (Show) ports_.Play->EnablePlay(true);
    if (UpdateTileMask) ports_.Play->UpdateToolMask(FlatIdx(Row, Col), true);
    if (Show)
        ports_.Overlay->ShowHelperOverlay(true);
    else
        HideOverlayUnlessNext();
}

// ---- placing the hints' objects ------------------------------------------------------------

Node* QVHelperRoot::GetHand(int RowS, int ColS) {
    // Null when the cell has no position or its slice mask is 0; the hint then completes itself.
    const Vec3 p = ports_.Board->GetTilePPos(RowS, ColS);
    if (!Placed(p) || ports_.Board->GetSliceMask(RowS, ColS) == 0) return nullptr;
    return &objectPool_.at("HAND").Get({p.x, p.y, 0});
}

Node* QVHelperRoot::GetArrow(int RowS, int ColS, int RowE, int ColE, int& PixelOff) {
    const Vec3 s = ports_.Board->GetTilePPos(RowS, ColS);
    const Vec3 e = ports_.Board->GetTilePPos(RowE, ColE);
    // The start needs a position and a slice mask other than 0, the end just a position, so an
    // arrow may point at an empty cell.
    if (!Placed(s) || !Placed(e) || ports_.Board->GetSliceMask(RowS, ColS) == 0) return nullptr;
    const float dx = e.x - s.x, dy = e.y - s.y;
    const float d = std::hypot(dx, dy);
    // Degrees brought into 0..360: an end straight along negative y gives -90, which becomes 270.
    float angle = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    if (angle < 0) angle += 360;

    Node& arrow = objectPool_.at("ARROW").Get({s.x, s.y, 0});
    Node& line = arrow.Require("Root/Line");
    // The line must have its rest length when it is measured; QVHelperArrow::Destroy sees to that.
    const float w = scene_.ScreenRect(line).w;
    // With the tiles 300 apart and a measured width of 20 this gives 300 * 10 / 20 = 150, so the
    // line becomes 130 long and the head sits at 150. A width of 0 gives 0 and avoids the
    // division.
    PixelOff = w > 0 ? static_cast<int>(std::lround(d * 10 / w)) : 0;
    line.SetSize({static_cast<float>(PixelOff) - w, line.rect->sizeDelta.y});
    arrow.Require("Root/Head").rect.Edit().anchoredPosition = {static_cast<float>(PixelOff), 0};
    arrow.Require("Root").SetLocalEuler({0, 0, angle});
    return &arrow;
}

Node* QVHelperRoot::GetArrowStatic(int RowS, int ColS, bool Offset) {
    Vec3 p = ports_.Board->GetTilePPos(RowS, ColS);
    if (!Placed(p)) return nullptr;
    if (Offset) {
        // The two factors form a unit vector at 60 degrees to the x axis, so the arrow stands 0.4
        // of a tile edge from the centre: with an edge of 100 it moves by 20 in x and about -34.6
        // in y.
        const float len = 0.4f * ports_.Board->PTileEdge();
        p.x += 0.4999999f * len;
        p.y -= 0.86602545f * len;
    }
    return &objectPool_.at("ARROWSTATIC").Get({p.x, p.y, 0});
}

// Callers destroy the unfinished hints first, so that those objects go back with their scales and
// positions reset.
void QVHelperRoot::ReleasePool() {
    for (auto& [name, pool] : objectPool_) pool.ReleaseAll(false);
}

// ---- caption and bulb ----------------------------------------------------------------------

void QVHelperRoot::ShowCaption(std::string_view Caption) {
    // Hiding the bulb button under a screen empties caption_ but leaves the flag set; the words
    // are fetched again from the hint, so an open bulb caption returns with the board.
    if (wasBulbCaptionShown_ && !helperTypeList_.empty())
        caption_ = helperTypeList_.front()->HelperTypeData().HText;
    if (caption_.empty() && Caption.empty()) return;
    Node& box = *refs_.helperBoxCaption;
    // Transparent and at its starting scale before it is switched on, so that the box does not
    // appear at full size for a moment.
    box.SetAlpha(0);
    box.SetLocalScale({TutorialArt::CaptionShowFrom, TutorialArt::CaptionShowFrom, 1});
    box.SetActive(true);
    if (!Caption.empty()) caption_ = Caption;
    SetCaptionText(box, caption_);
    box.Player().Play(refs_.helperBoxCaptionShow, WrapMode::None);
}

void QVHelperRoot::HideCaption() {
    caption_.clear();
    if (refs_.helperBoxCaption->Active())
        refs_.helperBoxCaption->Player().Play(refs_.helperBoxCaptionHide, WrapMode::None);
}

// The flag changes before the box does, because ShowCaption reads it.
void QVHelperRoot::ToggleBulbCaption(std::string_view Caption) {
    if (wasBulbCaptionShown_) {
        wasBulbCaptionShown_ = false;
        HideCaption();
        return;
    }
    wasBulbCaptionShown_ = true;
    ShowCaption(Caption);
}

void QVHelperRoot::ShowBulbBtn() {
    if (!canShowBulbBtn_) return;
    refs_.helperBulb->SetActive(true);
    refs_.helperBulb->Player().Play(refs_.helperBulbShow, WrapMode::None);
}

// The bulb's caption goes with its button. wasBulbCaptionShown_ is left alone, which lets
// ShowCaption restore the words later; OnBulbStopped switches the button off when the clip ends.
void QVHelperRoot::HideBulbBtn() {
    if (!canShowBulbBtn_) return;
    refs_.helperBulb->Player().Play(refs_.helperBulbHide, WrapMode::None);
    HideCaption();
}

void QVHelperRoot::VibrateBulbBtn() {
    refs_.helperBulb->Player().Play(refs_.helperBulbVibrate, WrapMode::None);
}

// A locked bulb starts invisible, at scale 0 and not pressable, and QVHelperBulb zooms it in
// later. An unlocked one is ready at once, without its price.
void QVHelperRoot::UpdateBulbBtnState(bool Locked) {
    Node& bulb = *refs_.helperBulb;
    bulb.SetAlpha(Locked ? 0.0f : 1.0f);
    bulb.opacity.Edit().interactable = !Locked;
    const float s = Locked ? 0.0f : 1.0f;
    bulb.SetLocalScale({s, s, 1});
    bulb.Require("BtnBulb/BGLocked/IconCoin").SetActive(Locked);
    bulb.Require("BtnBulb/BGLocked/CoinsText").SetActive(Locked);
    bulb.Require("BtnBulb/BGLocked").SetActive(Locked);
    bulb.Require("BtnBulb/IconBulb").rect.Edit().anchoredPosition = {0, Locked ? 10.0f : 0.0f};
}

void QVHelperRoot::OnBulbBtnClick() {
    if (helperTypeList_.empty()) return;
    IQVHelperType& first = *helperTypeList_.front();
    // The tap counts even if the purchase fails below, so the shaking stops either way.
    first.OnBeginTap(true);
    if (helperBulbBtnLocked_) {
        if (!ports_.Progress->CanBulb()) {
            ports_.OutOfCoins->Show();
            return;
        }
        ports_.Progress->DeductCoinsBulb();
        // From here on a click just opens or closes the caption and costs nothing.
        helperBulbBtnLocked_ = false;
        UpdateBulbBtnState(false);
        // Recording the level makes it count as unlocked in ShowHelpers, so a bought bulb stays
        // free when the level is played again.
        RecordTaught();
    }
    ToggleBulbCaption(first.HelperTypeData().HText);
}

}  // namespace qv
