#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ColourVision.h"
#include "engine/core/Material.h"
#include "engine/render/ShapeGeometry.h"
#include "scene/BoardArt.h"
#include "scene/ThemeTable.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

// What a player sees of a node's visible parts: their shapes, sizes, turns and places.
void Outline(const Node& n, std::ostringstream& out) {
    if (!n.Active()) return;
    if (n.sprite)
        out << static_cast<int>(n.sprite->shape) << ' ' << n.sprite->size.x << 'x'
            << n.sprite->size.y << " t" << n.sprite->thickness << " r" << n.LocalEuler().z << " @"
            << n.LocalPosition().x << ',' << n.LocalPosition().y << ';';
    for (const auto& c : n.Children()) Outline(*c, out);
}

// Slice colours never stand alone: each code, the wildcard too, is drawn with a shape of its own
// on every side of the tile, in every theme colour it may be given.
TEST(SliceMarkTest, EachColourCodeDrawsADifferentMarkOnEverySide) {
    MaterialLibrary materials;
    std::unique_ptr<Node> tile = MakeTile(materials);
    const ThemeZeroSlices theme;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        Node& slice = tile->Require("Inner/Slice" + std::to_string(k));
        std::set<std::string> looks;
        for (int code : {1, 2, 4, 8}) {
            DressSlice(slice, code, theme.GetSliceColor(code));
            EXPECT_EQ(slice.sprite->color, theme.GetSliceColor(code));  // the theme's colour stays
            std::ostringstream out;
            for (const auto& c : slice.Children()) Outline(*c, out);
            EXPECT_FALSE(out.str().empty()) << code;
            looks.insert(out.str());
        }
        EXPECT_EQ(looks.size(), 4u);
        // Dressed again as an ordinary colour, the joker's parts are gone.
        DressSlice(slice, 1, theme.GetSliceColor(1));
        std::ostringstream again;
        for (const auto& c : slice.Children()) Outline(*c, again);
        EXPECT_EQ(looks.count(again.str()), 1u);
        EXPECT_FALSE(slice.Require("JokerRim").Active());
    }
}

// A mark stands out from its slice by lightness, so it still reads with no colour vision at all.
TEST(SliceMarkTest, MarksDifferInLightnessFromTheirSlice) {
    MaterialLibrary materials;
    std::unique_ptr<Node> tile = MakeTile(materials);
    Node& slice = tile->Require("Inner/Slice3");
    auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const Color colours[] = {ThemeZero::SliceClr1, ThemeZero::SliceClr2, ThemeZero::SliceClr3,
                             Color::Hex(0x0054AF), Color::Hex(0xFFE459)};
    for (int code : {1, 2, 4})
        for (Color c : colours) {
            DressSlice(slice, code, c);
            const Node& mark = slice.Require(BoardArt::MarkName(code));
            ASSERT_NE(mark.sprite, nullptr);
            EXPECT_GT(std::abs(luma(mark.sprite->color) - luma(c)), 0.15f) << code;
            for (const auto& part : mark.Children())
                EXPECT_GT(std::abs(luma(part->sprite->color) - luma(c)), 0.15f) << code;
        }
}

// The wildcard is a bright card, never a hole or a burn: at least half as light as the theme's
// darkest ordinary slice, and its star stands out from it however the player sees colour.
TEST(SliceMarkTest, TheWildcardIsABrightCardWhoseStarReadsInEveryColourVision) {
    MaterialLibrary materials;
    std::unique_ptr<Node> tile = MakeTile(materials);
    Node& slice = tile->Require("Inner/Slice4");
    const std::vector<GameTheme> themes = BuildGameThemes();
    for (std::size_t t = 0; t < themes.size(); ++t) {
        const GameTheme& theme = themes[t];
        DressSlice(slice, 8, theme.SliceClr4);
        const Color card =
            test::Over(slice.Require("JokerRim/Inner").sprite->color, BoardArt::TileFace);
        const Color star = slice.Require(BoardArt::MarkName(8)).sprite->color;
        for (test::Vision v : test::Visions) {
            SCOPED_TRACE(std::string(test::VisionName(v)) + ", theme " + std::to_string(t));
            double darkest = 1;
            for (Color c : {theme.SliceClr1, theme.SliceClr2, theme.SliceClr3})
                darkest = std::min(darkest, test::RelativeLuminance(test::Seen(v, c)));
            EXPECT_GE(test::RelativeLuminance(test::Seen(v, card)), 0.5 * darkest);
            EXPECT_GE(test::Contrast(test::Seen(v, star), test::Seen(v, card)), 3.0);
        }
    }
}

// A sliding copy's marks, made when it is dressed, show only inside the cells' masks like the
// slice under them, and over the board's tiles.
TEST(SliceMarkTest, ACopysMarksDrawInsideTheMasksLikeItsSlice) {
    MaterialLibrary materials;
    std::unique_ptr<Node> proxy = MakeTileProxy(materials);
    Node& slice = proxy->Require("Inner/Slice2");
    const ThemeZeroSlices theme;
    for (int code : {8, 1, 2, 4}) {
        SCOPED_TRACE(code);
        DressSlice(slice, code, theme.GetSliceColor(code));
        std::vector<const Node*> drawn{&slice.Require(BoardArt::MarkName(code))};
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (const auto& c : drawn[i]->Children()) drawn.push_back(c.get());
        if (code == 8) drawn.push_back(&slice.Require("JokerRim"));
        for (const Node* n : drawn) {
            ASSERT_NE(n->sprite, nullptr) << n->Name();
            EXPECT_EQ(n->sprite->mask, MaskInteraction::VisibleInsideMask) << n->Name();
            EXPECT_EQ(n->sprite->sortingOrder, slice.sprite->sortingOrder) << n->Name();
        }
    }
}

// An empty place is a socket lying exactly where its slice would, a dent in the face shaded
// from a floor near the face's own colour at the centre to a darker lip: not a flat wedge like
// a slice.
TEST(SliceMarkTest, EmptyPlacesAreRecessedSockets) {
    MaterialLibrary materials;
    std::unique_ptr<Node> tile = MakeTile(materials);
    auto corners = [](const Node& n) {
        std::vector<std::pair<int, int>> out;  // in hundredths of a unit, for a stable compare
        const Affine m = n.WorldMatrix();
        for (Vec2 p : ShapeOutline(*n.sprite, n.LocalRect())) {
            const Vec2 w = m.Apply2(p);
            out.emplace_back(static_cast<int>(std::lround(w.x * 100)),
                             static_cast<int>(std::lround(w.y * 100)));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    auto sum = [](Color c) { return c.r + c.g + c.b; };
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const Node& socket = tile->Require("Inner/Base/Face/Socket" + std::to_string(k));
        const Node& slice = tile->Require("Inner/Slice" + std::to_string(k));
        EXPECT_EQ(corners(socket), corners(slice));
        ASSERT_TRUE(socket.sprite->gradient);
        // The gradient runs over the box; the wedge fills its upper half from the centre out.
        const Color lip = socket.sprite->color;
        const Color floor = Lerp(socket.sprite->colorBottom, lip, 0.5f);
        EXPECT_LT(sum(lip) + 0.1f, sum(floor));
        EXPECT_LE(sum(floor), sum(BoardArt::TileFace));
        EXPECT_LT(sum(lip) + 0.3f, sum(BoardArt::TileFace));
        EXPECT_TRUE(socket.Children().empty());  // one shape: a board has many empty places
    }
}

}  // namespace
}  // namespace qv
