/*
 * Checks how .NET generic type names are taken apart: matching one against a definition and a
 * single argument without regard to assembly details, and splitting one into its definition and
 * arguments even when an argument is itself generic.
 */
#include <gtest/gtest.h>

#include "engine/nrbf/TypeName.h"

namespace qv::nrbf {
namespace {

TEST(NrbfTypeNameTest, MatchesGenericsWithoutLibraryParts) {
    constexpr std::string_view list = "System.Collections.Generic.List`1";
    struct Case {
        const char* name;
        bool matches;
    };
    // The accepted names differ just in the assembly details and brackets around JSHexData. The
    // refusals cover a wrong argument, a wrong definition, a second argument, a missing closing
    // bracket and names with no argument list.
    for (const Case& c : {
             Case{"System.Collections.Generic.List`1[[JSHexData, Assembly-CSharp, Version=0.0.0.0, "
                  "Culture=neutral, PublicKeyToken=null]]",
                  true},
             Case{"System.Collections.Generic.List`1[[JSHexData, Game, Version=2.1.0.0]]", true},
             Case{"System.Collections.Generic.List`1[[JSHexData]]", true},
             Case{"System.Collections.Generic.List`1[JSHexData]", true},
             Case{"System.Collections.Generic.List`1[[JSLvlData, Assembly-CSharp]]", false},
             Case{"System.Collections.Generic.Stack`1[[JSHexData, Assembly-CSharp]]", false},
             Case{"System.Collections.Generic.List`1[[JSHexData, A], [JSHexData, A]]", false},
             Case{"System.Collections.Generic.List`1[[JSHexData, A]", false},
             Case{"System.Collections.Generic.List`1", false},
             Case{"JSHexData[]", false},
         })
        EXPECT_EQ(IsGenericOf(c.name, list, "JSHexData"), c.matches) << c.name;
}

TEST(NrbfTypeNameTest, SplitsNestedArguments) {
    auto parsed = ParseTypeName(
        "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],"
        "[System.Collections.Generic.List`1[[Cell, Game]], mscorlib]]");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Definition, "System.Collections.Generic.Dictionary`2");
    ASSERT_EQ(parsed->Arguments.size(), 2u);
    EXPECT_EQ(parsed->Arguments[0], "System.String");
    // The outer mscorlib is cut off, but the comma inside the nested brackets belongs to the inner
    // name and stays, so the split must follow bracket depth.
    EXPECT_EQ(parsed->Arguments[1], "System.Collections.Generic.List`1[[Cell, Game]]");
    EXPECT_EQ(ParseTypeName("JSHexData[]")->Definition, "JSHexData[]");
}

}  // namespace
}  // namespace qv::nrbf
