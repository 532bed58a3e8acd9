#pragma once
// The engine's demo and test scene: a flat-topped hexagon of six coloured wedges turning under
// a mask, a title label, a button that fades a panel in (and out) with timelines, and a
// particle burst at each press. The runner boots it until the game exists.

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/anim/Timeline.h"

namespace qv {

class DemoScene final : public Controller {
  public:
    std::string_view Name() const override { return "DemoScene"; }
    /// Builds the scene into the engine and takes over its button handler.
    explicit DemoScene(Engine& engine);

    void Initialize() override;
    /// Turns the hexagon; dt in seconds.
    void Update(float dt) override;

    /// What the scene exposes to the runner's dump.
    nlohmann::json State() const;

    static constexpr float TurnDegreesPerSecond = 30.0f;

  private:
    void Build();
    void BuildBoard(Node& world);
    void BuildInterface(Node& hud);
    void OnButton(Node& button);

    Engine& engine_;
    Node* spinner_ = nullptr;
    Node* panel_ = nullptr;
    Node* burst_ = nullptr;
    std::shared_ptr<Timeline> show_, hide_;
    bool panelShown_ = false;
    int presses_ = 0;
};

}  // namespace qv
