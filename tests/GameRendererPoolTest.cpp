/*
 * Pins down the order in which the pool hands out, grows and takes back its nodes. Init fills it
 * with inactive children of a parent, Get activates the node at the head and moves the head on,
 * and ReleaseAll sets the head back to 0. Identity is checked by node address and by a running
 * count of nodes made.
 */
#include <gtest/gtest.h>

#include "render/ObjectPool.h"

namespace qv {
namespace {

// Objects that remember which one they are; some carry an opacity group.
NodeTemplate Numbered(int& made, bool withGroup) {
    // The counter is captured by reference and must outlive the pool's use of this factory,
    // because growth calls it again later.
    return [&made, withGroup] {
        auto n = std::make_unique<Node>("Obj" + std::to_string(made++));
        if (withGroup) n->opacity = std::make_unique<OpacityGroup>();
        // Starting away from the origin makes the position reset in Init visible.
        n->SetLocalPosition({5, 5, 5});
        return n;
    };
}

TEST(ObjectPool, InitMakesInactiveObjectsAtTheOriginUnderTheParent) {
    Node root("Root");
    int made = 0;
    ObjectPool pool;
    pool.Init(Numbered(made, true), root, 3, 2);
    ASSERT_EQ(pool.Size(), 3);
    EXPECT_EQ(root.Children().size(), 3u);
    for (Node* n : pool.Objects()) {
        EXPECT_EQ(n->Parent(), &root);
        EXPECT_FALSE(n->Active());
        EXPECT_EQ(n->LocalPosition(), (Vec3{}));
        EXPECT_EQ(n->opacity->alpha, 0.0f);
    }
    EXPECT_EQ(pool.Head(), 0);
}

TEST(ObjectPool, GetHandsOutInOrderAndGrowsByTheGrowthSizeWhenAllAreUsed) {
    Node root("Root");
    root.SetLocalPosition({1, 2, 0});
    int made = 0;
    ObjectPool pool;
    pool.Init(Numbered(made, true), root, 2, 3);
    Node& a = pool.Get({4, 6, 1});
    a.opacity.Edit().alpha = 1;
    Node& b = pool.Get({0, 0, 1});
    EXPECT_EQ(&a, pool.Objects()[0]);
    EXPECT_EQ(&b, pool.Objects()[1]);
    EXPECT_TRUE(a.Active());
    EXPECT_EQ(a.WorldPosition(), (Vec3{4, 6, 1}));
    // Get takes a world position. The root sits at (1, 2, 0), so the local position is (4-1, 6-2,
    // 1-0) = (3, 4, 1).
    EXPECT_EQ(a.LocalPosition(), (Vec3{3, 4, 1}));
    EXPECT_EQ(pool.Size(), 2);
    Node& c = pool.Get({});
    EXPECT_EQ(pool.Size(), 5);  // grew once, by three
    EXPECT_EQ(&c, pool.Objects()[2]);
    EXPECT_EQ(c.Name(), "Obj2");
    EXPECT_EQ(made, 5);
    EXPECT_EQ(pool.Head(), 3);
}

TEST(ObjectPool, ReleaseAllReusesTheSameObjectsInTheSameOrder) {
    Node root("Root");
    Node other("Other");
    int made = 0;
    ObjectPool pool;
    pool.Init(Numbered(made, false), root, 2, 2);
    Node& first = pool.Get({});
    Node& second = pool.Get({});
    pool.Get({});  // grows to 4
    // Moving a node away from the pool's parent separates the two release modes: false only
    // deactivates it, true also reparents it.
    second.SetParent(other);

    pool.ReleaseAll(false);
    for (Node* n : pool.Objects()) EXPECT_FALSE(n->Active());
    EXPECT_EQ(second.Parent(), &other);  // left where it was
    EXPECT_EQ(pool.Head(), 0);
    // This Get moves the head to 1, so the second release has to rewind it again.
    EXPECT_EQ(&pool.Get({}), &first);

    pool.ReleaseAll(true);
    EXPECT_EQ(second.Parent(), &root);  // put back under the pool's parent
    EXPECT_EQ(&pool.Get({}), &first);
    EXPECT_EQ(&pool.Get({}), &second);
    EXPECT_EQ(pool.Size(), 4);
    EXPECT_EQ(made, 4);  // nothing was made after the growth
}

}  // namespace
}  // namespace qv
