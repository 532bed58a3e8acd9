/*
 * Sells or grants extra merges and keeps the two price buttons in step with the player's coins.
 * Purchases and the advert's reward all end in UpdateMerges, which checks the price, changes the
 * record and refreshes the buttons.
 */
#include "rewards/PanelOutOfMerges.h"

#include "engine/core/UpperCase.h"

namespace qv {

namespace {

void EnableBuyButton(Node& btn, bool enable) {
    if (btn.button) btn.button.Edit().interactable = enable;
    btn.Require("Skin/SkinShadeOff").SetActive(!enable);
}

}  // namespace

// `art` is copied into the base, not moved, because the body still reads its panel.
PanelOutOfMerges::PanelOutOfMerges(Scene& scene, OfferArtRefs art, GameState& state,
                                   MergeSequenceStats& stats, std::function<void()> replay)
    : RewardOfferPanel(scene, art, EnumRewardType::Merge4),
      state_(state),
      stats_(stats),
      replay_(std::move(replay)) {
    move1_ = &art.panel->Require("ContentRoot/Box/VGroup/Move1/Btn");
    move2_ = &art.panel->Require("ContentRoot/Box/VGroup/Move2/Btn");
}

// The coins may have changed since the last showing, so the buttons are set first.
void PanelOutOfMerges::Show() {
    SetBtnState();
    ShowPanel();
}

void PanelOutOfMerges::SetBtnState() {
    const int coins = state_.Data().Coins;
    EnableBuyButton(*move1_, coins >= PriceOne);
    EnableBuyButton(*move2_, coins >= PriceTwo);
}

// With 275 coins, buying two merges leaves 0 and shades both buttons. The advert's reward passes a
// price of 0.
void PanelOutOfMerges::UpdateMerges(int MergeCnt, int CoinSpent) {
    if (state_.Data().Coins < CoinSpent) return;
    stats_.SetExtraMerges();
    state_.SetMergesCoins(MergeCnt, -CoinSpent, true);
    SetBtnState();
}

void PanelOutOfMerges::OnClick(std::string_view tag) {
    const std::string name = UpperCase(tag);
    if (name == "BTNOOMMERGE1") {
        UpdateMerges(1, PriceOne);
    } else if (name == "BTNOOMMERGE2") {
        UpdateMerges(2, PriceTwo);
    } else if (name == "BTNOOMMERGEAD") {
        AskForAdvert();
    } else if (name == "BTNOOMREPLAY") {
        // The offer goes with the old board; the reload gives the board back when it is built.
        Hide();
        if (replay_) replay_();
    } else if (name == "BTNOOMCLOSE") {
        Hide();
    }
}

void PanelOutOfMerges::Grant() {
    UpdateMerges(RewardMerges, 0);
}

}  // namespace qv
