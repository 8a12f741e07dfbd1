// A main panel in a frame over a real master folder (PictureFolderFixture), without its
// start-up sequence: the panel shows the fixture's event folder, and tests drive it through
// its controls' events.
#pragma once

#include "mainpanel/Vardelo.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

class wxFrame;

// Records the calls that go to other parts of the panel.
class ObservedPanel : public Vardelo {
public:
    explicit ObservedPanel(wxWindow* parent) : Vardelo(parent) {}

    void DeleteSelectedPictures() override { ++Deletions; }
    void RotatePicture(int degrees) override { Rotations.push_back(degrees); }
    void EnlargePicture(const wxString& path) override { Enlarged.push_back(path); }

    int Deletions = 0;
    std::vector<int> Rotations;
    std::vector<wxString> Enlarged;
};

class PanelFixture : public ::testing::Test {
protected:
    PanelFixture();
    ~PanelFixture() override;

    // Shows the event folder's pictures (names without extension) in the list.
    void ShowFolder(const std::vector<wxString>& entries, int numberWidth);
    // Pictures of the event folder, file and row, named `number` + separator + caption.
    std::vector<wxString> AddPictures(int count, int width, const wxString& separatorAndCaption,
                                      bool realJpegs = false);
    std::vector<wxString> Entries() const;
    // Selects exactly these entries, one click each (the first alone, the others added).
    void Select(const std::vector<int>& indices);

    TempDir dataFolder;
    PictureFolderFixture folder;
    MessageRecorder messages;
    wxFrame* frame = nullptr;
    ObservedPanel* panel = nullptr;
};

// The date a picture of AddPictures gets: 2013:07:14 10:mm:ss from its number.
wxString DateOfNumber(int number);
