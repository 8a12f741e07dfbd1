#include "settings/PicturePathAbbreviation.h"

#include <gtest/gtest.h>

namespace {

struct AbbreviationCase {
    const char* master;
    const char* path;
    const char* expected;
};

TEST(AbbreviateFolderPath, ShortFormsOfPicturePaths)
{
    const AbbreviationCase cases[] = {
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/012--Anna.JPG", "2015 07 14 Lake/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/NEF/012--Anna.NEF",
         "2015 07 14 Lake/NEF/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/Email/012--Anna.JPG",
         "2015 07 14 Lake/Email/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/Original/012--Anna.jpg",
         "2015 07 14 Lake/Original/012--Anna"},
        // A type folder spelt in lower case or named by a longer type is one.
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/nef/012--Anna.NEF",
         "2015 07 14 Lake/nef/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/HEIC/IMG_0012.heic",
         "2015 07 14 Lake/HEIC/IMG_0012"},
        // The user's own folders are no type folders, whatever their names.
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/best/012--Anna.JPG", "best/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/SELECTS/012--Anna.JPG", "SELECTS/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/Fav/012--Anna.JPG", "Fav/012--Anna"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/MOV/012--Anna.JPG", "MOV/012--Anna"},
        {"/photos/", "/photos/Holland/2010s/2015/Dunes/003--Sea.JPG", "Holland...Dunes/003--Sea"},
        // A remote master folder elsewhere: no place in front, only "...".
        {"/photos/", "/mnt/nas/photos/2010s/2015/Dunes/003--Sea.JPG", "...Dunes/003--Sea"},
        // A full stop in a folder name is part of the name.
        {"/photos/", "/photos/2010s/2012/2012 05 St. Louis/004  Arch.JPG", "2012 05 St. Louis/004  Arch"},
        {"/photos/", "/photos/2010s/2015/2015 07 14 Lake/", "2015 07 14 Lake/"},
    };
    for (const AbbreviationCase& c : cases)
        EXPECT_EQ(AbbreviateFolderPath(wxString::FromUTF8(c.master), wxString::FromUTF8(c.path)),
                  wxString::FromUTF8(c.expected))
            << c.path;
}

} // namespace
