// The toolkit's own folder chooser, driven from a test as a user drives it: the chooser that a
// window opens is found on the screen, a row is double-clicked with the mouse and Enter is
// pressed on the keyboard.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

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

private:
    class Watch;

    std::unique_ptr<Watch> watch_;
    void* chooser_ = nullptr;
    bool ran_ = false;
};
