/*
 * Pins down the path helpers on plain strings: joining and trimming separators, taking leaf and
 * parent, testing containment under a root, and judging names and extensions. Nothing here creates
 * a file, so the results follow from the text alone.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, JoinAndSeparators)
{
    EXPECT_EQ(JoinPath("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(JoinPath("/a/b/", "c"), "/a/b/c");
    EXPECT_EQ(EnsureTrailingSeparator("/a"), "/a/");
    EXPECT_EQ(StripTrailingSeparator("/a//"), "/a");
    EXPECT_EQ(StripTrailingSeparator("/"), "/");
    // The closing separator does not count as a component, so 2 yields "2012" and "2012 05 Trip".
    EXPECT_EQ(LastPathComponents("/m/2010s/2012/2012 05 Trip/", 2), "2012/2012 05 Trip");
    EXPECT_EQ(PathLeaf("/a/b/c/"), "c");
    EXPECT_EQ(ParentFolder("/a/b/c/"), "/a/b/");
    EXPECT_EQ(ParentFolder("/a/b/c.jpg"), "/a/b/");
}

TEST(Paths, InsideRoot)
{
    // Dots are worked out before comparing: "/m/a/../../etc" is "/etc". A match must end at a
    // separator, so "/mx" is not in "/m", while "..b" is an ordinary name.
    struct Case {
        const char* path;
        const char* root;
        bool inside;
    } cases[] = {
        {"/m/a/b.jpg", "/m/", true},   {"/m", "/m/", true},
        {"/m/../x/b.jpg", "/m/", false}, {"/mx/b.jpg", "/m", false},
        {"relative/b.jpg", "/m/", false}, {"/m/a/../../etc", "/m", false},
        {"/m/..", "/m", false},          {"/m/a/./../../x", "/m/", false},
        {"/m/a/..b/c", "/m", true},      {"/m//a/", "/m", true},
        {"/r/../m/a", "/r/../m/", true}, {"/ma/b", "/m/", false},
        {"/", "/", true},                {"/m/./a", "/m", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPathInside(c.path, c.root), c.inside) << c.path << " in " << c.root;
}

TEST(Paths, SafeComponentsAndExtensions)
{
    EXPECT_TRUE(IsSafePathComponent("2012 05 Trip"));
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(IsSafePathComponent(bad)) << bad;
    EXPECT_TRUE(HasExtensionNoCase("x.JpG", "jpg"));
    // The wanted extension may carry its dot.
    EXPECT_TRUE(HasExtensionNoCase("x.jpg", ".JPG"));
    EXPECT_FALSE(HasExtensionNoCase("x.jpeg", "jpg"));
    EXPECT_EQ(FileExtension("a.b.MTS"), "MTS");
    EXPECT_EQ(FileExtension("noext"), "");
}
