#include <gtest/gtest.h>

#include "levels/LevelHelper.h"

namespace qv {
namespace {

TEST(LevelHelperSmoke, PackPath) { EXPECT_EQ(LevelHelper::PackPath(7), "Levels/levelsp7s1"); }

}  // namespace
}  // namespace qv
