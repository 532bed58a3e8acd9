#pragma once
// The tool column's own motion: the rotate and paint sub-panels opening and closing, the
// balloons that introduce a tool, and the pulses that point at the tools a level needs.

#include <memory>
#include <string>

#include "scene/HudArt.h"

namespace qv {

class HudToolPanels {
  public:
    enum class Tool { Reveal, Rotate, Paint };

    /// `refs` holds the timelines and must outlive this object.
    explicit HudToolPanels(const HudRefs& refs);

    /// The nodes, once the HUD has found them; the panels start closed.
    struct Parts {
        Node *rotateRoot = nullptr, *paintRoot = nullptr;
        Node *balloonReveal = nullptr, *balloonRotate = nullptr, *balloonPaint = nullptr;
        Node *btnRotate = nullptr, *btnPaint = nullptr;
    };
    void Bind(const Parts& parts);

    bool Expanded() const { return rotateExpanded_ || paintExpanded_; }
    /// Opens or closes the rotate choices (closing the paint ones first); the new expanded flag.
    bool ToggleRotate();
    bool TogglePaint();
    /// Closes whichever sub-panel is open, paint first.
    void Collapse();
    /// A sub-panel's timeline has ended: the tool state learns that the move is over.
    void OnTimelineStopped(const std::string& name);

    void ShowBalloon(Tool tool);
    void HideBalloons();
    bool BalloonShown(Tool tool) const;

    /// Pulses the buttons of `mask` (1 rotate, 2 paint) once a second, five times.
    void StartPulses(int mask);
    void ResetPulses();
    /// Advances the pulses; false once they are over.
    bool StepPulses(float dt);
    bool Pulsing() const { return pulsing_; }
    int PulseMask() const { return pulseMask_; }
    int PulseCount() const { return pulseCount_; }

  private:
    struct Balloon {
        bool shown = false;
        std::shared_ptr<const Timeline> show, hide;
        Node* node = nullptr;
    };
    Balloon& BalloonOf(Tool tool);
    bool Toggle(bool rotate);
    /// Opens or shuts the rotate (`rotate`) or the paint sub-panel.
    void Open(bool rotate);
    void Shut(bool rotate);
    void Play(bool rotate, const std::shared_ptr<const Timeline>& timeline);

    const HudRefs& refs_;
    Node *rotateRoot_ = nullptr, *paintRoot_ = nullptr;
    Node *btnRotate_ = nullptr, *btnPaint_ = nullptr;
    bool rotateExpanded_ = false;
    bool paintExpanded_ = false;
    bool hideNShow_ = false;  ///< a switch from one panel to the other is under way
    Balloon balloonReveal_, balloonRotate_, balloonPaint_;

    bool pulsing_ = false;
    int pulseMask_ = 0;
    float pulseTime_ = 0;
    int pulseCount_ = 0;
    static constexpr float PulseEvery = 1.0f;
    static constexpr int PulseTimes = 5;
};

}  // namespace qv
