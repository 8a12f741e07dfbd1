/*
 * Checks the two steps that lead to a camera folder: a list of root folders is built from a
 * configured text or a mount table together with a gvfs folder, and DCIM folders are then looked
 * for below those roots. The mount table comes in as text and the folders lie in temporary trees,
 * so the results do not depend on the media of the machine.
 */
#include "platform/MediaRoots.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaRoots, MountPointsWithEscapesAreDecodedAndFiltered)
{
    const std::string mountinfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "35 22 8:17 / /media/ann/CANON\\040EOS\\040DIGITAL rw,nosuid shared:2 - vfat /dev/sdb1 rw\n"
        "36 22 8:33 / /run/media/bob/USB\\011STICK rw shared:3 - exfat /dev/sdc1 rw\n"
        "37 22 8:49 / /mnt/card rw shared:4 - vfat /dev/sdd1 rw\n"
        "38 22 0:40 / /mnt rw shared:5 - tmpfs tmpfs rw\n"
        "39 22 0:41 / /media rw shared:6 - tmpfs tmpfs rw\n"
        "40 22 0:42 / /home/ann/media/x rw shared:7 - tmpfs tmpfs rw\n"
        "41 22 8:65 / /media/ann/back\\134slash rw shared:8 - vfat /dev/sde1 rw\n"
        "short line\n";
    // The root, the bare /mnt and /media and the folder under /home are dropped. The result is
    // sorted, not in table order: the line with back\134slash comes last in the table and second
    // here.
    EXPECT_EQ(RemovableMountPoints(mountinfo),
              (std::vector<wxString>{"/media/ann/CANON EOS DIGITAL", "/media/ann/back\\slash",
                                     "/mnt/card", "/run/media/bob/USB\tSTICK"}));
    EXPECT_EQ(DecodeMountField("a\\040b\\"), "a b\\");
    // Octal 303 251 are the two UTF-8 bytes of one letter, so the escapes must become bytes before
    // the bytes become text.
    EXPECT_EQ(DecodeMountField("\\303\\251t\\303\\251"), wxString::FromUTF8("été"));
}

TEST(MediaRoots, OnlyBlanksSeparateTheFieldsOfAMountLine)
{
    // The kernel leaves CR, VT and FF unescaped: they belong to the mount point.
    const std::string mountinfo =
        "35 22 8:17 / /media/a\vb rw shared:2 - vfat /dev/sdb1 rw\n"
        "36 22 8:33 / /media/c\fd\re rw shared:3 - vfat /dev/sdc1 rw\n"
        "37 22 8:49 /  /mnt/two\\040blanks   rw shared:4 - vfat /dev/sdd1 rw\n";
    EXPECT_EQ(RemovableMountPoints(mountinfo),
              (std::vector<wxString>{"/media/a\vb", "/media/c\fd\re", "/mnt/two blanks"}));
    EXPECT_EQ(MountInfoField("1 2 3 4 5", 4), "5");
    // Fields count from 0, so index 4 needs a fifth field; without one the text is empty.
    EXPECT_EQ(MountInfoField("1 2 3 4", 4), "");
    EXPECT_EQ(MountInfoField("1\t2 3", 1), "3");
}

TEST(MediaRoots, CamerasAreFoundOnCardsAndPhonesThenInTheDataFolder)
{
    TempDir media;
    // A stick without pictures, then a phone over MTP whose storage holds "dcim".
    MakeFolders(media / "stick/Documents");
    MakeFolders(media / "gvfs/mtp:host=Phone/Internal shared storage/dcim/Camera");
    MakeFolders(media / "data/DCIM/MyPhotos");
    std::vector<wxString> roots =
        MediaRootsFrom(media / "stick" + ":" + media / "missing", "", media / "gvfs");
    // Whether a configured root exists is not checked at this step: the folder that was not made
    // stays in the list.
    EXPECT_EQ(roots, (std::vector<wxString>{media / "stick", media / "missing",
                                            media / "gvfs/mtp:host=Phone"}));
    EXPECT_EQ(FindCameraFolder(roots, media / "data"),
              media / "gvfs/mtp:host=Phone/Internal shared storage/dcim");

    // A card in the first root wins.
    MakeFolders(media / "card/DCIM/100CANON");
    roots.insert(roots.begin(), media / "card");
    EXPECT_EQ(FindCameraFolder(roots, media / "data"), media / "card/DCIM");

    // Without a camera, the data folder's DCIM counts only when MyPhotos holds a file.
    const std::vector<wxString> none{media / "stick"};
    EXPECT_EQ(FindCameraFolder(none, media / "data"), "");
    WriteTextFile(media / "data/DCIM/MyPhotos/phone.jpg", "x");
    EXPECT_EQ(FindCameraFolder(none, media / "data"), media / "data/DCIM");
}

TEST(MediaRoots, TheConfiguredRootsReplaceTheMountTable)
{
    const std::string mountinfo = "37 22 8:49 / /mnt/card rw shared:4 - vfat /dev/sdd1 rw\n";
    EXPECT_EQ(MediaRootsFrom("", mountinfo, ""), (std::vector<wxString>{"/mnt/card"}));
    // The empty entry between the two colons is dropped.
    EXPECT_EQ(MediaRootsFrom("/a::/b", mountinfo, ""), (std::vector<wxString>{"/a", "/b"}));
}

} // namespace
