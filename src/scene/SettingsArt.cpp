/*
 * Builds the settings screen as one tree, then hands back pointers to the nodes and the timelines
 * that other code drives. The screen root comes first, then a backdrop and a separate content node
 * beside it, so the box can scale while the backdrop keeps covering the canvas. Switch makes each
 * of the four toggle rows and calls a passed-in function to draw its picture, while ResetRow adds
 * the hold row with its own player and hint timeline. Sorting orders count up from the modal
 * order, from the backdrop through the box and the buttons to the pictures.
 */
#include "scene/SettingsArt.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/UpperCase.h"
#include "scene/ArtKit.h"
#include "scene/ScreenArt.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Ink = Color::Hex(0x1E2342);
constexpr Color OffRed = Color::Hex(0xE0403A);
constexpr Color ResetRed = Color::Hex(0xC42F2A);  // deep enough for white text at 4.5:1
constexpr float SwitchSize = 146;                 // a thumb's 9 mm on every phone
constexpr float BoxW = 900, BoxH = 1240;
// A step of 168 leaves 32 units between rows 136 high, and 22 between the round buttons, which at
// 146 are taller than their rows.
constexpr float RowW = 780, RowH = 136, RowStep = 168;
constexpr int Order = ScreenArt::ModalOrder;

// Order + 4 puts a picture part above the button face at Order + 3. The sprite is returned so that
// callers can still set what the parameters don't cover, such as thickness or side.
Sprite& Part(Node& parent, const std::string& name, ShapeKind kind, Vec2 pos, Vec2 size, Color c,
             float turn = 0, float radius = 0) {
    Node& n = UiNode(parent, name, pos, size);
    n.SetLocalTurn(turn);
    Sprite& s = Decoration(n, kind, c, 0, {}, radius);
    s.sortingOrder = Order + 4;
    return s;
}

// Each switch's own picture, drawn in white inside the round button.
void IconMusic(Node& icon) {
    Part(icon, "Head1", ShapeKind::Circle, {-14, -14}, {26, 22}, White);
    Part(icon, "Head2", ShapeKind::Circle, {16, -6}, {26, 22}, White);
    Part(icon, "Stem1", ShapeKind::Rect, {-3, 8}, {6, 44}, White);
    Part(icon, "Stem2", ShapeKind::Rect, {27, 16}, {6, 44}, White);
    Part(icon, "Beam", ShapeKind::Rect, {12, 34}, {36, 9}, White, 15);
}
void IconSound(Node& icon) {
    Part(icon, "Box", ShapeKind::Rect, {-16, 0}, {18, 24}, White);
    Sprite& cone = Part(icon, "Cone", ShapeKind::HexWedge, {-6, 0}, {46, 40}, White, -90);
    cone.side = 4;
    Part(icon, "Wave", ShapeKind::Ring, {8, 0}, {44, 44}, White).thickness = 5;
}
void IconSync(Node& icon) {
    Part(icon, "Cloud1", ShapeKind::Circle, {-10, -2}, {34, 30}, White);
    Part(icon, "Cloud2", ShapeKind::Circle, {10, 6}, {36, 34}, White);
    Part(icon, "Cloud3", ShapeKind::RoundedRect, {0, -10}, {56, 22}, White, 0, 10);
}
void IconAds(Node& icon) {
    Part(icon, "Hex", ShapeKind::Hexagon, {0, 0}, {52, 45}, White).thickness = 6;
    Part(icon, "Dot", ShapeKind::Circle, {0, 0}, {16, 16}, White);
}

// Returns the round button, not the row around it. The row is built in its on state: the label
// ends in ON and the crossed-out overlay is inactive, so code that shows a switch as off has to
// change both.
Node& Switch(Scene& scene, Node& vgroup, const std::string& name, const std::string& label, float y,
             void (*icon)(Node&)) {
    auto skin = ThemedMat(scene.materials, "btnSkinMat", ThemeZero::BtnSkinClr);
    auto side = ThemedMat(scene.materials, "btnSkinDarkMat", Scaled(ThemeZero::BtnSkinClr, 0.7f));
    Node& row = UiNode(vgroup, "Row" + name, {0, y}, {RowW, RowH});
    // The strip runs from -390 to 270 across the row and the button from 247 to 393, so the button
    // overlaps the strip's right end by 23 units.
    Node& strip = UiNode(row, "Strip", {-60, 0}, {RowW - 120, RowH - 16});
    Decoration(strip, ShapeKind::RoundedRect, White.WithAlpha(0.85f), Order + 2, {}, 30);
    Node& text = UiNode(strip, "TextLabel", {30, 0}, {RowW - 200, RowH - 16});
    Label& l = BoldText(text, label + " - ON", 46, Ink);
    l.hAlign = HAlign::Left;
    l.sortingOrder = Order + 3;
    Node& btn = UiNode(row, "Btn" + name, {RowW * 0.5f - 70, 0}, {SwitchSize, SwitchSize});
    // The tag is derived from the name, so "SyncProgress" gives "BTNSYNCPROGRESS"; renaming a
    // switch also changes the tag its presses are known by.
    btn.tag = "BTN" + UpperCase(name);
    btn.button = std::make_unique<Button>();
    Decoration(UiNode(btn, "Base", {0, -6}, {SwitchSize, SwitchSize}), ShapeKind::Circle, White,
               Order + 2, side);
    // The face is 4 units shorter than the base, which sits 6 lower, so 8 units of the darker side
    // colour show below it as a rim.
    Sprite& face = Decoration(UiNode(btn, "Skin", {0, 0}, {SwitchSize, SwitchSize - 4}),
                              ShapeKind::Circle, White, 0, skin);
    face.raycastTarget = true;
    face.sortingOrder = Order + 3;
    Node& on = UiNode(btn, "Icon", {0, 2}, {80, 80});
    icon(on);
    Node& off = UiNode(btn, "IconOff", {0, 2}, {96, 96});
    // The slash goes one order above the picture parts so that it crosses them instead of hiding
    // behind.
    Part(off, "Slash", ShapeKind::RoundedRect, {0, 0}, {104, 14}, OffRed, 45, 6).sortingOrder =
        Order + 5;
    off.SetActive(false);
    return btn;
}

// Stacks two labels in the same place: the standing caption, and an empty one at zero opacity for
// the text shown in its stead.
void ResetRow(Node& vgroup, float y, SettingsRefs& refs) {
    Node& row = UiNode(vgroup, "ResetGameProgress", {0, y}, {RowW, RowH});
    row.Player();
    Node& strip = FillParent(row, "Strip");
    Sprite& s = Decoration(strip, ShapeKind::RoundedRect, ResetRed, 0, {}, 34);
    s.raycastTarget = true;  // the hold is followed over the whole row
    s.sortingOrder = Order + 2;
    Node& text = FillParent(strip, "TextLabel");
    BoldText(text, "HOLD TO RESET PROGRESS", 44, White, Order + 3);
    Fader(text);
    Node& ex = FillParent(strip, "TextLabelEx");
    BoldText(ex, "", 44, White, Order + 3);
    Fader(ex, 0);
    // Paths start at the row because its own player runs this. The second label fades out from 1.4
    // to 1.7 seconds and the caption returns from 1.5 to 1.8, so the two cross over for 0.2
    // seconds. Both end at the opacities the row was built with.
    auto hint = NamedTimeline("ResetGameProgressHint");
    hint->Add(
        Tween("Strip/TextLabelEx", TrackProperty::Alpha, {1, 0, 0, 0}, {0, 0, 0, 0}, 1.4f, 0.3f));
    hint->Add(
        Tween("Strip/TextLabel", TrackProperty::Alpha, {0, 0, 0, 0}, {1, 0, 0, 0}, 1.5f, 0.3f));
    refs.resetHint = hint;
}

}  // namespace

SettingsRefs BuildSettingsArt(Scene& scene) {
    SettingsRefs refs;
    Node& root = ScreenRoot(scene, "PanelSettings");
    refs.panelSettings = &root;
    // The backdrop takes every touch meant for what lies beneath.
    Node& dim = FillParent(root, "Dim");
    Decoration(dim, ShapeKind::Rect, Color{0, 0, 0, 0.55f}).raycastTarget = true;
    dim.sprite.Edit().sortingOrder = Order;
    Node& content = FillParent(root, "ContentRoot");
    Node& box = UiNode(content, "Box", {0, 0}, {BoxW, BoxH});
    auto bg = ThemedMat(scene.materials, "BGBaseColorMat", ThemeZero::BGBaseColor);
    // Shadow, back and inner panel share one order, so only the sequence in which they are added
    // tells them apart.
    Decoration(UiNode(box, "Shadow", {0, -18}, {BoxW, BoxH}), ShapeKind::RoundedRect,
               Color{0, 0, 0, 0.3f}, Order + 1, {}, 60);
    Decoration(FillParent(box, "Back"), ShapeKind::RoundedRect, White, Order + 1, bg, 60);
    Decoration(UiNode(box, "Inner", {0, 0}, {BoxW - 36, BoxH - 36}), ShapeKind::RoundedRect,
               White.WithAlpha(0.18f), Order + 1, {}, 46);
    Node& title = UiNode(box, "Title", {0, BoxH * 0.5f - 110}, {700, 100});
    BoldText(title, "SETTINGS", 80, Ink, Order + 3);

    Node& vgroup = UiNode(box, "VGroup", {0, 40}, {RowW, RowStep * 5});
    // The rows sit at 336, 168, 0 and -168 within the group. The reset row goes to -356, 20 lower
    // than an even step, which leaves 31 units between it and the close button.
    const float top = RowStep * 2;
    refs.btnMusic = &Switch(scene, vgroup, "Music", "MUSIC", top, IconMusic);
    refs.btnSound = &Switch(scene, vgroup, "Sound", "SOUND", top - RowStep, IconSound);
    refs.btnSyncProgress =
        &Switch(scene, vgroup, "SyncProgress", "CLOUD SYNC", top - 2 * RowStep, IconSync);
    refs.btnGDPRConsent =
        &Switch(scene, vgroup, "GDPRConsent", "PERSONAL ADS", top - 3 * RowStep, IconAds);
    ResetRow(vgroup, top - 4 * RowStep - 20, refs);

    // The order is passed explicitly because the default of 30 would put the button under the
    // backdrop at 60.
    refs.btnClose =
        &ScreenButton(scene, box, "BtnCloseSettings", "BTNCLOSESETTINGS", {0, -BoxH * 0.5f + 130},
                      {520, 150}, "CLOSE", "TextCaption", 64, Order + 2);
    // The scaled child is named here because the default, "PanelRoot", doesn't exist under this
    // screen.
    refs.panelSettingsShow = ScreenFade("PanelSettingsShow", 0, 1, 0.8f, 1, 0.3f, "ContentRoot");
    refs.panelSettingsHide = ScreenFade("PanelSettingsHide", 1, 0, 1, 0.85f, 0.25f, "ContentRoot");
    return refs;
}

}  // namespace qv
