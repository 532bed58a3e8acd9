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
const float HexHeight = HexWidth * std::sqrt(3.0f) * 0.5f;

Label& AddLabel(Node& n, std::string text, float size, Color color, bool bold) {
    n.label = std::make_unique<Label>();
    n.label->text = std::move(text);
    n.label->fontSize = size;
    n.label->color = color;
    n.label->bold = bold;
    return *n.label;
}

Sprite& AddSprite(Node& n, ShapeKind shape, Color color) {
    n.sprite = std::make_unique<Sprite>();
    n.sprite->shape = shape;
    n.sprite->color = color;
    return *n.sprite;
}

}  // namespace

DemoScene::DemoScene(Engine& engine) : engine_(engine) {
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
    Sprite& back = AddSprite(bg, ShapeKind::Rect, Color::Hex(0x324A5F));
    back.size = {9.0f, 16.0f};
    back.gradient = true;
    back.colorBottom = Color::Hex(0x0C1821);
    back.sortingOrder = -10;

    Node& board = world.AddChild("Board");
    board.localPosition = {0, 1.2f, 0};
    Node& outline = board.AddChild("Outline");
    Sprite& ring = AddSprite(outline, ShapeKind::Hexagon, Color::Hex(0xE0E6ED));
    ring.size = {HexWidth + 0.5f, HexHeight + 0.5f};
    ring.thickness = 0.12f;

    Node& cell = board.AddChild("Cell");
    cell.mask = std::make_unique<Mask>();
    AddSprite(cell, ShapeKind::Hexagon, Color{}).size = {HexWidth, HexHeight};

    // The wedges are a touch larger than the mask, so their corners are cut as they turn.
    Node& spinner = cell.AddChild("Spinner");
    spinner_ = &spinner;
    for (int side = 1; side <= 6; ++side) {
        Node& w = spinner.AddChild("Slice" + std::to_string(side));
        Sprite& s = AddSprite(w, ShapeKind::HexWedge, WedgeColors[side - 1]);
        s.side = side;
        s.size = {HexWidth * 1.12f, HexHeight * 1.12f};
        s.mask = MaskInteraction::VisibleInsideMask;
        s.sortingOrder = 1;
    }
    Node& hub = cell.AddChild("Hub");
    Sprite& dot = AddSprite(hub, ShapeKind::Circle, Color::Hex(0xFFFFFF, 0.9f));
    dot.size = {0.7f, 0.7f};
    dot.sortingOrder = 2;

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
    AddLabel(title, "QUORVEL", 120, Color::Hex(0xFFFFFF), true);
    Node& caption = UiNode(hud, "Caption", {0, -300}, {1000, 80}, {0.5f, 1});
    AddLabel(caption, "engine demo", 48, Color::Hex(0xB8C4D6), false);

    Node& btn = UiNode(hud, "BtnShow", {0, 200}, {560, 150}, {0.5f, 0});
    btn.tag = "BTNSHOW";
    btn.button = std::make_unique<Button>();
    AddSprite(btn, ShapeKind::RoundedRect, Color::Hex(0xF25C54)).cornerRadius = 50;
    Node& btnText = UiNode(btn, "Text", {0, 0}, {560, 150}, {0.5f, 0.5f});
    AddLabel(btnText, "SHOW PANEL", 56, Color::Hex(0xFFFFFF), true);

    Node& panel = UiNode(hud, "Panel", {0, 560}, {860, 420}, {0.5f, 0});
    panel_ = &panel;
    panel.opacity = std::make_unique<OpacityGroup>(OpacityGroup{0.0f, true, true});
    panel.SetActive(false);
    Sprite& face = AddSprite(panel, ShapeKind::RoundedRect, Color::Hex(0xF4F1DE));
    face.cornerRadius = 40;
    Node& heading = UiNode(panel, "Heading", {0, -90}, {800, 100}, {0.5f, 1});
    AddLabel(heading, "PANEL", 72, Color::Hex(0x1B2A41), true);
    Node& body = UiNode(panel, "Body", {0, 130}, {800, 160}, {0.5f, 0});
    AddLabel(body, "Faded in by a timeline\nwhen the button is pressed", 40, Color::Hex(0x3D5A80),
             false);

    show_ = std::make_shared<Timeline>();
    show_->name = "PanelShow";
    show_->Add(SwitchActive("", true, 0));
    show_->Add(Tween("", TrackProperty::Alpha, {0}, {1}, 0, 0.4f, NamedCurve("easeOut")));
    show_->Add(Tween("", TrackProperty::Scale, {0.8f, 0.8f, 1}, {1, 1, 1}, 0, 0.4f,
                     NamedCurve("overshoot")));
    hide_ = std::make_shared<Timeline>();
    hide_->name = "PanelHide";
    hide_->Add(Tween("", TrackProperty::Alpha, {1}, {0}, 0, 0.25f, NamedCurve("easeIn")));
    hide_->Add(SwitchActive("", false, 0.25f));
}

void DemoScene::Initialize() {
    panel_->Player().OnStopped([this](TimelinePlayer&, const std::string& name) {
        engine_.Log().Write("DemoScene: timeline " + name + " stopped");
    });
    SetProcessing(true);
}

void DemoScene::Update(float dt) {
    spinner_->localEuler.z -= TurnDegreesPerSecond * dt;
}

void DemoScene::OnButton(Node& button) {
    engine_.Log().Write("DemoScene: button " + button.tag);
    if (button.tag != "BTNSHOW") return;
    ++presses_;
    panelShown_ = !panelShown_;
    panel_->Player().Play(panelShown_ ? show_ : hide_, WrapMode::None);
    burst_->particles->Play();
    if (Node* text = button.Find("Text"))
        text->label->text = panelShown_ ? "HIDE PANEL" : "SHOW PANEL";
}

nlohmann::json DemoScene::State() const {
    return {{"scene", "demo"}, {"panelShown", panelShown_}, {"presses", presses_}};
}

}  // namespace qv
