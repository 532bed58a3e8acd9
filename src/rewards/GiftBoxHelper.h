#pragma once
// One gift box of the gift panel: it plays a list of named steps, each a fixed time long —
// "HIDEBOX" (fades away), "POSITIONBOX" (moves to the opening place and grows), "OPENBOX" (the
// lid swings off, the items rise and grow as the box fades), "SHOWCLAIMBTN" and "CLAIM" (the
// items fly to their counters). Its per-frame update runs only while a step runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec.h"
#include "engine/anim/Curve.h"
#include "engine/core/Controller.h"
#include "engine/scene/Node.h"

namespace qv {

/// One step of a box animation.
struct GiftAnimActionInfo {
    std::string Action;
    float PlayTime = 0;  ///< seconds; every step starts at 0
    float Duration = 0;  ///< seconds
};

/// One thing inside a box and the slot that shows it.
struct GiftItemInfo {
    std::string ItemType;  ///< "REVEAL", "ROTATE", "PAINT" or "COIN"
    int ItemQty = 0;
    Vec3 ItemStartPos{};  ///< the box's opening place
    Vec3 ItemMidPos{};    ///< where it rests while the box is open
    Vec3 ItemEndPos{};    ///< the counter it flies to
    Node* Slot = nullptr;
};

/// The easings of the steps, each evaluated on 0..1.
struct GiftBoxCurves {
    Curve hideCurve, positionCurve, openCurve, moveXCurve, moveYCurve, zoomIn, btnClaimShow;
};

class GiftBoxHelper final : public Controller {
  public:
    static constexpr std::string_view HideBox = "HIDEBOX";
    static constexpr std::string_view PositionBox = "POSITIONBOX";
    static constexpr std::string_view OpenBox = "OPENBOX";
    static constexpr std::string_view ShowClaimBtn = "SHOWCLAIMBTN";
    static constexpr std::string_view Claim = "CLAIM";
    static constexpr float LidTurnDegrees = 135;

    /// `box` is the box's node (its fader, "ContentRoot/BoxRoot", "ContentRoot/CoverRoot");
    /// it and `curves` must outlive the helper. Add the helper to the frame loop.
    GiftBoxHelper(Node& box, const GiftBoxCurves& curves);

    /// Shows look `ThemeIdx` (1 to 4) of the box and of its lid; any other number shows none.
    void Initialize(int ThemeIdx);
    using Controller::Initialize;  // the frame loop's own set-up stays beside the themed one
    /// Starts `ActionList` from its first step, moving the box from `GiftBoxStartPos` to
    /// `GiftBoxEndPos` (world units) and opening onto `GiftItemList`.
    void Animate(std::vector<GiftAnimActionInfo> ActionList, Vec3 GiftBoxEndPos,
                 Vec3 GiftBoxStartPos, std::vector<GiftItemInfo> GiftItemList);
    /// Starts the claim step: the items fly to their counters.
    void AnimateClaim();
    /// Runs what is left of the current list to its end in one go.
    void FinishAtOnce();
    /// Drops the current list where it stands; no claim ends.
    void Stop();
    void Update(float dt) override;

    /// Called once when a claim step ends.
    std::function<void()> onClaimed;

    bool IsAnimating() const { return !action_.empty(); }
    const std::string& Action() const { return action_; }
    const std::vector<GiftItemInfo>& Items() const { return items_; }
    Node& Box() const { return box_; }
    Node& Cover() const { return *cover_; }

  private:
    void StartAction(std::size_t index);
    void Apply(float p);
    void ApplyOpen(float T);
    void StartOpen();
    void EndList();

    Node& box_;
    const GiftBoxCurves& curves_;
    Node* boxRoot_ = nullptr;
    Node* cover_ = nullptr;
    Node* claimBtn_ = nullptr;
    std::vector<GiftAnimActionInfo> actions_;
    std::size_t next_ = 0;
    std::string action_;
    float playTime_ = 0;
    float duration_ = 0;
    Vec3 startPos_{}, endPos_{};
    std::vector<GiftItemInfo> items_;
};

}  // namespace qv
