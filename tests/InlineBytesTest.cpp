#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/InlineBytes.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Count(std::size_t n, std::uint8_t from = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(from + i);
    return out;
}

// Every length around the in-place room: growing by push_back, resizing and assigning over
// the last contents keep exactly the bytes asked for.
TEST(InlineBytesTest, KeepsTheBytesAcrossTheInPlaceRoom) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 40u}) {
        SCOPED_TRACE(n);
        const Bytes counted = Count(n);
        InlineBytes grown;
        for (std::uint8_t b : counted) grown.push_back(b);
        EXPECT_EQ(grown, counted);

        InlineBytes assigned{9, 9, 9};
        const Bytes source = Count(n, 50);
        assigned.assign(source.begin(), source.end());
        EXPECT_EQ(assigned, source);
        assigned.assign(n, 7);
        EXPECT_EQ(assigned, Bytes(n, 7));

        InlineBytes resized = grown;
        resized.resize(n + 20, 5);
        Bytes expected = Count(n);
        expected.resize(n + 20, 5);
        EXPECT_EQ(resized, expected);
        resized.resize(n);
        EXPECT_EQ(resized, Count(n));
    }
}

TEST(InlineBytesTest, CopiesAndMovesInPlaceAndHeapBytes) {
    for (std::size_t n : {4u, 9u, 16u, 17u, 50000u}) {
        SCOPED_TRACE(n);
        InlineBytes a;
        const Bytes source = Count(n, 3);
        a.assign(source.begin(), source.end());
        InlineBytes copy = a;
        copy[0] = 99;  // a copy shares no bytes with its source
        EXPECT_EQ(a, source);

        InlineBytes moved = std::move(a);
        EXPECT_EQ(moved, source);
        EXPECT_TRUE(a.empty());
        a.push_back(1);  // a moved-from array is usable again
        EXPECT_EQ(a, Bytes{1});

        copy = moved;
        EXPECT_EQ(copy, source);
        moved = std::move(copy);
        EXPECT_EQ(moved, source);
        moved = InlineBytes{1, 2};
        EXPECT_EQ(moved, (Bytes{1, 2}));
        EXPECT_THROW(moved.at(2), std::out_of_range);
    }
}

}  // namespace
}  // namespace qv
