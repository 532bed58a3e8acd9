#pragma once
// Measures a headless screen the way a player's eye and thumb meet it on a 6.1-inch phone:
// the contrast of each text against what the scene draws behind it, the text's cap height in
// millimetres, a button's hit area in millimetres, and whether two parts' outlines meet.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessSession.h"
#include "backend/sdl/TtfFonts.h"
#include "engine/scene/Scene.h"

namespace qv::test {

/// The shapes the game supports, each as a 6.1-inch screen of that many pixels.
struct ScreenShape {
    const char* name;
    int width, height;  ///< pixels
    double PixelsPerMm() const {
        return std::hypot(static_cast<double>(width), static_cast<double>(height)) / (6.1 * 25.4);
    }
};
inline constexpr ScreenShape SupportedShapes[] = {
    {"9x16", 1080, 1920}, {"9x19.5", 1080, 2340}, {"9x21", 1080, 2520}, {"3x4", 1536, 2048}};

/// WCAG relative luminance of an sRGB colour 0xRRGGBB.
inline double Luminance(std::uint32_t rgb) {
    auto lin = [](std::uint32_t c) {
        const double s = static_cast<double>(c & 0xFF) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgb >> 16) + 0.7152 * lin(rgb >> 8) + 0.0722 * lin(rgb);
}

inline double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// Group alpha times the colour's alpha down to `n`: zero for text nobody can see.
inline float SeenAlpha(const Node& n) {
    float a = n.label ? n.label->EffectiveColor().a : 1.0f;
    for (const Node* p = &n; p; p = p->Parent())
        if (p->opacity) a *= p->opacity->alpha;
    return a;
}

/// Texts and buttons under `roots` that are on screen now.
inline void CollectVisible(const Node& n, std::vector<Node*>& labels, std::vector<Node*>& buttons) {
    if (!n.Active()) return;
    if (n.opacity && n.opacity->alpha <= 0.01f) return;
    if (n.label && !n.label->text.empty() && SeenAlpha(n) > 0.01f)
        labels.push_back(const_cast<Node*>(&n));
    if (n.button) buttons.push_back(const_cast<Node*>(&n));
    for (const auto& c : n.Children()) CollectVisible(*c, labels, buttons);
}

/// What one text reads like on the drawn frame.
struct TextReading {
    std::string path, text;
    double contrast = 0;  ///< 10th percentile over the text's solid pixels
    double capMm = 0;     ///< height of a capital H as drawn
    int solidPixels = 0;  ///< pixels the glyphs cover fully; 0 = the text is not drawn
};

class ScreenMeasure {
  public:
    explicit ScreenMeasure(HeadlessSession& session)
        : session_(session),
          scene_(session.GetEngine().scene),
          pxPerMm_(ScreenShape{"", scene_.ScreenWidth(), scene_.ScreenHeight()}.PixelsPerMm()) {}

    /// Every visible text under `roots`, read against the frame as it is composed now: the
    /// frame without that text gives what is behind it (other texts included: a shadow text
    /// backs the one over it), the text drawn in white and then in black gives the pixels it
    /// covers, and the frame as it is gives its drawn colour there.
    std::vector<TextReading> ReadTexts(const std::vector<const Node*>& roots) {
        std::vector<Node*> labels, buttons;
        for (const Node* r : roots) CollectVisible(*r, labels, buttons);
        std::vector<TextReading> out;
        std::vector<Rect> boxes;
        for (Node* n : labels) boxes.push_back(InkBox(*n));
        session_.Draw();
        std::vector<std::vector<std::uint32_t>> drawn;
        for (const Rect& b : boxes) drawn.push_back(Grab(b));
        const auto frame = [&](const Rect& box) {
            session_.Draw();
            return Grab(box);
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Each change goes through the node, so the next frame draws it.
            auto& label = labels[i]->label;
            const Label kept = *label;
            label.Edit().color.a = 0;
            const auto behind = frame(boxes[i]);
            label.Edit().material = nullptr;
            label.Edit().color = Color{1, 1, 1, 1};
            const auto white = frame(boxes[i]);
            label.Edit().color = Color{0, 0, 0, 1};
            const auto black = frame(boxes[i]);
            label.Edit() = kept;
            std::vector<double> ratios;
            for (std::size_t p = 0; p < white.size(); ++p) {
                const int cover = static_cast<int>((white[p] >> 8) & 0xFF) -
                                  static_cast<int>((black[p] >> 8) & 0xFF);
                if (cover >= 230) ratios.push_back(ContrastRatio(drawn[i][p], behind[p]));
            }
            TextReading r{labels[i]->Path(), label->text, 0, CapMm(*labels[i], *label),
                          static_cast<int>(ratios.size())};
            if (!ratios.empty()) {
                std::sort(ratios.begin(), ratios.end());
                r.contrast = ratios[ratios.size() / 10];
            }
            out.push_back(r);
        }
        session_.Draw();
        return out;
    }

    /// Buttons under `roots` that are on screen and take touches.
    std::vector<Node*> Buttons(const std::vector<const Node*>& roots) const {
        std::vector<Node*> labels, buttons, out;
        for (const Node* r : roots) CollectVisible(*r, labels, buttons);
        for (Node* b : buttons) {
            bool takes = b->button->interactable;
            for (const Node* p = b; p; p = p->Parent())
                if (p->opacity && (!p->opacity->interactable || !p->opacity->blocksRaycasts))
                    takes = false;
            if (takes) out.push_back(b);
        }
        return out;
    }

    /// The narrower of the button's hit width and height through its middle, in millimetres:
    /// how far from the middle a touch still lands on this button, each way.
    double HitMm(Node& button) const {
        const Rect r = scene_.ScreenRect(button);
        const Vec2 c = r.Center();
        const float reach = std::max(r.w, r.h) * 2;
        auto extent = [&](Vec2 dir) {
            float in = 0, out = reach;
            if (!Lands(c, button)) return 0.0f;
            while (out - in > 0.5f) {
                const float m = (in + out) * 0.5f;
                (Lands({c.x + dir.x * m, c.y + dir.y * m}, button) ? in : out) = m;
            }
            return in;
        };
        const float w = extent({1, 0}) + extent({-1, 0});
        const float h = extent({0, 1}) + extent({0, -1});
        return std::min(w, h) / pxPerMm_;
    }

    double PixelsPerMm() const { return pxPerMm_; }

    /// Whether a touch at the middle of `button` lands on another button drawn over it.
    bool Covered(Node& button) const {
        const std::vector<Hit> hits = scene_.HitTest(scene_.ScreenRect(button).Center());
        if (hits.empty()) return false;
        const Node* top = Scene::PressableButtonOf(hits.front().node);
        return top && top != &button;
    }

  private:
    bool Lands(Vec2 p, Node& button) const {
        const std::vector<Hit> hits = scene_.HitTest(p);
        return !hits.empty() && Scene::PressableButtonOf(hits.front().node) == &button;
    }

    // The label's box widened to the text it draws, which may run past it, clipped to the frame.
    Rect InkBox(const Node& n) const {
        Rect r = scene_.ScreenRect(n);
        const int px = PixelSize(n, *n.label);
        if (scene_.text && px > 0) {
            const Vec2 size = scene_.text->Measure(n.label->text, px);
            const float grow = std::max(0.0f, size.x - r.w) * 0.5f + 2;
            const float rise = std::max(0.0f, size.y - r.h) * 0.5f + 2;
            r = {r.x - grow, r.y - rise, r.w + 2 * grow, r.h + 2 * rise};
        }
        const float x0 = std::max(0.0f, std::floor(r.x)), y0 = std::max(0.0f, std::floor(r.y));
        const float x1 = std::min(static_cast<float>(scene_.ScreenWidth()), std::ceil(r.x + r.w));
        const float y1 = std::min(static_cast<float>(scene_.ScreenHeight()), std::ceil(r.y + r.h));
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    std::vector<std::uint32_t> Grab(const Rect& b) const {
        std::vector<std::uint32_t> px;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
            for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x)
                px.push_back(session_.Surface().Pixel(x, y));
        return px;
    }

    // The font's pixel size as the renderer picks it: the label's size in the node's vertical
    // screen scale.
    int PixelSize(const Node& n, const Label& l) const {
        const Rect local = n.LocalRect();
        const float sy = local.h > 0 ? scene_.ScreenRect(n).h / local.h : 0;
        return static_cast<int>(std::lround(l.fontSize * sy));
    }

    double CapMm(const Node& n, const Label& l) const {
        const int px = PixelSize(n, l);
        const auto key = std::make_pair(px, l.bold);
        auto it = capPx_.find(key);
        if (it == capPx_.end()) it = capPx_.emplace(key, InkRowsOfH(px, l.bold)).first;
        return it->second / pxPerMm_;
    }

    int InkRowsOfH(int px, bool bold) const {
        if (px < 1) return 0;
        SDL_Surface* s = fonts_.Render("H", px, bold, HAlign::Center);
        if (!s) return 0;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        int rows = 0;
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            bool ink = false;
            for (int x = 0; x < argb->w && !ink; ++x) ink = (row[x] >> 24) >= 128;
            rows += ink ? 1 : 0;
        }
        SDL_FreeSurface(argb);
        return rows;
    }

    HeadlessSession& session_;
    Scene& scene_;
    double pxPerMm_;
    TtfFonts fonts_;
    mutable std::map<std::pair<int, bool>, int> capPx_;
};

/// A node's outline on screen: the corners of its rectangle, or of the hexagon it is drawn as.
inline std::vector<Vec2> ScreenOutline(const Scene& scene, const Node& n, bool hexagon = false) {
    const Rect r = n.LocalRect();
    const Affine m = scene.ScreenMatrix(n);
    std::vector<Vec2> local;
    if (hexagon)
        local = {{r.x, r.y + r.h * 0.5f},        {r.x + r.w * 0.25f, r.y},
                 {r.x + r.w * 0.75f, r.y},       {r.x + r.w, r.y + r.h * 0.5f},
                 {r.x + r.w * 0.75f, r.y + r.h}, {r.x + r.w * 0.25f, r.y + r.h}};
    else
        local = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    for (Vec2& p : local) p = m.Apply2(p);
    return local;
}

/// Whether two convex outlines share more than `slack` pixels across (separating axes).
inline bool Overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b, float slack = 1) {
    for (const auto* poly : {&a, &b}) {
        for (std::size_t i = 0; i < poly->size(); ++i) {
            const Vec2 p = (*poly)[i], q = (*poly)[(i + 1) % poly->size()];
            Vec2 axis{q.y - p.y, p.x - q.x};
            const float len = std::hypot(axis.x, axis.y);
            if (len <= 0) continue;
            axis = {axis.x / len, axis.y / len};
            auto span = [&](const std::vector<Vec2>& s) {
                float lo = 1e30f, hi = -1e30f;
                for (Vec2 v : s) {
                    const float d = v.x * axis.x + v.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [alo, ahi] = span(a);
            const auto [blo, bhi] = span(b);
            if (ahi - blo <= slack || bhi - alo <= slack) return false;
        }
    }
    return true;
}

}  // namespace qv::test
