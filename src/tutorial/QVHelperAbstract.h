#pragma once
// What the hint kinds share: the script record, the controller, the pooled object and two
// animation channels, each a state word with its clock and progress. The main channel runs the
// hint's own states; the second one fades the hint out and in while the board is covered.

#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "tutorial/IQVHelperType.h"

namespace qv {

class QVHelperRoot;

class QVHelperAbstract : public IQVHelperType {
  public:
    QVHelperAbstract(QVHelperRoot& HelperRoot, JSHelperTypeData Data)
        : helperRoot_(&HelperRoot), helperTypeData_(std::move(Data)) {}

    bool IsComplete() const override { return isComplete_; }
    const JSHelperTypeData& HelperTypeData() const override { return helperTypeData_; }
    void OnMerge() override {}
    void OnEndTap() override {}
    void Show() override {}
    void Hide() override {}

    const std::string& Action() const { return action_; }
    const std::string& ActionEx() const { return actionEx_; }

  protected:
    /// Adds dt to the main clock; progress is the clock over the duration, clamped to 0..1.
    void StepPlayTime(float dt, float Duration, float& Percentage);
    void ResetAction(std::string_view Action);
    void StepPlayTimeEx(float dt, float Duration, float& Percentage);
    void ResetActionEx(std::string_view Action);
    /// The second channel: "SHOW" fades in over 0.75 s, "HIDE" out over 0.3 s.
    void StepShowHide(float dt);
    /// The fade-out once the hint has been answered; a fade already running goes on.
    void StartDestroy();
    /// The fade-out's frame; at its end the hint goes (complete when tapped away).
    void StepDestroy(float dt);
    /// The board is back: a hint past its fade-in fades in again, dimming the board when `Dims`.
    void FadeBackIn(bool Dims);
    /// The board is being covered: the hint fades out and, when `Dims`, lets the dimming go
    /// unless the next step wants it.
    void FadeAway(bool Dims);
    /// The hint's object's opacity.
    void SetAlpha(float Alpha);
    bool TapTriggers() const { return helperTypeData_.TriggerNext == "TAP"; }

    bool isComplete_ = false;
    QVHelperRoot* helperRoot_;  ///< null once destroyed: the events then do nothing
    JSHelperTypeData helperTypeData_;
    Node* newGO_ = nullptr;  ///< the pooled object; null when none was placed

    std::string action_;  ///< empty: no animation
    float playTime_ = 0;
    float percent_ = 0;
    std::string actionEx_;
    float playTimeEx_ = 0;
    float percentEx_ = 0;

    static constexpr float DurationDestroy = 0.3f;
    static constexpr float DurationShowEx = 0.75f;
    static constexpr float DurationHideEx = 0.3f;
};

}  // namespace qv
