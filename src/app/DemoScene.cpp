/*
 * Fills an engine's scene with nodes, then drives them from two sides: the frame loop turns the
 * wedges through Update, and the engine's button handler toggles the panel through OnButton. The
 * constructor builds nodes and timelines and keeps raw pointers to the three nodes that are
 * touched later, which stay owned by the scene tree. Initialize then hooks the panel's timeline
 * player and switches processing on. Both callbacks capture this, so the object must outlive any
 * call the engine can still make to them.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/ParticleEffect.h"
#include "scene/ArtKit.h"

namespace qv {

namespace {

constexpr Color WedgeColors[6] = {Color::Hex(0xF25C54), Color::Hex(0xF7B267), Color::Hex(0xF4E285),
                                  Color::Hex(0x8CC084), Color::Hex(0x4D9DE0), Color::Hex(0x9D79BC)};
constexpr float HexWidth = 4.8f;  // world units, corner to corner
// A regular flat-topped hexagon is sqrt(3)/2 times as high as it is wide, so a width of 4.8 gives
// a height of about 4.16.
const float HexHeight = HexWidth * std::sqrt(3.0f) * 0.5f;

}  // namespace

DemoScene::DemoScene(Engine& engine) : engine_(engine) {
    // The nodes come first: OnButton uses panel_ and burst_ without a check, so they must be set
    // before the handler is installed.
    Build();
    engine_.onButton = [this](Node& b) { OnButton(b); };
}

void DemoScene::Build() {
    Scene& scene = engine_.scene;
    scene.clearColor = Color::Hex(0x1B2A41);
    Node& world = scene.Root().AddChild("GameRoot");
    BuildBoard(world);
    BuildInterface(scene.AddCanvas("HUDRoot"));
}

void DemoScene::BuildBoard(Node& world) {
    Node& bg = world.AddChild("Background");
    Sprite& back = Shape(bg, ShapeKind::Rect, {9.0f, 16.0f}, Color::Hex(0x324A5F), -10);
    back.gradient = true;
    back.colorBottom = Color::Hex(0x0C1821);

    Node& board = world.AddChild("Board");
    board.SetLocalPosition({0, 1.2f, 0});
    Node& outline = board.AddChild("Outline");
    Shape(outline, ShapeKind::Hexagon, {HexWidth + 0.5f, HexHeight + 0.5f}, Color::Hex(0xE0E6ED))
        .thickness = 0.12f;

    Node& cell = board.AddChild("Cell");
    // The mask sits on the parent and the wedges opt in to it below, so turning the spinner leaves
    // the mask itself still.
    cell.mask = std::make_unique<Mask>();
    Shape(cell, ShapeKind::Hexagon, {HexWidth, HexHeight}, Color{});

    // The wedges are a touch larger than the mask, so their corners are cut as they turn.
    Node& spinner = cell.AddChild("Spinner");
    spinner_ = &spinner;
    // Sides count from 1 but the colour table from 0: side 1 takes WedgeColors[0], side 6 takes
    // WedgeColors[5].
    for (int side = 1; side <= 6; ++side) {
        Node& w = spinner.AddChild("Slice" + std::to_string(side));
        // A factor of 1.12 makes the wedges span about 5.38 by 4.66 units against the mask's 4.8
        // by 4.16.
        Sprite& s = Shape(w, ShapeKind::HexWedge, {HexWidth * 1.12f, HexHeight * 1.12f},
                          WedgeColors[side - 1], 1);
        s.side = side;
        s.mask = MaskInteraction::VisibleInsideMask;
    }
    Node& hub = cell.AddChild("Hub");
    Shape(hub, ShapeKind::Circle, {0.7f, 0.7f}, Color::Hex(0xFFFFFF, 0.9f), 2);

    Node& burst = board.AddChild("Burst");
    burst_ = &burst;
    burst.particles = std::make_unique<ParticleEffect>();
    burst.particles->burst = 36;
    burst.particles->startColor = Color::Hex(0xFFF3B0);
    burst.particles->SetColor("_EmisColor", Color{1, 1, 1, 1});
    burst.particles->sortingOrder = 5;
    burst.particles->emissionArea = {1.0f, 1.0f};
}

void DemoScene::BuildInterface(Node& hud) {
    Node& title = UiNode(hud, "Title", {0, -180}, {1000, 160}, {0.5f, 1});
    BoldText(title, "QUORVEL", 120, Color::Hex(0xFFFFFF));
    Node& caption = UiNode(hud, "Caption", {0, -300}, {1000, 80}, {0.5f, 1});
    BoldText(caption, "engine demo", 48, Color::Hex(0xB8C4D6)).bold = false;

    Node& btn = UiNode(hud, "BtnShow", {0, 200}, {560, 150}, {0.5f, 0});
    // OnButton compares this tag, so the two strings must change together.
    btn.tag = "BTNSHOW";
    btn.button = std::make_unique<Button>();
    Shape(btn, ShapeKind::RoundedRect, {}, Color::Hex(0xF25C54)).cornerRadius = 50;
    // OnButton finds this child by its name "Text" to swap the caption; under another name the
    // label would stay as it is.
    Node& btnText = UiNode(btn, "Text", {0, 0}, {560, 150}, {0.5f, 0.5f});
    BoldText(btnText, "SHOW PANEL", 56, Color::Hex(0xFFFFFF));

    Node& panel = UiNode(hud, "Panel", {0, 560}, {860, 420}, {0.5f, 0});
    panel_ = &panel;
    // The panel starts transparent and inactive, the same state hide_ ends in, so the first press
    // can play show_ like any later one.
    Fader(panel, 0);
    panel.SetActive(false);
    Shape(panel, ShapeKind::RoundedRect, {}, Color::Hex(0xF4F1DE)).cornerRadius = 40;
    Node& heading = UiNode(panel, "Heading", {0, -90}, {800, 100}, {0.5f, 1});
    BoldText(heading, "PANEL", 72, Color::Hex(0x1B2A41));
    Node& body = UiNode(panel, "Body", {0, 130}, {800, 160}, {0.5f, 0});
    BoldText(body, "Faded in by a timeline\nwhen the button is pressed", 40, Color::Hex(0x3D5A80))
        .bold = false;

    show_ = NamedTimeline("PanelShow");
    // The node is switched on at time 0, together with the start of both tweens; left inactive, it
    // would fade in unseen.
    show_->Add(SwitchActive("", true, 0));
    show_->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.4f, NamedCurve("easeOut")));
    show_->Add(Tween("", TrackProperty::Scale, {0.8f, 0.8f, 1}, {1, 1, 1}, 0, 0.4f,
                     NamedCurve("overshoot")));
    hide_ = NamedTimeline("PanelHide");
    hide_->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0, 0.25f, NamedCurve("easeIn")));
    // Switching off at 0.25 s matches the length of the fade; an earlier time would cut the fade
    // short.
    hide_->Add(SwitchActive("", false, 0.25f));
}

void DemoScene::Initialize() {
    panel_->Player().OnStopped([this](TimelinePlayer&, const std::string& name) {
        engine_.Log().Write("DemoScene: timeline " + name + " stopped");
    });
    SetProcessing(true);
}

void DemoScene::Update(float dt) {
    // The angle is read back from the node, so no separate counter is kept. Scaling by dt makes
    // the speed independent of the frame rate: at 60 frames a second each step is 0.5 degrees, and
    // a full turn takes 12 seconds.
    spinner_->SetLocalTurn(spinner_->LocalEuler().z - TurnDegreesPerSecond * dt);
}

void DemoScene::OnButton(Node& button) {
    engine_.Log().Write("DemoScene: button " + button.tag);
    if (button.tag != "BTNSHOW") return;
    ++presses_;
    // Flipped before use, so timeline and caption both follow the new state: the first press makes
    // it true, plays show_ and sets "HIDE PANEL".
    panelShown_ = !panelShown_;
    panel_->Player().Play(panelShown_ ? show_ : hide_, WrapMode::None);
    burst_->particles->Play();
    if (Node* text = button.Find("Text"))
        text->label.Edit().text = panelShown_ ? "HIDE PANEL" : "SHOW PANEL";
}

nlohmann::json DemoScene::State() const {
    return {{"scene", "demo"}, {"panelShown", panelShown_}, {"presses", presses_}};
}

}  // namespace qv
