// The toolkit's own folder chooser, driven from a test as a user drives it: the chooser that a
// window opens is found on the screen, a row is double-clicked with the mouse and Enter is
// pressed on the keyboard.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDialog;
class wxWindow;

class FolderChooserDriver {
public:
    // `actions` run inside the chooser's own modal loop as soon as it is on the screen; a
    // chooser they leave open is cancelled. The chooser keeps its settings in memory and leaves
    // the desktop's list of recent folders alone: a test changes nothing a later run sees.
    explicit FolderChooserDriver(std::function<void(FolderChooserDriver&)> actions);
    ~FolderChooserDriver();
    FolderChooserDriver(const FolderChooserDriver&) = delete;
    FolderChooserDriver& operator=(const FolderChooserDriver&) = delete;

    // Whether the chooser came and the actions ran.
    bool Ran() const { return ran_; }

    // The user's way to `folder`, the one entry of `parent`: shows `parent`, opens `folder`
    // with a double-click and takes it with Enter; whether every step came through.
    bool DoubleClickAndEnter(const wxString& parent, const wxString& folder);

private:
    class Watch;

    // Shows `folder` as a pick in the chooser's side bar would, and waits until its `rows`
    // entries are listed.
    bool ShowFolder(const wxString& folder, int rows);
    // The folder the chooser shows, without a trailing separator.
    wxString ShownFolder() const;
    // Double-clicks the entry at `row` (in the chooser's order) with the mouse and waits until
    // the chooser shows `opened`.
    bool DoubleClickRow(int row, const wxString& opened);
    // Presses Enter and waits until the chooser is gone.
    bool PressEnter();

    std::unique_ptr<Watch> watch_;
    void* chooser_ = nullptr;
    bool ran_ = false;
};

// What a user's pick of a folder came to.
struct FolderPick {
    bool chooserCame = false;
    bool taken = false; // opened with a double-click and taken with Enter
    std::vector<std::string> complaints; // the toolkit's critical ones, from the first click on
};

// Runs `dialog` modally as a user meets it: once it is placed and has the keyboard, `opener`
// is clicked, and in the chooser it opens the user double-clicks `folder`, the one entry of
// `parent`, and takes it with Enter. The dialog is cancelled then.
FolderPick PickFolderThrough(wxDialog& dialog, wxWindow* opener, const wxString& parent,
                             const wxString& folder);
