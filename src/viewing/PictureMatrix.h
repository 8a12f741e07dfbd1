// The thumbnail matrix: a paged grid of a picture list, shown beside its caller.
#pragma once

#include "base/ViewerReport.h"
#include "viewing/MatrixLayout.h"
#include "viewing/PictureLoader.h"
#include "viewing/PictureToMove.h"
#include "viewing/ViewerLifetime.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MatrixCanvas;
class wxBitmapButton;
class wxBoxSizer;
class wxSlider;
class wxSQLite3Database;
class wxStaticText;

// What the matrix shows and what it reports, by value: the caller hands it over before the
// matrix is shown and reads it back from the window (held by a weak reference) once the
// matrix reported that it is done.
class PictureMatrixDTX {
public:
    int StartIndex = 0;
    bool RealFolder = false; // false for a virtual folder of search results
    wxSize WindowSize;
    // Deletions made elsewhere while the matrix was hidden, as indices of its list.
    std::vector<int> DeletedIndices;
    wxString Title;   // the folder text, carried for the caller
    int ClickedIndex = 0; // out: -1 when closed without a choice
    bool FirstShow = false;
    int Rows = 0; // 1 to 6, written back from the slider
    // Full paths in display order: the matrix's own list, which its moves and deletions change.
    wxArrayString Pictures;
    wxSQLite3Database* Database = nullptr;
    wxString MasterFolder; // rows of folders inside it only are changed
    // Out: the matrix was left (a click or a close), by closing it, with every picture deleted;
    // pictures were deleted or moved since it was first shown.
    bool Done = false;
    bool Closed = false;
    bool AllDeleted = false;
    bool Deleted = false;
    bool Moved = false;

    void CopyFrom(const PictureMatrixDTX& other) { *this = other; }
};

// The number a cell's label shows: the leading digits of the file name without extension.
wxString MatrixLabelOf(const wxString& path);

// The window's own record of its pictures, indexed like its list: each picture keeps an
// identity for the whole life of the window, and a thumbnail for the row count shown while it
// lies on the page or next to it. Nothing here touches a window.
class MatrixPictures {
public:
    enum class State { None, Requested, Loaded, Failed };
    struct Thumbnail {
        State state = State::None;
        wxImage image; // fitted to the thumbnail square of the row count shown
        wxString reason; // why a Failed one is not shown, when it is told
    };
    // Indices from `begin` up to (not including) `end`.
    struct Span {
        int begin = 0;
        int end = 0;
        int Length() const { return end > begin ? end - begin : 0; }
        bool Contains(int index) const { return index >= begin && index < end; }
    };
    struct Entry {
        uint64_t id = 0;
        wxString path;
        Thumbnail thumbnail;
    };

    void Reset(const wxArrayString& paths);
    size_t Size() const { return entries_.size(); }
    const Entry& At(size_t index) const { return entries_[index]; }
    Thumbnail& ThumbnailOf(size_t index) { return entries_[index].thumbnail; }
    // The index of the picture with this identity; -1 when it is gone.
    int IndexOf(uint64_t id) const;
    void Erase(size_t index);
    // Picture `from` goes to position `to`; the pictures between close up.
    void Move(size_t from, size_t to);
    // The paths after a rename of the list, in its order.
    void SetPaths(const wxArrayString& paths);
    // Brings the record in line with a list that someone else changed: a picture whose path
    // is still there keeps its identity and thumbnails, the others come new.
    void Sync(const wxArrayString& paths);
    // Forgets the thumbnails asked for but not delivered (their requests were cancelled).
    void ForgetRequests();
    // Keeps the thumbnails of the pictures from `from` up to (not including) `to` only.
    void KeepThumbnails(size_t from, size_t to);
    // Forgets every thumbnail (the row count changed).
    void DropThumbnails();
    // The bytes of pixels the thumbnails hold.
    size_t ThumbnailBytes() const;
    // The paths in order.
    wxArrayString Paths() const;

private:
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

class PictureMatrix : public wxDialog {
public:
    static constexpr int DialogId = 10123;
    static constexpr int BackId = 10124;
    static constexpr int RowsSliderId = 10125;
    static constexpr int ResumeId = 10126;
    static constexpr int MoveTimerId = 10128;
    static constexpr int RowsTimerId = 10132;
    // MoveState values.
    static constexpr int NoMove = 0;
    static constexpr int MovePending = 1;
    static constexpr int MoveDone = -1;

    PictureMatrix() = default;
    PictureMatrix(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~PictureMatrix() override;
    bool Create(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    void CreateControls();

    bool TransferDataToWindow() override;

    PictureMatrixDTX Data;
    // Sent once Done is set (a click or a close), and when the window goes.
    ViewerReport Report{[this](std::function<void()> task) { lifetime_.WhenIdle(std::move(task)); }};

    // ---- What a test or the slide show may look at.
    int FirstIndex() const { return first_; }
    const MatrixLayout& PageLayout() const { return layout_; }
    int CurrentRows() const { return rows_; }
    // Every cell of the page holds its thumbnail (or the placeholder of an unreadable file).
    bool PageLoaded() const;
    // The window that draws the page and takes its clicks.
    MatrixCanvas* PageCanvas() const { return canvas_; }
    // Cells in page order; a cell shows picture FirstIndex() + cell while it is filled. Its
    // square frame in the page window's coordinates, the image its thumbnail shows (not Ok
    // while it shows none) and its label's text.
    wxRect CellRect(int cell) const;
    wxImage CellThumbnail(int cell) const;
    wxString CellLabel(int cell) const;
    // Made with the first move on the page's layout; nullptr before.
    wxBitmapButton* InsertionBar(int bar) const;
    // The identity of the picture a cell shows; 0 when it shows none.
    uint64_t CellPicture(int cell) const;
    const MatrixPictures& Pictures() const { return pictures_; }
    int MoveState() const { return moveState_; }
    PictureToMove* MoveWindow() const;

    // One of the window's handlers or dialogs is running: the window must not go now.
    bool Busy() const { return lifetime_.IsBusy(); }
    // Destroys the window once none of its handlers runs any more.
    void DestroyWhenIdle() { lifetime_.Destroy(); }
    // Runs `task` once none of the window's handlers runs.
    void WhenIdle(std::function<void()> task) { lifetime_.WhenIdle(std::move(task)); }

    // ---- Handlers (public so that a test can drive them as the toolkit does).
    void OnClose(wxCloseEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnRowsSlider(wxCommandEvent& event);
    void OnResume(wxCommandEvent& event);
    void OnMoveTimer(wxTimerEvent& event);
    void OnRowsTimer(wxTimerEvent& event);
    void OnThumbnailClick(wxMouseEvent& event);
    void DeletePicture(wxMouseEvent& event);
    void MovePictureTo(wxCommandEvent& event);

    // The work behind the handlers, by cell.
    void ClickCell(int cell, bool shift);
    void DeleteCell(int cell);
    void MoveToBar(int bar);
    void ChangeRows(int rows);
    void PageBack();
    void PageForward();

private:
    void LayOutPage();
    void DestroyPage();
    void ShowPage();
    void FillCell(int cell);
    // The page the user is likely to turn to next: after the page shown, or before it when
    // the last turn went back.
    MatrixPictures::Span AheadSpan() const;
    void RequestThumbnails();
    void OnThumbnailLoaded(LoadedPicture& picture);
    // The list changed: what was asked for it is stale.
    void ListChanged();
    void UpdateTitle();
    void UpdateButtons();
    void ApplyDeletedIndices();
    void RemovePicture(int index);
    void CancelMove();
    // The bars between the cells are made for the first move on a page layout only: most
    // matrices never move a picture.
    void CreateInsertionBars();
    void ShowInsertionBars();
    void HideInsertionBars();
    void Finish(int clickedIndex, bool closed);
    int PictureCount() const;
    wxSize ThumbnailBox(int rows) const;

    struct Cell {
        wxBitmapButton* bar = nullptr; // before the cell
        uint64_t picture = 0; // identity of the picture shown
    };

    MatrixPictures pictures_;
    std::vector<Cell> cells_;
    wxBitmapButton* lastBar_ = nullptr;
    std::array<MatrixLayout, 6> layouts_{};
    MatrixLayout layout_;
    wxBoxSizer* pageRow_ = nullptr;
    MatrixCanvas* canvas_ = nullptr;
    wxImage placeholder_; // for a file that is no picture, at the page's size
    wxBitmapButton* backButton_ = nullptr;
    wxBitmapButton* resumeButton_ = nullptr;
    wxSlider* rowsSlider_ = nullptr;
    wxStaticText* rowsText_ = nullptr;
    wxTimer moveTimer_;
    wxTimer rowsTimer_;
    wxString baseTitle_;
    bool removalHelp_ = false;
    int first_ = 0;
    bool forward_ = true; // the last page turn went forward
    int rows_ = 4;
    bool closed_ = false;

    int moveState_ = NoMove;
    bool moveHintPending_ = true;
    int moveSource_ = -1;
    uint64_t moveSourceId_ = 0;
    wxWeakRef<PictureToMove> moveWindow_;

    ViewerLifetime lifetime_{*this};
    RequestGeneration generation_;
    std::unique_ptr<PictureLoader> loader_;

    wxDECLARE_EVENT_TABLE();
};
