/*
 * Checks which file names the cache accepts, and that writes, reads and deletes stay inside its
 * folder. The first test puts strings through the name check alone; the others use CacheFolder in
 * a real temporary folder, where links on the disk matter as much as names. They compare the
 * returned result and also the files on disk, since a refusal must leave everything outside
 * untouched.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/SafeCachePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using zenk::game::cross_promo_ads::CacheFolder;
using zenk::game::cross_promo_ads::SafeCachePath;

// Reads the disk without CacheFolder, so the checks do not lean on the code they test.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SafeCachePathTest, OnlyPlainRelativeNamesWithAShortExtensionPass) {
    struct Case {
        std::string path;
        bool safe;
    };
    // The limits are tried on both sides: 196 letters plus ".png" make 200 bytes and pass, 197
    // make 201 and fail. Eight parts pass, nine fail. The explicit length 7 keeps the zero byte
    // inside the string, which would otherwise end after "a". A hyphen is fine in a name but not
    // in an extension.
    const Case cases[] = {
        {"version.txt", true},
        {"Games/Deep_Reef/0.png", true},
        {"a-b.c/d.e/1.JPEG", true},
        {"x.12345678", true},
        {"x.123456789", false},  // extension over 8
        {"x.", false},
        {"x", false},     // no extension
        {".png", false},  // a dot file is no name with an extension
        {"a/b", false},
        {"", false},
        {"/etc/passwd.txt", false},
        {"../outside.png", false},
        {"a/../../outside.png", false},
        {"./a.png", false},
        {"a//b.png", false},
        {"a/b.png/", false},
        {"a\\b.png", false},
        {"C:/a.png", false},
        {"a:b.png", false},
        {std::string("a\0b.png", 7), false},
        {"a b.png", false},
        {"a%2e.png", false},
        {"caf\xc3\xa9.png", false},
        {"a/b/c/d/e/f/g/h.png", true},
        {"a/b/c/d/e/f/g/h/i.png", false},  // more than 8 parts
        {std::string(196, 'a') + ".png", true},
        {std::string(197, 'a') + ".png", false},  // 201 bytes
        {"a.p-g", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SafeCachePath::IsSafeRelativePath(c.path), c.safe);
    }
}

TEST(SafeCachePathTest, WritesCreateFoldersAndLeaveNoTemporaryBehind) {
    testing_support::TempFolder temp;
    const CacheFolder cache(temp / "data" / "ZenkCrossPromo");
    ASSERT_TRUE(cache.Write("Games/One/0.png", "first").ok);
    // Writing over an existing file must replace its content. The bytes go to a ".part" file on
    // the way, which must be gone afterwards.
    ASSERT_TRUE(cache.Write("Games/One/0.png", "second").ok);
    EXPECT_EQ(ReadAll(temp / "data/ZenkCrossPromo/Games/One/0.png"), "second");
    EXPECT_FALSE(std::filesystem::exists(temp / "data/ZenkCrossPromo/Games/One/0.png.part"));
    EXPECT_TRUE(cache.Exists("Games/One/0.png"));
    auto read = cache.Read("Games/One/0.png");
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, "second");
    EXPECT_TRUE(cache.Delete("Games/One/0.png").ok);
    EXPECT_FALSE(cache.Exists("Games/One/0.png"));
    EXPECT_TRUE(cache.Delete("Games/One/0.png").ok) << "nothing there afterwards counts as deleted";
    // An absent file has a flag of its own, so a caller can tell that there is simply nothing
    // cached yet.
    EXPECT_TRUE(cache.Read("Games/One/0.png").missing);
}

TEST(SafeCachePathTest, RefusedNamesTouchNothing) {
    testing_support::TempFolder temp;
    const CacheFolder cache(temp / "cache");
    // One name climbs out of the folder, one is absolute, and one uses backslashes, which separate
    // folders on Windows.
    for (const char* name : {"../outside.txt", "/tmp/abs.txt", "a\\..\\..\\b.txt"}) {
        SCOPED_TRACE(name);
        auto write = cache.Write(name, "x");
        EXPECT_FALSE(write.ok);
        EXPECT_EQ(write.error, "refused file name");
        EXPECT_FALSE(cache.Delete(name).ok);
        EXPECT_FALSE(cache.Read(name).ok);
        // A refused name gives an empty path, which a caller must check for before using it.
        EXPECT_TRUE(cache.PathOf(name).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(temp / "cache")) << "a refused write creates no folder either";
}

TEST(SafeCachePathTest, LinksOnTheWayAreNeverFollowed) {
    testing_support::TempFolder temp;
    const std::filesystem::path outside = temp / "outside";
    std::filesystem::create_directories(outside);
    { std::ofstream(outside / "victim.png") << "precious"; }
    const std::filesystem::path root = temp / "cache";
    std::filesystem::create_directories(root);
    // The names used below, such as "Games/new.png" and "file.png", pass the name check, so only a
    // look at the disk can refuse them.
    std::filesystem::create_directory_symlink(outside, root / "Games");
    std::filesystem::create_symlink(outside / "victim.png", root / "file.png");
    const CacheFolder cache(root);

    EXPECT_FALSE(cache.Write("Games/victim.png", "overwritten").ok);
    EXPECT_FALSE(cache.Write("Games/new.png", "new").ok);
    EXPECT_FALSE(cache.Delete("Games/victim.png").ok);
    EXPECT_FALSE(cache.Write("file.png", "overwritten").ok);
    EXPECT_FALSE(cache.Read("file.png").ok);
    EXPECT_FALSE(cache.Exists("file.png"));
    // Deleting is refused as well, although removing a link would not touch its target.
    EXPECT_FALSE(cache.Delete("file.png").ok);
    EXPECT_EQ(ReadAll(outside / "victim.png"), "precious");
    EXPECT_FALSE(std::filesystem::exists(outside / "new.png"));

    // A link planted where the temporary goes is replaced, not written through.
    std::filesystem::create_directories(root / "real");
    std::filesystem::create_symlink(outside / "victim.png", root / "real/a.png.part");
    EXPECT_TRUE(cache.Write("real/a.png", "mine").ok);
    EXPECT_EQ(ReadAll(outside / "victim.png"), "precious");
    EXPECT_EQ(ReadAll(root / "real/a.png"), "mine");

    // The cache folder itself as a link.
    std::filesystem::create_directory_symlink(outside, temp / "linked");
    // Here the name is plain and no link lies below the folder, so the root itself has to be
    // checked too.
    const CacheFolder linked(temp / "linked");
    EXPECT_FALSE(linked.Write("victim.png", "overwritten").ok);
    EXPECT_EQ(ReadAll(outside / "victim.png"), "precious");
}

}  // namespace
