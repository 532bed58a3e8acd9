#pragma once
// The out-of-merges offer: opened by a touch on a tile when no merges are left. One merge for
// 150 coins, two for 275 (a button the player cannot afford is shaded and takes no touch), four
// for a rewarded advert, or a replay of the level. Bought or granted merges cost the level its
// reward. The offer stays open until closed or replayed.

#include <functional>
#include <string_view>

#include "play/GameLogic.h"
#include "rewards/RewardOfferPanel.h"
#include "rules/MergeSequenceStats.h"
#include "state/GameState.h"

namespace qv {

class PanelOutOfMerges final : public RewardOfferPanel, public OutOfMergesOffer {
  public:
    static constexpr int PriceOne = 150;
    static constexpr int PriceTwo = 275;
    static constexpr int RewardMerges = 4;

    /// Every reference must outlive the panel. `replay` starts the level's reload behind the
    /// game overlay.
    PanelOutOfMerges(Scene& scene, OfferArtRefs art, GameState& state, MergeSequenceStats& stats,
                     std::function<void()> replay);

    void Show() override;
    /// "BTNOOMMERGE1", "BTNOOMMERGE2", "BTNOOMMERGEAD", "BTNOOMREPLAY", "BTNOOMCLOSE".
    void OnClick(std::string_view tag);
    /// Each merge-buying button takes touches exactly when the player has its price.
    void SetBtnState();
    /// Grants `MergeCnt` merges for `CoinSpent` coins; nothing when the coins are too few.
    void UpdateMerges(int MergeCnt, int CoinSpent);

  private:
    void Grant() override;

    GameState& state_;
    MergeSequenceStats& stats_;
    std::function<void()> replay_;
    Node* move1_ = nullptr;
    Node* move2_ = nullptr;
};

}  // namespace qv
