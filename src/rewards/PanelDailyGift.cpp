/*
 * Runs one showing of the gift card from the due check to the recorded claim. Show sets the card
 * up and plays its timeline; when that stops, the layout is measured and the boxes accept taps. A
 * tap goes through OnClick to OpenBox, which fixes the coins and starts the box's animation; Claim
 * then hands over to the box, whose callback OnClaimed records, credits and hides. Initialize has
 * to run first, and selected_, claiming_ and hiding_ keep these steps from running twice.
 */
#include "rewards/PanelDailyGift.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "rewards/GiftRules.h"
#include "rewards/WorldCentre.h"

namespace qv {

namespace {

// Shares its order with BoxTags and boxes_: index 0 is the level box, and the loops that start at
// 1 cover the four daily boxes.
constexpr std::array<const char*, 5> BoxPaths = {
    "ContentRoot/Box/GiftBox", "ContentRoot/Box/GiftBoxTL", "ContentRoot/Box/GiftBoxTR",
    "ContentRoot/Box/GiftBoxBR", "ContentRoot/Box/GiftBoxBL"};
constexpr std::array<const char*, 5> BoxTags = {"GIFTBOX", "GIFTBOX1", "GIFTBOX2", "GIFTBOX3",
                                                "GIFTBOX4"};
// The order must match the Slot enum, which indexes slots_ and slotCentre_.
constexpr std::array<const char*, 4> SlotPaths = {
    "ContentRoot/Box/GiftToolReveal", "ContentRoot/Box/GiftToolRotate",
    "ContentRoot/Box/GiftToolPaint", "ContentRoot/Box/GiftCoin"};
constexpr std::size_t Single = 0, BottomRight = 3;
constexpr float ItemRestScale = 0.25f;
constexpr int DrawLo = 1, DrawHi = 9;

// The look after `n` among the four: 1, 2, 3, 4, then 1 again.
int NextLook(int n) {
    return n + 1 >= 5 ? n - 3 : n + 1;
}

void SetInteractable(Node& n, bool on) {
    if (n.opacity) n.opacity.Edit().interactable = on;
}

}  // namespace

// The curves are read from art_, as the parameter has been moved from by then. This relies on art_
// being declared before curves_ in the class.
PanelDailyGift::PanelDailyGift(Scene& scene, FrameLoop& loop, GameState& state,
                               const DeviceServices& device, Random& random, GiftArtRefs art,
                               Node& toolCoin)
    : scene_(scene),
      loop_(loop),
      state_(state),
      device_(device),
      random_(random),
      art_(std::move(art)),
      curves_{art_.hideCurve,  art_.positionCurve, art_.openCurve,   art_.moveXCurve,
              art_.moveYCurve, art_.zoomIn,        art_.btnClaimShow},
      toolCoin_(toolCoin) {}

// The boxes leave the frame loop before their owners free them, and the timeline callback, which
// captures this, is dropped with them.
PanelDailyGift::~PanelDailyGift() {
    for (auto& box : boxes_)
        if (box) loop_.Remove(*box);
    if (panel_ && stoppedId_) panel_->Player().Unsubscribe(stoppedId_);
}

// Can be run again: each old box leaves the loop before it is replaced, and the old subscription
// ends before the new one starts, so a stopped timeline is not handled twice.
void PanelDailyGift::Initialize(GiftPanelPorts ports) {
    ports_ = std::move(ports);
    panel_ = art_.panel;
    caption_ = &panel_->Require("ContentRoot/Box/TextCaption");
    claimBtn_ = &panel_->Require("ContentRoot/Box/BtnClaim");
    hint_ = &panel_->Require("ContentRoot/Box/TextHint");
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i]) loop_.Remove(*boxes_[i]);
        boxes_[i] = std::make_unique<GiftBoxHelper>(panel_->Require(BoxPaths[i]), curves_);
        boxes_[i]->onClaimed = [this] { OnClaimed(); };
        loop_.Add(*boxes_[i]);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = &panel_->Require(SlotPaths[i]);
    if (stoppedId_) panel_->Player().Unsubscribe(stoppedId_);
    stoppedId_ = panel_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
}

bool PanelDailyGift::ShowIfDue() {
    if (!panel_) return false;
    if (IsShowing()) return true;  // a rebuild under the panel: it is still the one open
    const GiftDue due = WhatGiftIsDue(state_.Data(), device_.LocalNow());
    if (!due.Any()) return false;
    Show(due.daily, due.Level(), due.levelCoins);
    return true;
}

// Starts a fresh showing, dropping the last one's selection and drawn items. With both gifts due,
// the daily caption and the four daily boxes are used, and the level's coins are added to the
// chosen box.
void PanelDailyGift::Show(bool IsDailyGift, bool IsLevelGift, int LvlGiftCoins) {
    if (!panel_) return;
    isDailyGift_ = IsDailyGift;
    isLevelGift_ = IsLevelGift;
    lvlGiftCoins_ = LvlGiftCoins;
    selected_ = nullptr;
    giftItems_.clear();
    claiming_ = hiding_ = false;
    caption_->label.Edit().text =
        std::string(IsDailyGift || !IsLevelGift ? CaptionDaily : CaptionLevel);

    hint_->SetActive(true);
    if (ports_.BoardTouch) ports_.BoardTouch(false);
    // Nothing in this class raises the alpha again; that is left to the show timeline, so the card
    // is not seen at full strength before it starts.
    panel_->SetAlpha(0);
    panel_->SetActive(true);
    panel_->Player().Play(art_.panelDailyGiftShow, WrapMode::None);
    // A showing closed mid-opening may have left a box moving; this one starts from rest.
    for (auto& b : boxes_) b->Stop();
    // On the first showing there are no measured places yet, and a reset would write zeros over
    // the design's positions. OnStopped measures first and resets then.
    if (IsLayoutCaptured()) ResetObjects();

    Node& single = boxes_[Single]->Box();
    single.SetActive(IsLevelGift && !IsDailyGift);
    SetInteractable(single, IsLevelGift);
    for (std::size_t i = 1; i < boxes_.size(); ++i) {
        boxes_[i]->Box().SetActive(IsDailyGift);
        SetInteractable(boxes_[i]->Box(), IsDailyGift);
    }

    // With ThemeIdx 2 the single box gets look 3 and the daily boxes 3, 4, 1, 2, so the four
    // differ.
    int look = state_.Data().ThemeIdx + 1;
    boxes_[Single]->Initialize(look);
    for (std::size_t i = 1; i < boxes_.size(); ++i, look = NextLook(look))
        boxes_[i]->Initialize(look);
}

// The end of the show timeline is the moment the card is at rest, so the measuring waits for it.
// The openers go on only once the card is inactive.
void PanelDailyGift::OnStopped(const std::string& timelineName) {
    const std::string name = UpperCase(timelineName);
    if (name == "PANELDAILYGIFTSHOW") {
        if (!IsLayoutCurrent()) CaptureLayout();
        ResetObjects();
    } else if (name == "PANELDAILYGIFTHIDE") {
        panel_->SetActive(false);
        if (ports_.OpenersDone) ports_.OpenersDone();
    }
}

Vec3 PanelDailyGift::CentreOf(const Node& n) const {
    return WorldCentre(scene_, n);
}

bool PanelDailyGift::IsLayoutCurrent() const {
    return IsLayoutCaptured() && layoutScreenW_ == scene_.ScreenWidth() &&
           layoutScreenH_ == scene_.ScreenHeight();
}

// Boxes and slots are put back at their first anchored positions before their centres are taken,
// so a box moved by an earlier opening is not measured where it ended up. `first` has to be read
// before finalBoxPos_ is set, because that value is what marks the layout as captured.
void PanelDailyGift::CaptureLayout() {
    layoutScreenW_ = scene_.ScreenWidth();
    layoutScreenH_ = scene_.ScreenHeight();
    // The places of the design are kept from the first measure; a later one starts from them.
    const bool first = !IsLayoutCaptured();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        Node& box = boxes_[i]->Box();
        if (first) boxAnchored_[i] = box.rect->anchoredPosition;
        box.rect.Edit().anchoredPosition = boxAnchored_[i];
        boxCentre_[i] = CentreOf(box);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (first) slotAnchored_[i] = slots_[i]->rect->anchoredPosition;
        slots_[i]->rect.Edit().anchoredPosition = slotAnchored_[i];
        slotCentre_[i] = CentreOf(*slots_[i]);
    }
    // The opened box rests in the single box's column at the height of the bottom right box. Items
    // gather midway between Reveal and Rotate across, and midway between Paint and Reveal in
    // height: x of -1 and 1 gives 0.
    finalBoxPos_ = {boxCentre_[Single].x, boxCentre_[BottomRight].y, 0};
    itemGatherPos_ = {(slotCentre_[Reveal].x + slotCentre_[Rotate].x) * 0.5f,
                      (slotCentre_[Paint].y + slotCentre_[Reveal].y) * 0.5f, 0};
}

void PanelDailyGift::RemeasureIfResized() {
    if (!IsLayoutCaptured() || IsLayoutCurrent()) return;
    CaptureLayout();
    ResetObjects();
}

// Needs a captured layout. The anchored position covers only x and y, so z is cleared separately.
// The slots wait hidden at quarter size where the opened box will stand.
void PanelDailyGift::ResetObjects() {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        Node& box = boxes_[i]->Box();
        box.rect.Edit().anchoredPosition = boxAnchored_[i];
        box.SetLocalPosition({box.LocalPosition().x, box.LocalPosition().y, 0});
        box.SetLocalScale({1, 1, 1});
        box.SetAlpha(1);
        Node& cover = boxes_[i]->Cover();
        cover.SetAlpha(1);
        cover.SetLocalTurn(0);
    }
    for (Node* slot : slots_) {
        slot->SetLocalScale({ItemRestScale, ItemRestScale, 1});
        slot->SetWorldPosition(finalBoxPos_);
        slot->SetActive(false);
    }
    claimBtn_->SetAlpha(0);
    SetInteractable(*claimBtn_, false);
}

// Compares exactly, so the tag must already be in upper case, as OnClick passes it.
GiftBoxHelper* PanelDailyGift::BoxOf(std::string_view tag) {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (tag == BoxTags[i]) return boxes_[i].get();
    return nullptr;
}

// The claim button is handled before the timeline check, and Claim does its own guarding; box taps
// must pass all the checks below.
void PanelDailyGift::OnClick(std::string_view tag) {
    if (!IsShowing() || hiding_) return;
    const std::string name = UpperCase(tag);
    if (name == "BTNDAILYGIFTCLAIM") {
        Claim();
        return;
    }
    GiftBoxHelper* box = BoxOf(name);
    // The boxes wait for the panel to have come in: their places are measured then.
    if (!box || panel_->Player().IsPlaying()) return;
    // Only a box on show and still closed may open, and only one per showing.
    const Node& n = box->Box();
    if (selected_ || !n.Active() || !(n.opacity && n.opacity->interactable)) return;
    for (auto& b : boxes_) SetInteractable(b->Box(), false);
    OpenBox(*box);
}

// Measuring again comes first, since it resets every box and since the item list and the animation
// both take their positions from the result.
void PanelDailyGift::OpenBox(GiftBoxHelper& box) {
    RemeasureIfResized();
    selected_ = &box;
    hint_->SetActive(false);  // the claim button comes in its place
    // The draw is made once per showing, so the number written on the slot is the amount credited
    // later.
    if (giftItems_.empty()) giftItems_ = GetGiftItemList();
    for (GiftItemInfo& item : giftItems_)
        item.Slot->Require("Background/Text").label.Edit().text = std::to_string(item.ItemQty);
    box.Animate({{std::string(GiftBoxHelper::PositionBox), 0, defaultDuration},
                 {std::string(GiftBoxHelper::OpenBox), 0, 1.1f},
                 {std::string(GiftBoxHelper::ShowClaimBtn), 0, defaultDuration}},
                finalBoxPos_, CentreOf(box.Box()), giftItems_);
    if (isDailyGift_) {
        for (std::size_t i = 1; i < boxes_.size(); ++i)
            if (boxes_[i].get() != &box)
                boxes_[i]->Animate({{std::string(GiftBoxHelper::HideBox), 0, defaultDuration}}, {},
                                   {}, {});
    }
    ports_.Sound->PlaySound(EnumSoundEnum::DailyGift);
}

// Both gifts end up in a single coin item. The upper bound is passed as DrawHi + 1 so that 9 can
// be drawn, which puts the daily part between 25 and 225 coins. The end position is measured now,
// as the counter is not part of the captured layout.
std::vector<GiftItemInfo> PanelDailyGift::GetGiftItemList() {
    const GiftDue due{isDailyGift_, isLevelGift_ ? lvlGiftCoins_ : 0};
    const int draw = isDailyGift_ ? random_.Range(DrawLo, DrawHi + 1) : 0;
    GiftItemInfo coin;
    coin.ItemType = "COIN";
    coin.ItemQty = GiftCoins(due, draw);
    coin.ItemStartPos = finalBoxPos_;
    coin.ItemMidPos = itemGatherPos_;
    coin.ItemEndPos = CentreOf(toolCoin_);
    coin.Slot = slots_[Coin];
    return {coin};
}

// Ignored until a box is chosen, and ignored again while a claim runs, so repeated presses cannot
// start a second one.
void PanelDailyGift::Claim() {
    if (!selected_ || claiming_) return;
    claiming_ = true;
    ports_.Sound->PlaySound(EnumSoundEnum::GiftClaim);
    SetInteractable(*claimBtn_, false);
    // An early claim: the opening (and the other boxes' fading) ends now, then the claim runs.
    for (auto& b : boxes_) b->FinishAtOnce();
    selected_->AnimateClaim();
}

// Called by the chosen box. Quantities are summed by Slot index, and an item of an unknown type is
// left out of the sums.
void PanelDailyGift::OnClaimed() {
    int qty[4] = {0, 0, 0, 0};
    for (const GiftItemInfo& item : selected_->Items()) {
        item.Slot->SetLocalScale({0, 0, 1});
        const std::string kind = UpperCase(item.ItemType);
        const int k = kind == "REVEAL"   ? Reveal
                      : kind == "ROTATE" ? Rotate
                      : kind == "PAINT"  ? Paint
                      : kind == "COIN"   ? Coin
                                         : -1;
        if (k >= 0) qty[k] += item.ItemQty;
    }
    // The claim goes into the record before the gift-items animation credits and saves it, so
    // the one write holds both: a program stopped between them cannot keep one without the other.
    state_.MarkGiftClaim(isDailyGift_, device_.LocalNow(), isLevelGift_);
    if (ports_.GiftItems) ports_.GiftItems(qty[Reveal], qty[Rotate], qty[Paint], qty[Coin]);
    // Must be cleared before Hide, which refuses to run while a claim is under way; otherwise the
    // card would stay open.
    claiming_ = false;
    Hide();
}

// Also updates the claim state for a showing closed without opening a box. The board gets its
// touches back at once, while the card stays active until the hide timeline stops; hiding_ blocks
// clicks on it until then.
void PanelDailyGift::Hide() {
    if (!IsShowing() || hiding_ || claiming_) return;
    hiding_ = true;
    state_.UpdateGiftClaimState(isDailyGift_, device_.LocalNow(), isLevelGift_);
    if (ports_.BoardTouch) ports_.BoardTouch(true);
    panel_->Player().Play(art_.panelDailyGiftHide, WrapMode::None);
}

}  // namespace qv
