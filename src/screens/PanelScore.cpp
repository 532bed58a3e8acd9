/*
 * Plays the screen after a level as a chain in which a stopped timeline starts the next step.
 * OnStopped leads from PrepareCount to the score count, then the bar and, when a pack is finished,
 * the coin flight; Update drives these three by the name in action_ and the clock in playTime_,
 * and their End methods start the next timeline. A replay skips the chain and shows its total at
 * once. Coins are credited in Show, before the animation that displays them. The game state and
 * board builder must be attached before Initialize.
 */
#include "screens/PanelScore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "engine/scene/HorizontalLayout.h"
#include "levels/LevelHelper.h"

namespace qv {

namespace {

constexpr const char* ScoreGroupPath = "PanelRoot/ScoreGroup";
constexpr const char* HexRootAnimPath = "PanelRoot/ScoreGroup/HexRootAnim";
constexpr const char* HexRootPath = "PanelRoot/ScoreGroup/HexRootAnim/HexRoot";
constexpr const char* TextRootPath = "PanelRoot/ScoreGroup/TextRoot";
constexpr const char* ProgressRootPath = "PanelRoot/ProgressRoot";
constexpr const char* GiftBoxRootPath = "PanelRoot/ProgressRoot/GiftBoxRoot";
constexpr const char* BtnPath = "PanelRoot/BtnPlayNextLevel";

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// The shortest text that reads back as the same float: a whole number has no decimals.
std::string ShortestText(float v) {
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    // to_chars writes no terminating zero, so the text has to be cut at the returned end.
    return std::string(buf.data(), res.ptr);
}

// Counters on screen show the nearest integer, halves to even.
std::string CounterText(float v) {
    // Under the default rounding mode 2.5 shows as 2 and 3.5 as 4.
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(v))));
}

// The node's label, to change at once (a held reference would change it unseen).
Label& LabelOf(Node& n) {
    if (!n.label) throw SceneError("node \"" + n.Path() + "\" has no text label");
    return n.label.Edit();
}

// Rebuilds a node's layout after its nested layouts, so sizes flow from the inside out.
void RebuildNested(Node& n, const TextMeasurer* measurer) {
    // Depth first: a parent's layout needs the final sizes of its children. Children without a
    // layout are not searched further.
    for (const auto& c : n.Children())
        if (c->layout) RebuildNested(*c, measurer);
    RebuildLayout(n, measurer);
}

}  // namespace

PanelScore::PanelScore(Scene& scene, ScoreRefs refs, ScorePorts ports)
    : scene_(scene),
      ports_(ports),
      panelScoreShow(std::move(refs.panelScoreShow)),
      panelScoreShowReplay(std::move(refs.panelScoreShowReplay)),
      panelScoreHide(std::move(refs.panelScoreHide)),
      panelScoreShowEx(std::move(refs.panelScoreShowEx)),
      panelScoreBarShow(std::move(refs.panelScoreBarShow)),
      panelScoreBtnShow(std::move(refs.panelScoreBtnShow)),
      panelScoreOpenGiftInit(std::move(refs.panelScoreOpenGiftInit)),
      scoreCurve_(std::move(refs.scoreCurve)),
      coinCurveX_(std::move(refs.coinCurveX)),
      coinCurveY_(std::move(refs.coinCurveY)),
      panelScore_(refs.panelScore) {}

PanelScore::~PanelScore() {
    // player_ is null until Initialize has subscribed, so a screen that never got that far has
    // nothing to drop.
    if (player_) player_->Unsubscribe(stoppedId_);
}

void PanelScore::Initialize() {
    if (!state_ || !renderer_)
        throw std::logic_error("PanelScore.Initialize: attach the game state and board builder");
    if (!panelScore_) panelScore_ = &scene_.Require(Path);
    Node& p = *panelScore_;
    scoreGroup_ = &p.Require(ScoreGroupPath);
    hexRootAnim_ = &p.Require(HexRootAnimPath);
    hexRoot_ = &p.Require(HexRootPath);
    hexFull_ = &hexRoot_->Require("HexFull");
    hexSlice_ = &hexRoot_->Require("HexSlice");
    hexFace_ = &hexRoot_->Require("HexFace");
    textRoot_ = &p.Require(TextRootPath);
    textScoreNode_ = &textRoot_->Require("TextScore");
    // Called only for its check, here and for the labels below: a node without a label then throws
    // at start-up and not in the middle of the animation.
    LabelOf(*textScoreNode_);
    progressRoot_ = &p.Require(ProgressRootPath);
    progressBarRoot_ = &progressRoot_->Require("ProgressBarRoot");
    barRT_ = &progressBarRoot_->Require("BarMask");
    textLevelsNode_ = &progressRoot_->Require("TextLevels");
    LabelOf(*textLevelsNode_);
    giftBoxRoot_ = &p.Require(GiftBoxRootPath);
    box_ = &giftBoxRoot_->Require("Box");
    boxCover_ = &giftBoxRoot_->Require("BoxCover");
    for (int i = 0; i < 4; ++i) {
        // Node names count from 1 and the array from 0, so ThemeIdx 0 shows Box1 and BoxCover1.
        boxLooks_[i] = &box_->Require("Box" + std::to_string(i + 1));
        coverLooks_[i] = &boxCover_->Require("BoxCover" + std::to_string(i + 1));
    }
    coinGrpRT_ = &giftBoxRoot_->Require("CoinGroup");
    coinsText_ = &coinGrpRT_->Require("CoinsText");
    textCoins_ = &coinsText_->Require("TextCoins");
    LabelOf(*textCoins_);
    btnNextLvl = &p.Require(BtnPath);
    textBtnNextLevel_ = &btnNextLvl->Require("TextPlayLevel");
    LabelOf(*textBtnNextLevel_);

    player_ = &p.Player();
    stoppedId_ =
        player_->OnStopped([this](TimelinePlayer&, const std::string& name) { OnStopped(name); });
    // The full size is taken before PrepareCount narrows the mask; measured later, it would be a
    // partly filled bar.
    const Rect bar = barRT_->LocalRect();
    barWidth_ = bar.w;
    barHeight_ = bar.h;
}

void PanelScore::Show() {
    // A new level end starts from rest, whatever an earlier one left running.
    action_.clear();
    playTime_ = 0;
    SetProcessing(false);
    hexRootAnim_->SetLocalEuler({0, 0, 0});
    hexRoot_->SetLocalEuler({0, 0, -45});
    hexFull_->SetActive(false);
    if (hexSlice_->rect) hexSlice_->rect.Edit().anchoredPosition = {0, 100};
    hexSlice_->SetActive(true);
    hexFace_->SetActive(true);
    textRoot_->SetAlpha(0);

    progressRoot_->SetLocalScale({0.25f, 0.25f, 1});
    progressRoot_->SetAlpha(0);
    progressBarRoot_->SetAlpha(1);
    textLevelsNode_->SetAlpha(1);

    if (giftBoxRoot_->rect) giftBoxRoot_->rect.Edit().anchoredPosition = {0, 0};
    giftBoxRoot_->SetLocalScale({1, 1, 1});
    box_->SetAlpha(1);
    boxCover_->SetAlpha(1);
    boxCover_->SetLocalEuler({0, 0, 0});
    if (coinGrpRT_->rect) coinGrpRT_->rect.Edit().anchoredPosition = {0, 0};
    coinGrpRT_->SetLocalScale({1, 1, 1});
    coinGrpRT_->SetActive(true);

    btnNextLvl->SetLocalScale({0, 0, 0});
    btnNextLvl->SetAlpha(0);
    if (btnNextLvl->button) btnNextLvl->button.Edit().interactable = true;
    // OnPlayNextLevel and Dismiss leave this set, so the button would stay dead on the next
    // showing.
    leaving_ = false;

    // Only the box of the current theme shows; an unknown theme shows none.
    const GameStateData& data = state_->Data();
    for (int i = 0; i < 4; ++i) {
        boxLooks_[i]->SetActive(data.ThemeIdx == i);
        coverLooks_[i]->SetActive(data.ThemeIdx == i);
    }
    IsLvlReplay_ = data.IsReplay;
    // It reads IsLvlReplay_, set just above, and has to run before SaveState below so that the
    // cloud copy includes the coins.
    CreditPackGift();

    ports_.Hud->HideOthers();
    ports_.Overlay->ShowGameOverlayHUD(PanelName, true, *this);
    if (ports_.Cloud->SyncON()) ports_.Cloud->SaveState(state_->Data());
}

void PanelScore::CreditPackGift() {
    if (IsLvlReplay_) return;  // a replay opens no gift
    int pack = 0, pos = 0;
    // CurrLevel already names the next level, so the one just finished is CurrLevel - 1. In a pack
    // of five, finishing the fifth pays the gift and finishing the fourth does not.
    LevelHelper::SetPackNLevelNo(state_->Data().CurrLevel - 1, pack, pos);
    if (pos == LevelHelper::GetLevelsCnt(pack)) state_->CreditCoins(LevelHelper::GetCoinsCnt(pack));
}

void PanelScore::ShowEx() {
    panelScore_->SetAlpha(1);
    panelScore_->SetActive(true);
    if (IsLvlReplay_) {
        // A replay adds nothing: the total and the button are there at once.
        hexRoot_->SetLocalEuler({0, 0, -60});
        LabelOf(*textScoreNode_).text = std::to_string(state_->Data().Score);
        hexFull_->SetActive(true);
        hexSlice_->SetActive(false);
        hexFace_->SetActive(false);
        FillLevelTexts();
        // On the other path PrepareCount removes the board, but a replay never gets there.
        renderer_->DisposeLevel();
        textRoot_->SetAlpha(1);
        btnNextLvl->SetLocalScale({1, 1, 1});
        btnNextLvl->SetAlpha(1);
        PlayPanel(panelScoreShowReplay, WrapMode::None);
    } else {
        // Only a level end that is not a replay moves this counter, and it is left alone once it
        // reaches zero.
        if (state_->Data().RatingAttempts > 0) state_->RatingDownCntrUpdate();
        PlayPanel(panelScoreShow, WrapMode::None);
    }
    ports_.Themes->UpdateTheme();
}

void PanelScore::Hide() {
    if (btnNextLvl->button) btnNextLvl->button.Edit().interactable = false;
    PlayPanel(panelScoreHide, WrapMode::None);
}

void PanelScore::HideEx() {
    // OnStopped has made the panel inactive by the time the hide timeline leads here, so these
    // stops start no further step.
    if (hexRootAnim_->player) hexRootAnim_->player->Stop();
    player_->Stop();
    const int theme = ports_.Themes->GetThemeIndex(state_->Data().CurrLevel);
    // A theme transition builds the board and brings the HUD back at its own end.
    if (ports_.Themes->SwitchLevelTheme(theme, false)) return;
    renderer_->RenderLevel(false);
    ports_.Hud->ShowOthers();
    ports_.Play->EnablePlay(true);
}

void PanelScore::OnPlayNextLevel() {
    // A second press while the advert or the hide timeline runs would otherwise start the exit
    // again.
    if (leaving_) return;
    leaving_ = true;
    if (btnNextLvl->button) btnNextLvl->button.Edit().interactable = false;
    // A shown interstitial hides the screen itself when it closes.
    if (!ports_.Ads->ShowInter()) Hide();
    ports_.Ads->ShowBanner();
    ports_.Ads->RefreshAds();
}

void PanelScore::Dismiss() {
    if (!panelScore_ || !panelScore_->Active()) return;
    panelScore_->SetActive(false);  // first: the stops below then start nothing
    leaving_ = true;                // its button went with it
    action_.clear();
    playTime_ = 0;
    SetProcessing(false);
    if (hexRootAnim_->player) hexRootAnim_->player->Stop();
    player_->Stop();
}

void PanelScore::OnStopped(const std::string& timelineName) {
    if (!panelScore_->Active()) return;  // dismissed
    // The chain hangs on the timelines' own names, compared in upper case: renaming one breaks it
    // at that step, and a name without a branch starts nothing.
    const std::string name = UpperCase(timelineName);
    if (name == "PANELSCORESHOW") {
        PrepareCount();
    } else if (name == "PANELSCORESHOWREPLAY") {
        PlayHexIdle();
    } else if (name == "PANELSCORESHOWEX") {
        StartScoreAnim();
    } else if (name == "PANELSCOREBARSHOW") {
        StartBarAnim();
    } else if (name == "PANELSCOREOPENGIFTINIT") {
        StartCoinFlight();
    } else if (name == "PANELSCOREHIDE") {
        panelScore_->SetActive(false);
        // Asked for only now, so the panel has played out before the overlay begins the half that
        // ends in HideEx.
        ports_.Overlay->HideGameOverlayHUD(PanelName, *this);
    }
}

void PanelScore::FillLevelTexts() {
    int pack = 0, pos = 0;
    const int currLevel = state_->Data().CurrLevel;
    LevelHelper::SetPackNLevelNo(currLevel - 1, pack, pos);
    const int n = LevelHelper::GetLevelsCnt(pack);
    const int first = LevelHelper::GetPackStart(pack);
    // A pack that starts at level 21 and holds ten levels reads "LEVELS 21 - 30".
    LabelOf(*textLevelsNode_).text =
        "LEVELS " + std::to_string(first) + " - " + std::to_string(first + n - 1);
    LabelOf(*textBtnNextLevel_).text = "LEVEL " + std::to_string(currLevel);
    // The new number can change the caption's width, so the button's layouts are computed again.
    RebuildNested(*btnNextLvl, scene_.text);
}

void PanelScore::PrepareCount() {
    const GameStateData& data = state_->Data();
    // Score already includes this level's points, so the count starts below it: a total of 1250
    // with a delta of 50 runs from 1200 to 1250.
    scoreS_ = static_cast<float>(data.Score - data.LevelScoreDelta);
    scoreE_ = scoreS_ + static_cast<float>(data.LevelScoreDelta);
    LabelOf(*textScoreNode_).text = ShortestText(scoreS_);
    // The tile is complete: the whole face replaces the slices.
    hexFull_->SetActive(true);
    hexSlice_->SetActive(false);
    hexFace_->SetActive(false);

    FillLevelTexts();
    int pack = 0, pos = 0;
    LevelHelper::SetPackNLevelNo(data.CurrLevel - 1, pack, pos);
    const int n = LevelHelper::GetLevelsCnt(pack);
    coinsCntGift_ = LevelHelper::GetCoinsCnt(pack);
    LabelOf(*textCoins_).text = std::to_string(coinsCntGift_);
    RebuildNested(*coinGrpRT_, scene_.text);

    // The same test as in CreditPackGift, so the box opens for the level ends whose coins were
    // credited.
    openGift_ = pos == n;
    // The bar grows by one level's share: at 400 wide, the third of five levels takes it from 160
    // to 240. The mask is set to the start width now, so it does not jump when the animation
    // begins.
    barWidthS_ = barWidth_ * static_cast<float>(pos - 1) / static_cast<float>(n);
    barWidthE_ = barWidth_ * static_cast<float>(pos) / static_cast<float>(n);
    barRT_->SetSize({barWidthS_, barHeight_});

    PlayPanel(panelScoreShowEx, WrapMode::None);
    renderer_->DisposeLevel();
}

void PanelScore::StartScoreAnim() {
    ports_.Sound->PlaySound(EnumSoundEnum::Score);
    scoreGroupRT_ = scoreGroup_;
    action_ = ActionScore;
    // The three actions share one clock, so each start has to rewind it, or the new action would
    // begin part way through.
    playTime_ = 0;
    SetProcessing(true);
}

void PanelScore::StartBarAnim() {
    action_ = ActionBar;
    playTime_ = 0;
    SetProcessing(true);
}

void PanelScore::StartCoinFlight() {
    // Measured only now, when the gift timeline has stopped, so the flight starts where the coins
    // stand on screen.
    coinGrpWPosS_ = ScreenCentre(*coinGrpRT_);
    // Without the HUD's coin icon the coins leave through the middle of the top edge, where
    // the counter sits.
    coinGrpWPosE_ = buttonCoinIcon_ ? ScreenCentre(*buttonCoinIcon_)
                                    : Vec2{static_cast<float>(scene_.ScreenWidth()) * 0.5f,
                                           static_cast<float>(scene_.ScreenHeight())};
    action_ = ActionCoin;
    playTime_ = 0;
    SetProcessing(true);
}

float PanelScore::Progress(float duration) const {
    // A frame that overshoots still gives exactly 1, which ends the action on its final value: 1.7
    // of 1.5 seconds becomes 1. The duration must be above zero.
    return std::clamp(playTime_ / duration, 0.0f, 1.0f);
}

void PanelScore::Update(float dt) {
    playTime_ += dt;
    if (action_ == ActionScore) {
        const float t = Progress(duration_);
        // One curve value drives both the zoom and the number, so they move together; the count
        // reaches scoreE_ only if the curve ends at 1.
        const float b = scoreCurve_.Evaluate(t);
        scoreGroupRT_->SetLocalScale(Lerp(zoomS_, zoomE_, b));
        LabelOf(*textScoreNode_).text = CounterText(Lerp(scoreS_, scoreE_, b));
        if (t >= 1) EndScoreAnim();
    } else if (action_ == ActionBar) {
        const float t = Progress(duration_);
        const float b = scoreCurve_.Evaluate(t);
        barRT_->SetSize({Lerp(barWidthS_, barWidthE_, b), barHeight_});
        if (t >= 1) EndBarAnim();
    } else if (action_ == ActionCoin) {
        const float t = Progress(durationCoin_);
        // Height and scale share this value while x follows its own curve, so the path can bend
        // and the coins change size as they climb.
        const float cy = coinCurveY_.Evaluate(t);
        const float x = Lerp(coinGrpWPosS_.x, coinGrpWPosE_.x, coinCurveX_.Evaluate(t));
        const float y = Lerp(coinGrpWPosS_.y, coinGrpWPosE_.y, cy);
        coinGrpRT_->SetWorldPosition({x, y, 1});
        coinGrpRT_->SetLocalScale(Lerp(coinGrpScaleS_, coinGrpScaleE_, cy));
        if (t >= 1) EndCoinFlight();
    } else {
        // No action is named, so the per-frame calls are switched off until a Start method asks
        // for them again.
        SetProcessing(false);
    }
}

void PanelScore::EndScoreAnim() {
    action_.clear();
    SetProcessing(false);
    playTime_ = 0;
    // The count's own state is dropped before the next timeline starts; StartScoreAnim and
    // PrepareCount set it again.
    scoreGroupRT_ = nullptr;
    scoreS_ = scoreE_ = 0;
    PlayHexIdle();
    PlayPanel(panelScoreBarShow, WrapMode::None);
}

void PanelScore::EndBarAnim() {
    action_.clear();
    SetProcessing(false);
    playTime_ = 0;
    barWidthS_ = barWidthE_ = 0;
    // Both branches end at the button: without a gift its timeline starts here, with one
    // EndCoinFlight starts it after the coins have landed.
    if (openGift_) {
        ports_.Sound->PlaySound(EnumSoundEnum::GiftOpen);
        PlayPanel(panelScoreOpenGiftInit, WrapMode::None);
    } else {
        ports_.Sound->PlaySound(EnumSoundEnum::NextLevel);
        // PrepareCount fills in the coin text for every pack, so the group has to be hidden when
        // no gift is due.
        coinGrpRT_->SetActive(false);
        PlayPanel(panelScoreBtnShow, WrapMode::Hold);
    }
}

void PanelScore::EndCoinFlight() {
    action_.clear();
    SetProcessing(false);
    playTime_ = 0;
    ports_.Sound->PlaySound(EnumSoundEnum::NextLevel);
    // Credited when the screen opened; the count-up only shows them arriving.
    ports_.Hud->AnimCreditedCoins(coinsCntGift_);
    PlayPanel(panelScoreBtnShow, WrapMode::Hold);
}

void PanelScore::PlayPanel(const std::shared_ptr<const Timeline>& timeline, WrapMode wrap) {
    // A missing timeline is passed over, and as nothing then stops, OnStopped does not carry the
    // chain past it.
    if (timeline) player_->Play(timeline, wrap);
}

void PanelScore::PlayHexIdle() {
    TimelinePlayer* idle = hexRootAnim_->player.get();
    // Only a timeline the player already holds is started; without one the hexagon stays still.
    if (idle && idle->Current()) idle->Play();
}

Vec2 PanelScore::ScreenCentre(const Node& node) const {
    const std::array<Vec3, 4> c = scene_.WorldCorners(node);
    float left = c[0].x, right = c[0].x, bottom = c[0].y, top = c[0].y;
    // Taking the extremes of all four corners makes their order irrelevant, so a turned or
    // mirrored node works too. A node from x 100 to 300 has its centre at 200.
    for (const Vec3& p : c) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {left + (right - left) * 0.5f, bottom + (top - bottom) * 0.5f};
}

}  // namespace qv
