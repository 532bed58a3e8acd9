#include "backend/headless/SoftwareRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

struct Pos {
    float x, y;  // pixels, y down
};

using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

/// (x * 257 + 257) >> 16, which divides by 255 closely enough for 8-bit colour, for x up to
/// 255 * 255 and without leaving 16 bits: with y = x + 1 it is (y + (y >> 8)) >> 8.
template <class V>
V Div255(V x) {
    x += 1;
    return (x + (x >> 8)) >> 8;
}

/// A colour, red and blue as (r << 16) | b and green alone, at alpha `a` (up to 255) over
/// `dst`: each channel (s * a + d * (255 - a)) / 255 as Div255 rounds it, which at 255 is the
/// colour itself. Red and blue are worked side by side in one word, each sum inside 16 bits.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t redBlue, std::uint32_t green,
                          std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = redBlue * a + (dst & 0xFF00FFu) * ia + 0x10001u;
    const std::uint32_t g = Div255(green * a + ((dst >> 8) & 0xFFu) * ia);
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    return rb | (g << 8);
}

/// One colour laid over many pixels: its share of each channel and the share kept of what is
/// under it, worked out once, two pixels wide in a pixel's byte order (blue, green, red, and
/// the unused top byte, which stays 0).
struct Paint {
    std::uint32_t redBlue, green, alpha;
    U16x8 share, keep;

    Paint(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
        : redBlue((r << 16) | b), green(g), alpha(a) {
        const auto s = [a](std::uint32_t c) { return static_cast<std::uint16_t>(c * a); };
        const auto ia = static_cast<std::uint16_t>(255 - a);
        share = U16x8{s(b), s(g), s(r), 0, s(b), s(g), s(r), 0};
        keep = U16x8{ia, ia, ia, 0, ia, ia, ia, 0};
    }
};

/// A paint over the pixels from x0 to x1 (exclusive) of a row, two at a time.
inline void BlendSpan(std::uint32_t* row, int x0, int x1, const Paint& paint) {
    if (paint.alpha >= 255) {
        std::fill(row + x0, row + x1, paint.redBlue | (paint.green << 8));
        return;
    }
    int x = x0;
    for (; x + 2 <= x1; x += 2) {
        U8x8 bytes;
        std::memcpy(&bytes, row + x, 8);
        const U16x8 mixed =
            Div255(paint.share + __builtin_convertvector(bytes, U16x8) * paint.keep);
        bytes = __builtin_convertvector(mixed, U8x8);
        std::memcpy(row + x, &bytes, 8);
    }
    if (x < x1) row[x] = Over(row[x], paint.redBlue, paint.green, paint.alpha);
}

inline std::uint32_t Channel(float v) {
    return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

/// Channel() of r, g, b, a at once: the same sum, clamp and truncation in each lane.
inline Int4 Channels(Float4 v) {
    const Float4 top = {255.0f, 255.0f, 255.0f, 255.0f};
    v += 0.5f;
    const Int4 low = (v < 0.0f);
    const Int4 high = (v > top);
    const Int4 bits = (std::bit_cast<Int4>(v) & ~(low | high)) | (std::bit_cast<Int4>(top) & high);
    return __builtin_convertvector(std::bit_cast<Float4>(bits), Int4);
}

constexpr int FixedBits = 24;  // of a pixel: far finer than a float's step across a frame
constexpr std::int64_t FixedOne = std::int64_t{1} << FixedBits;
// Past these an edge is far off the frame or nearly level: its crossings are worked out whole.
constexpr double MaxFixedX = 1 << 24, MaxFixedSlope = 1 << 14;
constexpr int MaxBaseRow = 1 << 16;

/// Rounds half away from zero as std::llround does, without its call: exact, as the scaled value
/// stays far below 2^52 for |x| up to MaxFixedX.
inline std::int64_t FixedNear(double x) {
    const double scaled = x * FixedOne;
    const auto whole = static_cast<std::int64_t>(scaled);  // towards zero
    const double rest = scaled - static_cast<double>(whole);
    return whole + (rest >= 0.5) - (rest <= -0.5);
}
inline std::int64_t ToFixed(double x) {
    return FixedNear(std::clamp(x, -MaxFixedX, MaxFixedX));
}

// Whole-number floor and ceiling of values clamped to +-2^30 (far past any row): the library's
// are calls on processors without a rounding instruction.
inline int FloorOf(double v) {
    v = std::clamp(v, -1073741824.0, 1073741824.0);
    const int t = static_cast<int>(v);  // towards zero
    return t - (static_cast<double>(t) > v);
}
inline int CeilOf(double v) {
    v = std::clamp(v, -1073741824.0, 1073741824.0);
    const int t = static_cast<int>(v);
    return t + (static_cast<double>(t) < v);
}

/// The first pixel whose centre is at or right of `x` (fixed point, well inside 2^63), which
/// may lie off the frame.
inline std::int64_t FirstCentreFrom(std::int64_t x) {
    return (x - FixedOne / 2 + FixedOne - 1) >> FixedBits;
}

/// One edge of a triangle, worked out from its ends in a fixed order, so the two triangles
/// sharing an edge agree on its crossings to the bit and leave no gap between them: its
/// crossing at a base row of its own and its step per row, both in fixed point.
struct EdgeStep {
    bool flat;
    bool left;       // bounds the span on the left
    bool whole;      // too steep or too far for fixed point
    float flatSign;  // a flat edge: the span exists only where flatSign * (py - flatY) >= 0
    float flatY;
    // Set for an edge that is not flat; baseX and step only for one that is stepped.
    double loX, loY, slope;
    int baseRow;
    std::int64_t baseX, step;

    EdgeStep(float ax, float ay, float bx, float by)
        : flat(ay == by), left(by < ay), whole(false), flatSign(bx - ax), flatY(ay) {
        if (flat) return;
        const bool up = ay < by;
        loX = up ? ax : bx;
        loY = up ? ay : by;
        const double hiX = up ? bx : ax, hiY = up ? by : ay;
        slope = (hiX - loX) / (hiY - loY);
        baseRow = static_cast<int>(std::clamp(CeilOf(loY - 0.5), -MaxBaseRow, MaxBaseRow));
        const double base = loX + (baseRow + 0.5 - loY) * slope;
        whole = std::abs(slope) > MaxFixedSlope || std::abs(base) > MaxFixedX;
        if (whole) return;
        // Inside the fixed-point range: ToFixed's clamp would change nothing.
        baseX = FixedNear(base);
        step = FixedNear(slope);
    }
    std::int64_t CrossingAt(int row) const {
        if (whole) return ToFixed(loX + (row + 0.5 - loY) * slope);
        return baseX + (row - baseRow) * step;
    }
};

/// The edges bounding a triangle's spans, walked down its rows: up to two a side stepped in
/// fixed point (the values CrossingAt gives), a side's missing one standing far off so it never
/// wins; an edge too steep or too far for steps is worked out whole at each row.
class SpanEdges {
  public:
    SpanEdges(const EdgeStep (&edges)[3], int firstRow) {
        bool secondLeft = false, secondRight = false;
        for (const EdgeStep& s : edges) {
            if (s.flat) continue;
            if (s.whole) {
                whole_[wholes_++] = &s;
            } else if (s.left) {
                (secondLeft ? left1_ : left0_) = s.CrossingAt(firstRow);
                (secondLeft ? leftStep1_ : leftStep0_) = s.step;
                secondLeft = true;
            } else {
                (secondRight ? right1_ : right0_) = s.CrossingAt(firstRow);
                (secondRight ? rightStep1_ : rightStep0_) = s.step;
                secondRight = true;
            }
        }
    }
    /// The left and right crossings of `row`, each row once in order from the first.
    void Next(int row, std::int64_t& xl, std::int64_t& xr) {
        xl = std::max(left0_, left1_);
        xr = std::min(right0_, right1_);
        left0_ += leftStep0_, left1_ += leftStep1_;
        right0_ += rightStep0_, right1_ += rightStep1_;
        for (int i = 0; i < wholes_; ++i) {
            const std::int64_t x = whole_[i]->CrossingAt(row);
            if (whole_[i]->left)
                xl = std::max(xl, x);
            else
                xr = std::min(xr, x);
        }
    }

  private:
    static constexpr std::int64_t Far = std::int64_t{1} << 62;
    std::int64_t left0_ = -Far, left1_ = -Far, right0_ = Far, right1_ = Far;
    std::int64_t leftStep0_ = 0, leftStep1_ = 0, rightStep0_ = 0, rightStep1_ = 0;
    const EdgeStep* whole_[3] = {};
    int wholes_ = 0;
};

inline float Edge(const Pos& p0, const Pos& p1, float x, float y) {
    return (p1.x - p0.x) * (y - p0.y) - (p1.y - p0.y) * (x - p0.x);
}

/// Where a triangle is drawn: the frame's pixels and the clip box (rows top down).
struct Canvas {
    std::uint32_t* pixels;
    int width, pitch;
    PixelBox clip;
};

/// A triangle's rows from y0 to y1 (inclusive), their edges walked down them.
struct Rows {
    SpanEdges& edges;
    int y0, y1;
};

/// Calls span(y, row, x0, x1, wx0, wx1) for each row with pixels: x0 to x1 is the whole span,
/// as without a clip box, and wx0 to wx1 the part inside it, to be written.
template <class Span>
inline void ForEachSpan(const Canvas& canvas, Rows rows, Span&& span) {
    for (int y = rows.y0; y <= rows.y1; ++y) {
        // Span ends are first pixel centres at or right of the crossings, in fixed point. The
        // clip box lies inside the frame, so the part inside it is cut from the span as it
        // stands, and the span is clamped to the frame only where it is drawn.
        std::int64_t xl, xr;
        rows.edges.Next(y, xl, xr);
        const std::int64_t from = FirstCentreFrom(xl), to = FirstCentreFrom(xr);  // to: exclusive
        const std::int64_t wx0 = std::max<std::int64_t>(from, canvas.clip.x0);
        const std::int64_t wx1 = std::min<std::int64_t>(to, canvas.clip.x1);
        if (wx0 >= wx1) continue;
        span(y, canvas.pixels + y * canvas.pitch, static_cast<int>(std::max<std::int64_t>(from, 0)),
             static_cast<int>(std::min<std::int64_t>(to, canvas.width)), static_cast<int>(wx0),
             static_cast<int>(wx1));
    }
}

/// The corners of a triangle (counter-clockwise on the screen) and their draw-list vertices.
struct Corners {
    Pos p[3];
    const DrawVertex* v[3];
    float area;
};

/// Vertex colours that differ: each row's colour is found from the corners' weights at the
/// span's first pixel centre, then stepped along the row.
__attribute__((noinline)) void Shade(const Canvas& canvas, Rows rows, const Corners& t) {
    const Pos(&p)[3] = t.p;
    const float inv = 1.0f / t.area;
    // Steps of the first two barycentric weights per pixel along a row.
    const float d0 = -(p[2].y - p[1].y) * inv, d1 = -(p[0].y - p[2].y) * inv;
    Float4 at[3];
    for (int i = 0; i < 3; ++i)
        at[i] = Float4{float(t.v[i]->r), float(t.v[i]->g), float(t.v[i]->b), float(t.v[i]->a)};
    // r, g, b, a per pixel along a row, and how far the fastest of them moves.
    const Float4 step = at[0] * d0 + at[1] * d1 - at[2] * (d0 + d1);
    const float steepest =
        std::max({std::abs(step[0]), std::abs(step[1]), std::abs(step[2]), std::abs(step[3])});
    // The edges Edge() measures the first two weights from, p1 to p2 and p2 to p0, side by
    // side: the same sums in each lane.
    const Float4 fromX = {p[1].x, p[2].x}, fromY = {p[1].y, p[2].y};
    const Float4 alongX = {p[2].x - p[1].x, p[0].x - p[2].x};
    const Float4 alongY = {p[2].y - p[1].y, p[0].y - p[2].y};
    ForEachSpan(canvas, rows, [&](int y, std::uint32_t* row, int x0, int x1, int wx0, int wx1) {
        const float py = static_cast<float>(y) + 0.5f, px = static_cast<float>(x0) + 0.5f;
        const Float4 w = (alongX * (py - fromY) - alongY * (px - fromX)) * inv;
        const float w0 = w[0], w1 = w[1];
        const float w2 = 1.0f - w0 - w1;
        Float4 f = w0 * at[0] + w1 * at[1] + w2 * at[2];
        // A vertical gradient (the backdrop, the bars) keeps one colour along a row: when no
        // channel moves by half a step over the span, the span is one colour.
        const float span = static_cast<float>(x1 - x0);
        if (steepest * span < 0.5f) {
            const float mid = (span - 1) * 0.5f;
            const std::uint32_t a = Channel(f[3] + step[3] * mid);
            if (a)
                BlendSpan(row, wx0, wx1,
                          Paint(Channel(f[0] + step[0] * mid), Channel(f[1] + step[1] * mid),
                                Channel(f[2] + step[2] * mid), a));
            return;
        }
        auto put = [row](int x, Float4 at) {
            const Int4 c = Channels(at);
            if (c[3])
                row[x] = Over(
                    row[x],
                    (static_cast<std::uint32_t>(c[0]) << 16) | static_cast<std::uint32_t>(c[2]),
                    static_cast<std::uint32_t>(c[1]), static_cast<std::uint32_t>(c[3]));
        };
        // Most spans of the thin strips along shaded edges are one pixel.
        if (x1 - x0 == 1) {
            put(x0, f);
            return;
        }
        // Stepped from the span's start even where the clip box cuts it, so every pixel takes
        // the colour it has unclipped.
        for (int x = x0; x < wx0; ++x) f += step;
        for (int x = wx0; x < wx1; ++x, f += step) put(x, f);
    });
}

/// Textured: text and pictures, whose vertex colour is one tint across the quad.
void Texture(const Canvas& canvas, Rows rows, const Corners& t, const RasterTexture& tex) {
    const Pos(&p)[3] = t.p;
    const float inv = 1.0f / t.area;
    const float d0 = -(p[2].y - p[1].y) * inv, d1 = -(p[0].y - p[2].y) * inv;
    // The vertices' r, g, b, a, u, v side by side, and their steps per pixel along a row.
    float at[3][6], df[6];
    for (int i = 0; i < 3; ++i) {
        const DrawVertex& v = *t.v[i];
        const float from[6] = {float(v.r), float(v.g), float(v.b), float(v.a), v.u, v.v};
        std::copy(from, from + 6, at[i]);
    }
    for (int k = 0; k < 6; ++k) df[k] = (at[0][k] * d0 + at[1][k] * d1 - at[2][k] * (d0 + d1));
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    auto mul = [](std::uint32_t c, std::uint32_t m) { return (c * m * 257 + 257) >> 16; };
    // A texel tinted and laid over the pixel.
    auto over = [&mul](std::uint32_t& pixel, std::uint32_t t, std::uint32_t tr, std::uint32_t tg,
                       std::uint32_t tb, std::uint32_t ta) {
        const std::uint32_t a = mul(t >> 24, ta);
        if (a)
            pixel = Over(pixel, (mul((t >> 16) & 0xFF, tr) << 16) | mul(t & 0xFF, tb),
                         mul((t >> 8) & 0xFF, tg), a);
    };
    ForEachSpan(canvas, rows, [&](int y, std::uint32_t* row, int x0, int x1, int wx0, int wx1) {
        const float py = static_cast<float>(y) + 0.5f, px = static_cast<float>(x0) + 0.5f;
        const float w0 = Edge(p[1], p[2], px, py) * inv, w1 = Edge(p[2], p[0], px, py) * inv;
        const float w2 = 1.0f - w0 - w1;
        // Attributes r, g, b, a, u, v at the span start.
        float f[6];
        for (int k = 0; k < 6; ++k) f[k] = w0 * at[0][k] + w1 * at[1][k] + w2 * at[2][k];
        const auto tr = static_cast<std::uint32_t>(std::clamp(f[0] + 0.5f, 0.0f, 255.0f));
        const auto tg = static_cast<std::uint32_t>(std::clamp(f[1] + 0.5f, 0.0f, 255.0f));
        const auto tb = static_cast<std::uint32_t>(std::clamp(f[2] + 0.5f, 0.0f, 255.0f));
        const auto ta = static_cast<std::uint32_t>(std::clamp(f[3] + 0.5f, 0.0f, 255.0f));
        const float span = static_cast<float>(x1 - x0);
        if (std::abs(df[5]) * span * th < 0.5f) {
            // An upright quad (pictures, text): one texture row per span, and an untinted
            // opaque texel is copied as it is.
            const int ty =
                std::clamp(static_cast<int>((f[5] + df[5] * span * 0.5f) * th), 0, tex.height - 1);
            const std::uint32_t* texRow = tex.pixels + ty * tex.pitch;
            const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
            // The column in 16.16 fixed point, stepped without a float conversion per pixel.
            const std::int64_t du = static_cast<std::int64_t>(df[4] * tw * 65536.0f);
            std::int64_t u = static_cast<std::int64_t>(f[4] * tw * 65536.0f) + du * (wx0 - x0);
            const std::int64_t last = tex.width - 1;
            if (plain && tex.opaque) {
                // One texel a pixel across the whole span (an upright 1:1 picture): the row is
                // copied as it stands, the same texels the steps below would pick.
                const std::int64_t first = u >> 16, end = (u + du * (wx1 - 1 - wx0)) >> 16;
                if (end - first == wx1 - 1 - wx0 && first >= 0 && end <= last) {
                    const std::uint32_t* from = texRow + first;
                    for (int x = 0; x < wx1 - wx0; ++x) row[wx0 + x] = from[x] & 0xFFFFFFu;
                    return;
                }
                if (std::min(first, end) >= 0 && std::max(first, end) <= last) {
                    // A scaled picture whose columns all lie inside: no clamp a pixel.
                    for (int x = wx0; x < wx1; ++x, u += du) row[x] = texRow[u >> 16] & 0xFFFFFFu;
                    return;
                }
                for (int x = wx0; x < wx1; ++x, u += du)
                    row[x] = texRow[std::clamp<std::int64_t>(u >> 16, 0, last)] & 0xFFFFFFu;
                return;
            }
            for (int x = wx0; x < wx1; ++x, u += du) {
                const auto tx = static_cast<int>(std::clamp<std::int64_t>(u >> 16, 0, last));
                const std::uint32_t texel = texRow[tx];
                if (plain && (texel >> 24) == 255)
                    row[x] = texel & 0xFFFFFFu;
                else
                    over(row[x], texel, tr, tg, tb, ta);
            }
            return;
        }
        for (int x = x0; x < wx1; ++x, f[4] += df[4], f[5] += df[5]) {
            if (x < wx0) continue;
            const int tx = std::clamp(static_cast<int>(f[4] * tw), 0, tex.width - 1);
            const int ty = std::clamp(static_cast<int>(f[5] * th), 0, tex.height - 1);
            over(row[x], tex.pixels[ty * tex.pitch + tx], tr, tg, tb, ta);
        }
    });
}

}  // namespace

void SoftwareRaster::SetClip(const PixelBox& box) {
    clip_ = {std::max(box.x0, 0), std::max(height_ - box.y1, 0), std::min(box.x1, width_),
             std::min(height_ - box.y0, height_)};
}

void SoftwareRaster::Clear(Color c) {
    const std::uint32_t v =
        (std::uint32_t{ToByte(c.r)} << 16) | (std::uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
    if (clip_.Empty()) return;
    for (int y = clip_.y0; y < clip_.y1; ++y)
        std::fill(pixels_ + y * pitch_ + clip_.x0, pixels_ + y * pitch_ + clip_.x1, v);
}

void SoftwareRaster::Triangle(const DrawVertex& va, const DrawVertex& vb, const DrawVertex& vc,
                              const RasterTexture* tex) {
    const float h = static_cast<float>(height_);
    Corners t{{{va.x, h - va.y}, {vb.x, h - vb.y}, {vc.x, h - vc.y}}, {&va, &vb, &vc}, 0};
    Pos(&p)[3] = t.p;
    t.area = Edge(p[0], p[1], p[2].x, p[2].y);
    if (t.area == 0.0f) return;
    if (t.area < 0) {
        std::swap(p[1], p[2]);
        std::swap(t.v[1], t.v[2]);
        t.area = -t.area;
    }
    int y0 = std::max(clip_.y0, FloorOf(std::min({p[0].y, p[1].y, p[2].y})));
    int y1 = std::min(clip_.y1 - 1, CeilOf(std::max({p[0].y, p[1].y, p[2].y})));
    if (y0 > y1) return;
    const bool uniform = !tex && va.r == vb.r && va.r == vc.r && va.g == vb.g && va.g == vc.g &&
                         va.b == vb.b && va.b == vc.b && va.a == vb.a && va.a == vc.a;
    if (uniform && va.a == 0) return;
    // Each edge, once per triangle: its lower end and slope, taken from the ends in one fixed
    // order, so the two triangles sharing an edge agree on its crossings to the bit and leave
    // no gap between them; and whether it bounds the span on the left.
    const EdgeStep edges[3] = {{p[0].x, p[0].y, p[1].x, p[1].y},
                               {p[1].x, p[1].y, p[2].x, p[2].y},
                               {p[2].x, p[2].y, p[0].x, p[0].y}};
    // A flat edge bounds no span: the rows exist only where flatSign * (py - flatY) >= 0, which
    // trims the first or the last row.
    for (const EdgeStep& s : edges) {
        if (!s.flat) continue;
        auto outside = [&s](int y) {
            return s.flatSign * (static_cast<float>(y) + 0.5f - s.flatY) < 0;
        };
        if (s.flatSign > 0)
            while (y0 <= y1 && outside(y0)) ++y0;
        else
            while (y0 <= y1 && outside(y1)) --y1;
    }
    SpanEdges spanEdges(edges, y0);
    const Canvas canvas{pixels_, width_, pitch_, clip_};
    const Rows rows{spanEdges, y0, y1};
    if (uniform) {
        const Paint paint(va.r, va.g, va.b, va.a);
        ForEachSpan(canvas, rows, [&paint](int, std::uint32_t* row, int, int, int wx0, int wx1) {
            BlendSpan(row, wx0, wx1, paint);
        });
    } else if (!tex) {
        Shade(canvas, rows, t);
    } else {
        Texture(canvas, rows, t, *tex);
    }
}

}  // namespace qv
