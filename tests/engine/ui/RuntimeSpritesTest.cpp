/*
 * Tests the shared store of sprites made at run time: adding gives a new name or an empty one on
 * bad input, and finding hands out pixels that outlive removal.
 */
#include "engine/ui/RuntimeSprites.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeSpritesTest, NamesAreFreshAndASpriteGoesWhenRemoved) {
    // The store is shared by the whole process, so the test compares with the count it found
    // instead of with zero.
    const std::size_t before = eng::RuntimeSprites::Count();
    const std::string first = eng::RuntimeSprites::Add("Ad", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::string second = eng::RuntimeSprites::Add("Ad", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(eng::RuntimeSprites::IsRuntimeName(first));
    const auto sprite = eng::RuntimeSprites::Find(first);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    // Each pixel takes four bytes, so index 4 is the first byte of the second pixel.
    EXPECT_EQ(sprite->rgba[4], 5);
    const auto generation = eng::RuntimeSprites::Generation();
    eng::RuntimeSprites::Remove(first);
    EXPECT_NE(eng::RuntimeSprites::Generation(), generation);
    EXPECT_FALSE(eng::RuntimeSprites::Find(first));
    EXPECT_TRUE(sprite) << "a drawer holding the pixels keeps them";
    eng::RuntimeSprites::Remove(second);
    EXPECT_EQ(eng::RuntimeSprites::Count(), before);
}

TEST(RuntimeSpritesTest, PixelsThatDoNotFitTheSizeMakeNoSprite) {
    // 2 by 2 needs 16 bytes and gets 4. Below, 0 by 0 matches its zero bytes, yet it is refused
    // too.
    EXPECT_TRUE(eng::RuntimeSprites::Add("Ad", 2, 2, {1, 2, 3, 4}).empty());
    EXPECT_TRUE(eng::RuntimeSprites::Add("Ad", 0, 0, {}).empty());
}

}  // namespace
