#include "scene/GameScene.h"

#include <string>

#include "scene/ArtKit.h"
#include "scene/BoardArt.h"
#include "scene/ThemeZero.h"

namespace qv {

namespace {

constexpr float TopBarHeight = 230.0f;     // canvas units of the 1080 x 1920 design
constexpr float BottomBarHeight = 330.0f;  // canvas units

void BuildBackground(Node& gameRoot, MaterialLibrary& materials, const ScreenWMetrics& world) {
    Node& bg = gameRoot.AddChild("Background");
    Sprite& back =
        Shape(bg, ShapeKind::Rect, {world.Width, world.Height}, Color{1.1f, 1.1f, 1.1f, 1});
    back.gradient = true;
    back.colorBottom = Color{0.62f, 0.62f, 0.62f, 1};
    back.material = materials.Get("BGBaseColorMat");
    back.sortingOrder = -100;
    // A few large faint hexagons give the backdrop some depth.
    struct Deco {
        float x, y, size;
    };
    const Deco decos[] = {{-3.6f, 6.4f, 4.2f}, {3.9f, 3.2f, 3.0f},   {-4.2f, -1.5f, 3.4f},
                          {3.4f, -5.6f, 4.6f}, {-1.0f, -7.4f, 2.4f}, {1.2f, 7.6f, 2.0f}};
    int i = 0;
    for (const Deco& d : decos) {
        Node& n = bg.AddChild("Deco" + std::to_string(++i));
        n.localPosition = {d.x, d.y, 0};
        Sprite& s =
            Shape(n, ShapeKind::Hexagon, {d.size, d.size * 0.8660254f}, Color{1, 1, 1, 0.07f});
        s.thickness = 0.16f;
        s.sortingOrder = -99;
    }
}

Node& Bar(Node& hud, const char* name, bool top, float height) {
    Node& bar = hud.AddChild(name);
    const float y = top ? 1.0f : 0.0f;
    bar.rect = RectTransform{{0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, height}};
    // Darkest at the screen's edge, lighter towards the board.
    const Color shade{0.03f, 0.16f, 0.05f, 0.42f};
    Sprite& s = Shape(bar, ShapeKind::Rect, {}, top ? shade : shade.WithAlpha(0.14f));
    s.gradient = true;
    s.colorBottom = top ? shade.WithAlpha(0.14f) : shade;
    s.raycastTarget = false;
    // A rounded tray inside the bar, where the bar's buttons sit.
    Node& tray = bar.AddChild("Tray");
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
    BuildBackground(gameRoot, materials, world);
    Node& hexRoot = gameRoot.AddChild("HexRoot");
    scene.Root().AddChild("ScriptRoot");

    Node& hud = scene.AddCanvas("HUDRoot");
    BoardRefs refs;
    refs.hexRoot = &hexRoot;
    refs.cellTemplate = [&materials] { return MakeCell(materials); };
    refs.tileTemplate = [&materials] { return MakeTile(materials); };
    refs.proxyTemplate = [&materials] { return MakeTileProxy(materials); };
    refs.imgTopRef = &Bar(hud, "ImgTopRef", true, TopBarHeight);
    refs.imgBottomRef = &Bar(hud, "ImgBottomRef", false, BottomBarHeight);
    refs.textMergesMat = materials.Get("textMergesMat");
    return refs;
}

}  // namespace qv
