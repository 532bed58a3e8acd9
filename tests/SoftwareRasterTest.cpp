// The headless triangle filler: triangles that share an edge cover each pixel once between
// them, however far or flat the edge, and an upright 1:1 picture lands texel for pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "backend/headless/SoftwareRaster.h"

namespace qv {
namespace {

constexpr int W = 48, H = 40;

// A white vertex, about half opaque by default. The texture coordinates stay zero because the
// tests using it draw without a texture.
DrawVertex At(float x, float y, std::uint8_t alpha = 128) {
    return {x, y, 255, 255, 255, alpha, 0, 0};
}

// Which side of the line a to b the point is on (twice the signed area).
float Side(DrawVertex a, DrawVertex b, float x, float y) {
    // Positive when the point is to the left of a to b with y up: from (0, 0) to (10, 0), the
    // point (5, 1) gives 10. The quads below list their corners counter-clockwise, so a point
    // inside one is positive for all four edges.
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

TEST(SoftwareRaster, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    struct Case {
        const char* what;
        DrawVertex a, b, c, d;  // the quad a b c d, cut along a to c
    };
    // Each case strains the shared edge a to c differently. At nine million a float can only step
    // by whole pixels; the nearly level edge drops 0.0001 over some 53 pixels; and the last
    // diagonal, with slope 3/4, passes exactly through a pixel centre every four columns, where
    // one triangle alone must claim the pixel.
    for (const Case& q : {
             Case{"a slanted quad", At(3.2f, 2.7f), At(41.6f, 5.1f), At(44.3f, 36.9f),
                  At(6.8f, 31.4f)},
             Case{"a shared edge from far off the frame", At(-9.0e6f, -3.0e6f), At(40.2f, 1.3f),
                  At(30.7f, 38.2f), At(1.1f, 37.6f)},
             Case{"a nearly level shared edge", At(-2.3f, 20.0001f), At(24.0f, 3.5f),
                  At(50.4f, 20.0f), At(24.0f, 36.5f)},
             Case{"edges through pixel centres", At(0.5f, 0.5f), At(40.5f, 0.5f), At(40.5f, 30.5f),
                  At(0.5f, 30.5f)},
         }) {
        SCOPED_TRACE(q.what);
        std::vector<std::uint32_t> pixels(W * H, 0);
        SoftwareRaster raster(pixels.data(), W, H, W);
        raster.Triangle(q.a, q.b, q.c, nullptr);
        raster.Triangle(q.a, q.c, q.d, nullptr);
        // Half white over black once is 128 a channel; a pixel drawn twice would be brighter.
        for (int row = 0; row < H; ++row)
            for (int x = 0; x < W; ++x) {
                // Rows are stored top first while y runs up, so the centre of row 0 is at y = 39.5
                // and that of row 39 at y = 0.5.
                const float px = x + 0.5f, py = static_cast<float>(H - row) - 0.5f;
                const std::uint32_t v = pixels[row * W + x] & 0xFF;
                // This holds for edge pixels too. A second blend of half white over 128 would give
                // 191 by the formula in the last test.
                ASSERT_TRUE(v == 0 || v == 128) << x << "," << row << " is " << v;
                const float s[4] = {Side(q.a, q.b, px, py), Side(q.b, q.c, px, py),
                                    Side(q.c, q.d, px, py), Side(q.d, q.a, px, py)};
                // The margin leaves pixels on or very near an outer edge undecided, since rounding
                // may put them on either side. They may be drawn or not, but never twice.
                const bool inside = s[0] > 1e-2f && s[1] > 1e-2f && s[2] > 1e-2f && s[3] > 1e-2f;
                const bool outside =
                    s[0] < -1e-2f || s[1] < -1e-2f || s[2] < -1e-2f || s[3] < -1e-2f;
                if (inside) {
                    ASSERT_EQ(v, 128u) << x << "," << row << " inside is left out";
                }
                if (outside) {
                    ASSERT_EQ(v, 0u) << x << "," << row << " outside is drawn";
                }
            }
    }
}

TEST(SoftwareRaster, AnUprightPictureAtOneTexelAPixelIsCopiedTexelForPixel) {
    constexpr int TW = 20, TH = 6;
    std::vector<std::uint32_t> texels(TW * TH);
    // The largest value, 119 * 997 = 118643, fits below the alpha byte, so the texels stay opaque
    // and no two are alike. A shift by one texel therefore can't go unnoticed.
    for (int i = 0; i < TW * TH; ++i) texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 997);
    const RasterTexture texture{texels.data(), TW, TH, TW, true};
    struct Case {
        const char* what;
        int left, bottom;  // where the picture's lower-left corner lands, pixels
        PixelBox clip;
    };
    // The cuts leave 13 columns of the picture at the left side, 11 at the right side and 8 in the
    // clip box, whose right bound is exclusive. Sampling must start at the right texel after a
    // cut: in the clip box the first visible column is 11 - 4 = 7.
    for (const Case& c : {Case{"inside the frame", 9, 12, {0, 0, W, H}},
                          Case{"cut by the frame's left side", -7, 3, {0, 0, W, H}},
                          Case{"cut by the frame's right side", 37, 30, {0, 0, W, H}},
                          Case{"cut by a clip box", 4, 10, {11, 0, 19, H}}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pixels(W * H, 0x123456);
        SoftwareRaster raster(pixels.data(), W, H, W);
        raster.SetClip(c.clip);
        const float x0 = static_cast<float>(c.left), y0 = static_cast<float>(c.bottom);
        auto v = [](float x, float y, float u, float tv) {
            return DrawVertex{x, y, 255, 255, 255, 255, u, tv};
        };
        // The texture's v runs down while y runs up, so the lower corners take 1 and the upper
        // ones 0.
        const DrawVertex a = v(x0, y0, 0, 1), b = v(x0 + TW, y0, 1, 1), d = v(x0, y0 + TH, 0, 0),
                         e = v(x0 + TW, y0 + TH, 1, 0);
        raster.Triangle(a, b, e, &texture);
        raster.Triangle(a, e, d, &texture);
        for (int row = 0; row < H; ++row)
            for (int x = 0; x < W; ++x) {
                // The picture's top line has ty = 5 and takes texel row 0. With bottom = 12 that
                // is frame row 22, as 40 - 1 - 22 - 12 = 5.
                const int tx = x - c.left, ty = (H - 1 - row) - c.bottom;  // texel column, row up
                const bool covered =
                    tx >= 0 && tx < TW && ty >= 0 && ty < TH && x >= c.clip.x0 && x < c.clip.x1;
                const std::uint32_t want =
                    covered ? texels[(TH - 1 - ty) * TW + tx] & 0xFFFFFFu : 0x123456u;
                ASSERT_EQ(pixels[row * W + x], want) << x << "," << row;
            }
    }
}

TEST(SoftwareRaster, ABlendedSpanMixesEachPixelByTheEightBitFormula) {
    // Spans of one to five pixels (two at a time, then an odd one) over pixels whose channels run
    // from 0 to 255, so every sum is near its largest somewhere.
    const std::uint32_t under[] = {0x000000, 0xFFFFFF, 0xFF00FF, 0x00FF00, 0x123456, 0xFEDCBA};
    // Multiplying by 257 and shifting by 16 stands in for dividing by 255, rounding down. The
    // added 257 keeps exact results whole: white over white sums to 65025, which gives 255 with it
    // and 254 without.
    auto mix = [](std::uint32_t s, std::uint32_t d, std::uint32_t a) {
        return ((s * a + d * (255 - a)) * 257 + 257) >> 16;
    };
    for (const std::uint8_t alpha : {1, 128, 254, 255})
        for (const DrawVertex colour :
             {DrawVertex{0, 0, 255, 255, 255, 255, 0, 0}, DrawVertex{0, 0, 0, 0, 0, 255, 0, 0},
              DrawVertex{0, 0, 200, 17, 99, 255, 0, 0}})
            for (int length = 1; length <= 5; ++length) {
                SCOPED_TRACE(testing::Message()
                             << "alpha " << int{alpha} << ", colour " << int{colour.r} << " "
                             << int{colour.g} << " " << int{colour.b} << ", length " << length);
                std::vector<std::uint32_t> pixels(W * H);
                // The frame width is a multiple of six, so a column has the same colour in every
                // row. Columns 3 to 7 start as entries 3, 4, 5, 0 and 1.
                for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = under[i % 6];
                // Blending overwrites the frame in place, so the expected values need the colours
                // from before.
                const std::vector<std::uint32_t> before = pixels;
                SoftwareRaster raster(pixels.data(), W, H, W);
                // Columns 3 to 3 + length of the frame's rows 10 to 13, y up.
                auto at = [&](float x, float y) {
                    return DrawVertex{x, y, colour.r, colour.g, colour.b, alpha, 0, 0};
                };
                const float x0 = 3, x1 = 3.0f + length, y0 = 10, y1 = 14;
                // The diagonal splits each row between the two triangles. At length 5 the lowest
                // row is four pixels from this one and one from the next.
                raster.Triangle(at(x0, y0), at(x1, y0), at(x1, y1), nullptr);
                raster.Triangle(at(x0, y0), at(x1, y1), at(x0, y1), nullptr);
                for (int row = 0; row < H; ++row)
                    for (int x = 0; x < W; ++x) {
                        const int i = row * W + x, up = H - 1 - row;
                        const std::uint32_t d = before[i];
                        const bool covered = x >= 3 && x < 3 + length && up >= 10 && up < 14;
                        // Red needs no mask after the shift because the top byte of these colours
                        // is zero. Pixels outside the rectangle must stay exactly as they were.
                        const std::uint32_t want =
                            covered ? (mix(colour.r, d >> 16, alpha) << 16) |
                                          (mix(colour.g, (d >> 8) & 0xFF, alpha) << 8) |
                                          mix(colour.b, d & 0xFF, alpha)
                                    : d;
                        ASSERT_EQ(pixels[i], want) << x << "," << row;
                    }
            }
}

}  // namespace
}  // namespace qv
