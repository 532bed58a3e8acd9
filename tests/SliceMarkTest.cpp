#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Material.h"
#include "scene/BoardArt.h"
#include "scene/ThemeZero.h"

namespace qv {
namespace {

// What a player sees of a node's visible parts: their shapes, sizes, turns and places.
void Outline(const Node& n, std::ostringstream& out) {
    if (!n.Active()) return;
    if (n.sprite)
        out << static_cast<int>(n.sprite->shape) << ' ' << n.sprite->size.x << 'x'
            << n.sprite->size.y << " t" << n.sprite->thickness << " r" << n.localEuler.z << " @"
            << n.localPosition.x << ',' << n.localPosition.y << ';';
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

// An empty place is a socket, darker than the face, not a white wedge like a slice.
TEST(SliceMarkTest, EmptyPlacesAreRecessedSockets) {
    MaterialLibrary materials;
    std::unique_ptr<Node> tile = MakeTile(materials);
    for (int k = 1; k <= 6; ++k) {
        const Node& socket = tile->Require("Inner/Base/Face/Socket" + std::to_string(k));
        const Node& slice = tile->Require("Inner/Slice" + std::to_string(k));
        EXPECT_EQ(socket.sprite->side, slice.sprite->side);
        const Color rim = socket.sprite->color, floor = socket.Require("Floor").sprite->color;
        EXPECT_LT(rim.r + rim.g + rim.b, floor.r + floor.g + floor.b);
        EXPECT_LT(floor.r + floor.g + floor.b,
                  BoardArt::TileFace.r + BoardArt::TileFace.g + BoardArt::TileFace.b);
    }
}

}  // namespace
}  // namespace qv
