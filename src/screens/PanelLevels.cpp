/*
 * Shows a long list of packs through a ring of reused groups: pack p belongs in slot (p - 1) %
 * LevelGrpBufferCnt, and a live group carries its pack number at the end of its node's name.
 * Initialize builds and measures the groups; after that, each scroll position becomes a top pack,
 * and SetVisibleTop parks the packs that left and fills those that came in. Show and Hide run in
 * halves with the overlay, and Update follows the scroll and passes touches to the active groups.
 */
#include "screens/PanelLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "engine/scene/ScrollView.h"
#include "levels/LevelHelper.h"
#include "shell/ThemeHelper.h"

namespace qv {

namespace {
using LH = LevelHelper;
constexpr const char* StripNames[3] = {"StripA", "StripB", "StripC"};

int PackOf(int level) {
    int pack = 0, pos = 0;
    LH::SetPackNLevelNo(level, pack, pos);
    return pack;
}
}  // namespace

PanelLevels::PanelLevels(Engine& engine, const GameState& state, const ThemeHelper& themes,
                         LevelsRefs refs, ScreenPorts ports, LevelGroupPorts groupPorts)
    : engine_(engine),
      state_(state),
      themes_(themes),
      refs_(std::move(refs)),
      ports_(std::move(ports)),
      groupPorts_(std::move(groupPorts)) {}

PanelLevels::~PanelLevels() {
    if (panelLevels_ && panelLevels_->player) panelLevels_->player->Unsubscribe(stoppedSub_);
}

void PanelLevels::Initialize(float LvlGrpScale) {
    // A filled pool marks the screen as built; a second run would add another set of nodes and a
    // second subscription.
    if (Initialized()) return;
    const float s = LvlGrpScale;
    LvlGrpScale_ = s;
    panelLevels_ = refs_.panelLevels;
    levelsRoot_ = &panelLevels_->Require("LevelsScroll/LevelsRoot");
    scrollRect_ = &panelLevels_->Require("LevelsScroll");
    stoppedSub_ = panelLevels_->Player().OnStopped(
        [this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
    MaxPackNo_ = PackOf(MaxLevels);

    const int n = themes_.GetThemeCount();
    for (int i = 1; i <= LevelGrpBufferCnt; ++i) {
        // Odd groups are left ones. The pool size is even, so sides keep alternating when slots
        // are reused: pack 21 returns to slot 0 and is left, like pack 1.
        const bool left = i % 2 == 1;
        std::unique_ptr<Node> made = left ? refs_.leftTemplate() : refs_.rightTemplate();
        made->rect.Edit().anchoredPosition = {0, yHide_};
        made->SetLocalScale({s, s, s});
        // Theme numbers run from 1 to n and wrap: with four themes, group 4 takes theme 4 and
        // group 5 theme 1. The count divides here, so it must not be zero.
        const Color c = themes_.GetTheme(i % n == 0 ? n : i % n).BGBaseColor;
        made->Require("Tab").SetColor(Scaled(c, 0.5f));
        made->Require("Tab/TabTop").SetColor(c);
        for (const char* strip : StripNames)
            ColorizeStrip(made->Require(std::string("Buttons/") + strip), c);
        made->SetActive(false);
        // The underscore separates the fixed name from the pack number: "LevelGroup3_" is parked,
        // "LevelGroup3_23" shows pack 23. PackOfSlot and SyncLevelGroup rely on it.
        made->SetName("LevelGroup" + std::to_string(i) + "_");
        Node& node = levelsRoot_->AddChild(std::move(made));
        const LevelGroupTimelines tl{left ? refs_.lvlGrpLeftShow : refs_.lvlGrpRightShow,
                                     left ? refs_.lvlGrpLeftHide : refs_.lvlGrpRightHide,
                                     refs_.lvlGrpLocked};
        auto group = std::make_unique<LevelGroup>(engine_.scene, node, shared_, tl, groupPorts_);
        group->Initialize(engine_.scene.Root());
        pool_.push_back(std::move(group));
    }

    const Rect r = pool_.front()->GetNode().LocalRect();
    grpW_ = r.w * s;
    grpH_ = r.h * s;
    grpYMargin_ = 100 * s;
    grpYGap_ = 10 * s;

    VPHeight_ = scrollRect_->LocalRect().h;
    // One more than fills the view, as the list can stand between two groups: a view of 1000 and a
    // pitch of 300 give 4 + 1 = 5. The result must not pass LevelGrpBufferCnt, or two visible
    // packs would want the same slot.
    LevelGrpDspCnt_ = static_cast<int>(std::ceil(VPHeight_ / (grpH_ + grpYGap_))) + 1;
    TotalHeight_ = 2 * grpYMargin_ + (grpH_ + grpYGap_) * static_cast<float>(MaxPackNo_);
    ScrollHeight_ = TotalHeight_ - VPHeight_;
    levelsRoot_->rect.Edit().sizeDelta.y = TotalHeight_;
    InitializeEx();
}

void PanelLevels::InitializeEx() {
    LH::SetPackNLevelNo(state_.Data().CurrLevel, CurrPackNo_, CurrPackLvlNo_);
    MakePackVisible(CurrPackNo_);
}

void PanelLevels::ColorizeStrip(Node& strip, Color c) {
    for (int k = 1; k <= 5; ++k) {
        Node& b = strip.Require("Btn" + std::to_string(k));
        b.SetColor(Scaled(c, 0.4f));
        b.Require("BtnTop").SetColor(c);
    }
}

int PanelLevels::TopOf(float y) const {
    // With a pitch of 300, y 950 gives pack 3, and y below 300 gives 0, which the clamp lifts to
    // pack 1.
    const int top = static_cast<int>(std::floor(y / (grpH_ + grpYGap_)));
    return std::clamp(top, 1, MaxPackNo_);
}

void PanelLevels::MakePackVisible(int p) {
    if (!Initialized()) return;
    // The middle of pack p less half the view. With groups of 290, a gap of 10, a margin of 100
    // and a view of 1000, pack 5 has its middle at 1445 and y is 945; pack 1 would give -255 and
    // is clamped to 0. The inner max keeps the upper bound valid when the list is shorter than the
    // view.
    const float y =
        std::clamp(grpH_ * 0.5f + grpYMargin_ + (grpH_ + grpYGap_) * (p - 1) - VPHeight_ * 0.5f,
                   0.0f, std::max(ScrollHeight_, 0.0f));
    if (scrollRect_->scroll) {
        scrollRect_->scroll->StopMovement();
        // The view counts from 1 at the top down to 0: y 750 of 3000 becomes 0.75.
        scrollRect_->scroll->SetNormalizedPosition(ScrollHeight_ > 0 ? 1 - y / ScrollHeight_ : 1);
    }
    SetVisibleTop(TopOf(y));
}

float PanelLevels::ScrollPosition() const {
    return scrollRect_ && scrollRect_->scroll ? scrollRect_->scroll->NormalizedPosition() : 1;
}

void PanelLevels::ScrollBy(float canvasUnits) {
    if (!open_ || !scrollRect_ || !scrollRect_->scroll || ScrollHeight_ <= 0) return;
    ScrollView& view = *scrollRect_->scroll;
    view.SetNormalizedPosition(view.NormalizedPosition() - canvasUnits / ScrollHeight_);
    // The position is read back from the view, so the groups follow what it settled on.
    SetVisibleTop(TopOf((1 - view.NormalizedPosition()) * ScrollHeight_));
}

void PanelLevels::SetVisibleTop(int t) {
    for (auto& g : pool_) g->ClearAnimating();
    const int e = std::min(MaxPackNo_, t + LevelGrpDspCnt_ - 1);
    const int q = PackOf(state_.Data().OpenLevel);
    if (t == LastPackNoTop_) return;
    const auto slot = [](int p) { return (p - 1) % LevelGrpBufferCnt; };
    if (t < LastPackNoTop_) {
        for (int p = e + 1; p <= LastPackE_; ++p) SyncLevelGroup(p, slot(p), false, q);
    } else {
        // LastPackS_ is 0 before the first call; without the max that call would ask for pack 0
        // and slot -1.
        for (int p = std::max(LastPackS_, 1); p <= t - 1; ++p) SyncLevelGroup(p, slot(p), false, q);
    }
    // Showing comes after parking because a long jump can reuse a slot: packs 3 and 23 share slot
    // 2, and parking 3 last would hide 23. In a short move from packs 3-7 to 5-9, packs 3 and 4
    // are parked, 8 and 9 filled, and 5 to 7 left as they are.
    for (int p = t; p <= e; ++p) SyncLevelGroup(p, slot(p), true, q);
    LastPackNoTop_ = t;
    LastPackS_ = t;
    LastPackE_ = e;
}

int PanelLevels::PackOfSlot(int slot) const {
    const std::string& name = GroupNode(slot).Name();
    const std::size_t cut = name.find('_');
    if (cut == std::string::npos || cut + 1 >= name.size()) return 0;
    try {
        return std::stoi(name.substr(cut + 1));
    } catch (const std::exception&) {
        return 0;  // a suffix that does not parse shows no pack
    }
}

Node* PanelLevels::GroupOfPack(int p) const {
    if (!Initialized() || p < 1) return nullptr;
    const int slot = (p - 1) % LevelGrpBufferCnt;
    return PackOfSlot(slot) == p ? &GroupNode(slot) : nullptr;
}

void PanelLevels::SyncLevelGroup(int p, int slot, bool show, int q) {
    LevelGroup& group = Group(slot);
    Node& node = group.GetNode();
    const std::string base = node.Name().substr(0, node.Name().find('_') + 1);
    if (!show) {
        // Closed while parking, so the group comes back with its strips shut when it takes another
        // pack.
        group.CollapseStrip();
        node.rect.Edit().anchoredPosition = {0, yHide_};
        node.SetActive(false);
        node.SetName(base);
        return;
    }
    // A group already showing this pack keeps its contents, so scrolling does not refill it; a
    // change of level gets there through SetCurrLevel.
    if (PackOfSlot(slot) == p) return;
    node.SetName(base + std::to_string(p));
    node.SetActive(true);
    Place(node, p);
    node.Require("Tab/TabTop/TextLevel").label.Edit().text =
        "LEVELS\r\n" + std::to_string(LH::GetPackStart(p)) + "+";
    // Locked only when past both packs: with current pack 4 and opened pack 6, pack 6 is open and
    // pack 7 locked.
    const bool locked = CurrPackNo_ < p && q < p;
    node.Require("Tab/TabTop/Icons/Arrow").SetActive(!locked);
    node.Require("Tab/TabTop/Icons/Lock").SetActive(locked);
    if (locked) return;  // the strips keep what they showed
    FillStrips(node, p);
}

void PanelLevels::Place(Node& group, int p) {
    group.rect.Edit().anchoredPosition = {0, -(grpYMargin_ + (grpH_ + grpYGap_) * (p - 1))};
}

void PanelLevels::FillStrips(Node& group, int p) {
    Node& a = group.Require("Buttons/StripA");
    Node& b = group.Require("Buttons/StripB");
    Node& c = group.Require("Buttons/StripC");
    const int count = LH::GetLevelsCnt(p);
    if (count <= 5) {
        a.SetActive(false);
        SyncLevelStrip(b, p, 1, 5);
        c.SetActive(false);
    } else if (count <= 10) {
        SyncLevelStrip(a, p, 1, 5);
        b.SetActive(false);
        SyncLevelStrip(c, p, 6, 10);
    } else {
        SyncLevelStrip(a, p, 1, 5);
        SyncLevelStrip(b, p, 6, 10);
        SyncLevelStrip(c, p, 11, 15);
    }
}

void PanelLevels::SyncLevelStrip(Node& strip, int p, int from, int to) {
    strip.SetActive(true);
    int n = LH::GetPackStart(p) + from - 1;
    const int open = state_.Data().OpenLevel;
    const bool before = p < CurrPackNo_;
    for (int k = 1; k <= (before ? 5 : to - from + 1); ++k, ++n) {
        Node& top = strip.Require("Btn" + std::to_string(k) + "/BtnTop");
        // Earlier packs show all their faces; from the current pack on, only levels up to
        // OpenLevel do. With OpenLevel 23 and a pack starting at 21, three faces show, and
        // LevelGroup ignores a press on the hidden ones.
        top.SetActive(before || open >= n);
        // LevelGroup::Ended parses this text to learn which level to load, so it has to stay a
        // bare number.
        top.Require("TextLevel").label.Edit().text = std::to_string(n);
    }
}

void PanelLevels::SetCurrLevel(int CurrLevel) {
    LH::SetPackNLevelNo(CurrLevel, CurrPackNo_, CurrPackLvlNo_);
    if (!Initialized()) return;
    Node& node = GroupNode((CurrPackNo_ - 1) % LevelGrpBufferCnt);
    node.Require("Tab/TabTop/Icons/Arrow").SetActive(true);
    node.Require("Tab/TabTop/Icons/Lock").SetActive(false);
    FillStrips(node, CurrPackNo_);
}

void PanelLevels::Show() {
    if (!Initialized() || open_) return;  // the pool is built on the HUD's first idle frame
    open_ = true;
    closing_ = false;
    // The list reopens with its groups closed; OnStopped opens the current pack's once the show
    // timeline has ended.
    for (auto& g : pool_) g->CollapseStrip();
    for (auto& g : pool_) g->ClearAnimating();
    Call(ports_.HideHelpers);
    MakePackVisible(CurrPackNo_);
    Call(ports_.HideOthers);
    ports_.Overlay->ShowGameOverlayHUD(PanelName, true, *this);
}

void PanelLevels::ShowEx() {
    panelLevels_->SetAlpha(1);
    panelLevels_->SetActive(true);
    Call(ports_.ShowBack);
    panelLevels_->Player().Play(refs_.panelLevelsShow, WrapMode::None);
    SetProcessing(true);
}

void PanelLevels::Hide(bool LoadLevel) {
    if (!open_ || closing_) return;
    closing_ = true;
    LoadLevel_ = LoadLevel;
    // Any group would do here, since the call acts on the shared open group and not on the one it
    // is made through.
    if (!pool_.empty()) pool_.front()->CollapseActiveStrip();
    panelLevels_->Player().Play(refs_.panelLevelsHide, WrapMode::None);
    Call(ports_.HideBack);
}

void PanelLevels::HideEx() {
    Call(ports_.ShowOthers);
    Call(ports_.EnablePlay, true);
    if (LoadLevel_) {
        ports_.Themes->SwitchLevelTheme(ports_.Themes->GetThemeIndex(state_.Data().CurrLevel),
                                        true);
    } else if (!state_.IsCurrLvlPastEnd()) {
        Call(ports_.HideGameOverlay);
    }
    SetProcessing(false);
    open_ = false;
    closing_ = false;
}

void PanelLevels::OnStopped(const std::string& name) {
    const std::string n = UpperCase(name);
    if (n == "PANELLEVELSSHOW") {
        // If Hide came during the show timeline, its stop must not open a group on a list that is
        // going away.
        if (!closing_) Group((CurrPackNo_ - 1) % LevelGrpBufferCnt).ExpandStrip();
    } else if (n == "PANELLEVELSHIDE") {
        panelLevels_->SetActive(false);
        ports_.Overlay->HideGameOverlayHUD(PanelName, *this);
    }
}

void PanelLevels::Update(float) {
    if (!panelLevels_->ActiveInHierarchy()) return;
    const ScrollView* view = scrollRect_->scroll.get();
    if (view && view->Velocity() != 0)
        SetVisibleTop(TopOf((1 - view->NormalizedPosition()) * ScrollHeight_));
    // The list may still glide while it closes, but no level can be picked any more.
    if (closing_) return;
    const std::vector<Touch>& touches = engine_.Touches();
    for (auto& g : pool_)
        if (g->GetNode().Active()) g->Update(touches);
}

}  // namespace qv
