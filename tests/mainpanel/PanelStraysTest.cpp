// Files of an event folder's sub-folders without a picture of their name: a video, a RAW shot
// alone and the user's own folder keep their names and rows however often the folder is read;
// a file whose picture was deleted with the file manager is set aside, once, only when the
// picture renumbered to its old name would take it, and that picture's editing, the restore of
// its original and its deletion leave it alone.
#include "base/FolderRecords.h"
#include "base/PictureNames.h"
#include "support/PanelFixture.h"
#include "support/XdgScope.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>

#include <map>

namespace {

class PanelStrays : public PanelFixture {
protected:
    void Open(const wxString& folderPath, bool originals)
    {
        panel->OriginalFolderShown = originals;
        panel->ShownFileType = originals ? panel->OriginalFolderName : panel->MainFileType;
        panel->CurrentFolder = folderPath;
        panel->OpenPictureFolder(folderPath);
    }
    // Every file of the sub-folders with its bytes.
    std::map<wxString, std::string> SubFolderFiles() const
    {
        std::map<wxString, std::string> files;
        for (const char* sub : {"Original/", "NEF/", "Email/"})
            for (const wxString& name : PictureFolderFixture::FileNames(folder.EventFolder() + sub))
                files[wxString(sub) + name] = ReadWholeFile(folder.EventFolder() + sub + name);
        return files;
    }
    std::vector<wxString> RowsOf(const wxString& sub)
    {
        std::vector<wxString> names;
        for (const auto& [name, date] : folder.Rows(GetFolderIndex(folder.Db(), folder.EventFolder() + sub)))
            names.push_back(name);
        return names;
    }

    XdgScope xdg;
    TempDir outside;
};

} // namespace

TEST_F(PanelStrays, AFileWhosePictureWentIsSetAsideOnceAndNoPictureTakesIt)
{
    AddPictures(3, 2, "  Beach", true);
    const int originals = folder.AddSubFolder("Original");
    const int raws = folder.AddSubFolder("NEF");
    const int emails = folder.AddSubFolder("Email");
    const wxString event = folder.EventFolder();
    folder.AddFile(event + "Original/", "02  Beach.JPG", DateOfNumber(2), originals, "stray original");
    folder.AddFile(event + "NEF/", "02  Beach.NEF", DateOfNumber(2), raws, "stray raw");
    folder.AddFile(event + "Email/", "02  Beach.JPG", DateOfNumber(2), emails, "stray copy");
    // Picture 02 deleted with the file manager, its row by the start-up synchronisation.
    ASSERT_TRUE(wxRemoveFile(event + "02  Beach.JPG"));
    folder.Db().ExecuteUpdate("DELETE FROM Files WHERE FileName = '02  Beach.JPG' AND FolderIndex = " +
                              wxString::Format("%d", folder.FolderIndex()));
    const std::string third = ReadWholeFile(event + "03  Beach.JPG");
    panel->YearButton->SetLabel("2013");

    Open(event, false);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Beach", "02  Beach"}));
    EXPECT_EQ(ReadWholeFile(event + "02  Beach.JPG"), third);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"These files had no picture of their name; they were set aside "
                                    "under new names, so that the pictures given their names do not "
                                    "take them:\n" + event + "Email/02  Beach.JPG  ->  02  Beach.set-aside.JPG\n" +
                                    event + "NEF/02  Beach.NEF  ->  02  Beach.set-aside.NEF\n" + event +
                                    "Original/02  Beach.JPG  ->  02  Beach.set-aside.JPG"});
    const std::map<wxString, std::string> setAside = {
        {"Email/02  Beach.set-aside.JPG", "stray copy"},
        {"NEF/02  Beach.set-aside.NEF", "stray raw"},
        {"Original/02  Beach.set-aside.JPG", "stray original"}};
    EXPECT_EQ(SubFolderFiles(), setAside);
    EXPECT_EQ(RowsOf("Original/"), std::vector<wxString>{"02  Beach.set-aside.JPG"});
    EXPECT_EQ(RowsOf("NEF/"), std::vector<wxString>{"02  Beach.set-aside.NEF"});

    // Told once.
    Open(event, false);
    EXPECT_EQ(messages.Texts().size(), 1u);

    // Editing the new 02 keeps its own original.
    const wxString record = outside / "edited";
    panel->JpgEditor = xdg.Program("PhotoTool", "#!/bin/sh\nprintf x > '" +
                                                    std::string(record.utf8_str()) + "'\n");
    panel->FolderField->ChangeValue(folder.EventFolderName());
    Select({1});
    wxCommandEvent edit(wxEVT_BUTTON, panel->ExternalEditorButton->GetId());
    panel->OnExternalEditor(edit);
    ASSERT_TRUE(wxFileName::FileExists(record));
    EXPECT_EQ(ReadWholeFile(event + "Original/02  Beach.JPG"), third);
    std::map<wxString, std::string> expected = setAside;
    expected["Original/02  Beach.JPG"] = third;
    EXPECT_EQ(SubFolderFiles(), expected);

    // Restoring it gives back its original, not the stray.
    Open(event + "Original/", true);
    panel->FolderField->ChangeValue(folder.EventFolderName() + "/Original");
    EXPECT_EQ(Entries(), (std::vector<wxString>{"02  Beach", "02  Beach.set-aside"}));
    Select({0});
    wxCommandEvent restore;
    panel->OnRestorePictures(restore);
    EXPECT_EQ(ReadWholeFile(event + "02  Beach - Original.JPG"), third);
    EXPECT_EQ(SubFolderFiles(), expected);

    // Read again, the restored copy comes before it: the picture and its original become 03,
    // the set-aside files stay; its deletion takes its own original only.
    Open(event, false);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"01  Beach", "02  Beach - Original", "03  Beach"}));
    expected.erase("Original/02  Beach.JPG");
    expected["Original/03  Beach.JPG"] = third;
    EXPECT_EQ(SubFolderFiles(), expected);
    messages.QueueAnswer(wxYES);
    Select({2});
    panel->Vardelo::DeleteSelectedPictures();
    EXPECT_FALSE(wxFileName::FileExists(event + "03  Beach.JPG"));
    EXPECT_TRUE(messages.Texts().back().EndsWith("Its files in the sub-folders go with it:\nOriginal/03  Beach.JPG"))
        << messages.Texts().back();
    EXPECT_EQ(SubFolderFiles(), setAside);
    EXPECT_EQ(RowsOf("Original/"), std::vector<wxString>{"02  Beach.set-aside.JPG"});
    EXPECT_EQ(RowsOf("Email/"), std::vector<wxString>{"02  Beach.set-aside.JPG"});
}

// The folder of a month tried as a new user would: a video, a RAW shot without a JPEG, the
// user's own folder of favourites and folders of longer types. Read twice, the pictures are
// numbered and every other file keeps its name, bytes and row, and nothing is said; the
// "HEIC" and "TIFF" folders open as views of their pictures.
TEST_F(PanelStrays, FilesWithoutAPictureOfTheirNameKeepTheirNamesAndRows)
{
    const wxString event = folder.EventFolder();
    folder.AddFile(event, "01--IMG_0001.JPG", DateOfNumber(1));
    folder.AddFile(event, "03--IMG_0003.JPG", DateOfNumber(3));
    const std::map<wxString, wxString> own = {{"MOV", "02--MVI_0002.MOV"},
                                              {"NEF", "04--IMG_0004.NEF"},
                                              {"Fav", "05--Best.JPG"},
                                              {"HEIC", "06--IMG_0006.HEIC"},
                                              {"TIFF", "07--Scan.TIFF"}};
    std::map<wxString, int> indexes;
    for (const auto& [sub, name] : own) {
        indexes[sub] = folder.AddSubFolder(sub);
        folder.AddFile(event + sub + "/", name, "2013:07:14 10:00:00", indexes[sub], ("own " + name).ToStdString());
    }
    panel->YearButton->SetLabel("2013");
    const auto subFoldersUnchanged = [&] {
        for (const auto& [sub, name] : own) {
            SCOPED_TRACE(sub);
            EXPECT_EQ(PictureFolderFixture::FileNames(event + sub + "/"), std::vector<wxString>{name});
            EXPECT_EQ(ReadWholeFile(event + sub + "/" + name), ("own " + name).ToStdString());
            EXPECT_EQ(RowsOf(sub + "/"), std::vector<wxString>{name});
        }
    };

    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE(read);
        Open(event, false);
        EXPECT_EQ(Entries(), (std::vector<wxString>{"01--IMG_0001", "02--IMG_0003"}));
        EXPECT_EQ(PictureFolderFixture::FileNames(event),
                  (std::vector<wxString>{"01--IMG_0001.JPG", "02--IMG_0003.JPG"}));
        subFoldersUnchanged();
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    }

    for (const char* sub : {"HEIC", "TIFF"}) {
        SCOPED_TRACE(sub);
        panel->OpenFoundFolder(event + sub);
        EXPECT_TRUE(panel->TypeFolderShown);
        EXPECT_EQ(panel->ShownFileType, sub);
        EXPECT_EQ(panel->FolderField->GetValue(), folder.EventFolderName() + "/" + sub);
        EXPECT_EQ(Entries(), std::vector<wxString>{NameWithoutExtension(own.at(sub))});
    }
    subFoldersUnchanged();
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}
