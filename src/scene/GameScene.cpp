/*
 * Lays down the game's world side, with background and empty board root, and a canvas with the two
 * bars that bound the play area. Materials get the first theme before any node is made, and the
 * board's templates come back as closures that build a new cell, tile or proxy on each call.
 * SetUpView fills the visible world that sizes the background, so it has to run before
 * BuildGameScene.
 */
#include "scene/GameScene.h"

#include <string>

#include "scene/ArtKit.h"
#include "scene/BoardArt.h"
#include "scene/HudArt.h"
#include "scene/OverlayArt.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

Node& Bar(Node& hud, const char* name, bool top, float height) {
    Node& bar = hud.AddChild(name);
    const float y = top ? 1.0f : 0.0f;
    // Anchor and pivot share y, so a bar hangs on its own screen edge and grows inward: with y = 1
    // the top bar reaches `height` units down.
    bar.rect = RectTransform{{0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, height}};
    // Darkest at the screen's edge, lighter towards the board.
    const Color shade{0.03f, 0.16f, 0.05f, 0.42f};
    Sprite& s = Shape(bar, ShapeKind::Rect, {}, top ? shade : shade.WithAlpha(0.14f));
    s.gradient = true;
    s.colorBottom = top ? shade.WithAlpha(0.14f) : shade;
    s.raycastTarget = false;
    // A rounded tray inside the bar, where the bar's buttons sit.
    Node& tray = bar.AddChild("Tray");
    // The negative size insets the tray 35 units at the sides and 30 above and below; the shift
    // then leaves 22 towards the screen's edge and 38 towards the board.
    tray.rect = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, top ? 8.0f : -8.0f}, {-70, -60}};
    Sprite& t = Shape(tray, ShapeKind::RoundedRect, {}, Color{1, 1, 1, 0.1f});
    t.cornerRadius = 44;
    t.raycastTarget = false;
    // A light line along the edge that faces the board.
    Node& edge = bar.AddChild("Edge");
    edge.rect = RectTransform{{0, 1 - y}, {1, 1 - y}, {0.5f, 0.5f}, {0, 0}, {0, 5}};
    Shape(edge, ShapeKind::Rect, {}, Color{1, 1, 1, 0.28f}).raycastTarget = false;
    return bar;
}

}  // namespace

void SetUpView(Scene& scene, LetterBox& letterBox, ScreenWMetrics& world, GameMetrics& metrics) {
    letterBox.ComputeLetterBox(scene.ScreenWidth(), scene.ScreenHeight(), world);
    letterBox.SetCameraOrtho(scene.camera);
    metrics.SetView(world, scene.camera);
}

BoardRefs BuildGameScene(Scene& scene, const ScreenWMetrics& world) {
    MaterialLibrary& materials = scene.materials;
    ApplyThemeZero(materials);
    scene.clearColor = Scaled(ThemeZero::BGBaseColor, 0.6f);

    Node& gameRoot = scene.Root().AddChild("GameRoot");
    AddBackground(gameRoot, world);
    Node& hexRoot = gameRoot.AddChild("HexRoot");
    scene.Root().AddChild("ScriptRoot");

    Node& hud = scene.AddCanvas("HUDRoot");
    BoardRefs refs;
    refs.hexRoot = &hexRoot;
    // The templates hold the library by reference, so the scene must outlive them.
    refs.cellTemplate = [&materials] { return MakeCell(materials); };
    refs.tileTemplate = [&materials] { return MakeTile(materials); };
    refs.proxyTemplate = [&materials] { return MakeTileProxy(materials); };
    refs.imgTopRef = &Bar(hud, "ImgTopRef", true, HudArt::TopBarHeight);
    refs.imgBottomRef = &Bar(hud, "ImgBottomRef", false, HudArt::BottomBarHeight);
    refs.textMergesMat = materials.Get("textMergesMat");
    return refs;
}

}  // namespace qv
