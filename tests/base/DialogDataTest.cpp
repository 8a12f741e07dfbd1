// The dialog data objects hold values of their own once copied, and start as the dialogs
// expect.
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <wx/font.h>

TEST(DialogData, CopiedFontsAndListsAreValuesNotShared)
{
    SettingsDTX source;
    source.CollectionFileTypes.Add("JPG");
    source.GlobalFont = wxFont(wxFontInfo(11).FaceName("Sans"));
    SettingsDTX copy;
    copy.CopyFrom(source);
    source.CollectionFileTypes.Add("MOV");
    source.GlobalFont.SetPointSize(20);
    EXPECT_EQ(copy.CollectionFileTypes.size(), 1u);
    EXPECT_EQ(copy.GlobalFont.GetPointSize(), 11);
}

TEST(DialogData, NewSettingsDataStartsInPrefixModeWithoutNameCorrection)
{
    const SettingsDTX fresh;
    EXPECT_TRUE(fresh.Values.PrefixMode);
    EXPECT_FALSE(fresh.Values.GlobalNameCorrectionEnabled);
    EXPECT_TRUE(fresh.Values.BaseMasterFolder.empty());
    EXPECT_TRUE(fresh.CollectionFileTypes.empty());
}
