/*
 * Cuts a polygon by each edge of a convex one in turn, blending colour and texture coordinates
 * where an edge crosses it. Each pass reads what the one before wrote, so the two buffers trade
 * places. ClipPolygon runs the same passes on buffers of its own.
 */
#include "engine/render/PolygonClip.h"

namespace qv {

float SignedArea2(const std::vector<Vec2>& poly) {
    float a = 0;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a;
}

static ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t},
            Lerp(a.c, b.c, t),
            {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

// `subject` must not be `out`, which is emptied before `subject` is read.
void ClipPolygonInto(const std::vector<ClipVertex>& subject, const std::vector<Vec2>& clip,
                     std::vector<ClipVertex>& out, std::vector<ClipVertex>& scratch) {
    out.clear();
    if (clip.size() < 3) return;
    // A clockwise clip has negative area; flipping the sign keeps its inner side positive.
    const float sign = SignedArea2(clip) >= 0 ? 1.0f : -1.0f;
    out.assign(subject.begin(), subject.end());
    std::vector<ClipVertex>& in = scratch;
    for (std::size_t e = 0; e < clip.size() && !out.empty(); ++e) {
        const Vec2 a = clip[e], b = clip[(e + 1) % clip.size()];
        // Positive on the inner side of edge a -> b.
        auto side = [&](Vec2 p) {
            return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
        };
        in.swap(out);
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ClipVertex& cur = in[i];
            const ClipVertex& prev = in[(i + in.size() - 1) % in.size()];
            const float sc = side(cur.p), sp = side(prev.p);
            if (sc >= 0) {
                // The signs differ here, so the divisor cannot be zero: sp = -1, sc = 3 gives t =
                // 0.25.
                if (sp < 0) out.push_back(Mix(prev, cur, sp / (sp - sc)));
                out.push_back(cur);
            } else if (sp >= 0) {
                out.push_back(Mix(prev, cur, sp / (sp - sc)));
            }
        }
    }
    // A subject of one or two points can survive the passes, but has no area to fill.
    if (out.size() < 3) out.clear();
}

std::vector<ClipVertex> ClipPolygon(const std::vector<ClipVertex>& subject,
                                    const std::vector<Vec2>& clip) {
    std::vector<ClipVertex> out, scratch;
    ClipPolygonInto(subject, clip, out, scratch);
    return out;
}

}  // namespace qv
