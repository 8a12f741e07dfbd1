#include "viewing/PictureMatrix.h"

#include "viewing/MatrixPointer.h"
#include "base/PictureDatabase.h"
#include "filechanges/ChangeJournal.h"

#include "support/JpegBuilder.h"
#include "support/MessageRecorder.h"
#include "support/PictureFolderFixture.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <map>
#include <random>

namespace {

CameraJpeg SizedJpeg(int width, int height, uint16_t orientation = 0)
{
    CameraJpeg picture;
    picture.width = width;
    picture.height = height;
    picture.orientation = orientation;
    return picture;
}

TEST(LayOutMatrix, FiguresPortraitScreensAndTinyWindows)
{
    struct Case {
        const char* what;
        int width, height, rows;
        MatrixLayout expected;
    } cases[] = {
        // A 1920 x 1080 screen: window 1920 wide, page box 858 high.
        {"full HD, 3 rows", 1920, 858, 3, {3, 7, 256, 16, 22}},
        // 1280 x 1024: one row would give one column of 748; two columns of 622 instead.
        {"1280, 1 row", 1280, 802, 1, {1, 2, 622, 12, 90}},
        {"1280, 6 rows", 1280, 802, 6, {6, 10, 109, 17, 21}},
        // A portrait screen: no column at all by the plain formula.
        {"portrait, 1 row", 1080, 1698, 1, {1, 2, 522, 12, 588}},
        // Too low for three rows of the smallest cells: one row of cells of 32.
        {"tiny", 200, 78, 3, {1, 5, 32, 6, 23}},
        {"smaller than a cell", 50, -122, 4, {1, 2, 32, 0, 0}},
        // Never more than 256 cells a page.
        {"very wide", 10000, 400, 6, {6, 42, 42, 191, 21}},
        {"rows beyond 6", 1920, 858, 9, {6, 14, 119, 16, 20}},
    };
    for (const Case& c : cases) {
        const MatrixLayout got = LayOutMatrix(c.width, c.height, c.rows);
        EXPECT_EQ(got.Rows, c.expected.Rows) << c.what;
        EXPECT_EQ(got.Columns, c.expected.Columns) << c.what;
        EXPECT_EQ(got.Cell, c.expected.Cell) << c.what;
        EXPECT_EQ(got.HorizontalGap, c.expected.HorizontalGap) << c.what;
        EXPECT_EQ(got.VerticalGap, c.expected.VerticalGap) << c.what;
        EXPECT_GE(got.Columns, 2) << c.what;
        EXPECT_GE(got.Cell, MatrixMinCell) << c.what;
        EXPECT_LE(got.CellsPerPage(), MatrixMaxCells) << c.what;
        if (c.height >= MatrixMinCell + MatrixLabelAllowance) {
            EXPECT_LE(got.Rows * got.Cell, c.height) << c.what;
        }
    }
    EXPECT_EQ(LayOutMatrix(1920, 858, 3).ThumbnailSide(), 242);
    EXPECT_EQ(MatrixPageBox(wxSize(1920, 1080)), wxSize(1912, 858));
}

TEST(MatrixLabelOf, LeadingDigitsOfTheName)
{
    EXPECT_EQ(MatrixLabelOf("/m/2013/01  Beach.JPG"), "01");
    EXPECT_EQ(MatrixLabelOf("/m/2013/000123--Anna -- Tom.JPG"), "000123");
    EXPECT_EQ(MatrixLabelOf("/m/2013/Beach.JPG"), "");
}

// Lets the loader's results in until `done` holds.
bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 20000 && !done(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ProcessPending();
    return done();
}

// Pictures "NN  Pk.JPG" whose width tells which picture a thumbnail shows: the caption travels
// with the picture's content, the number stays with the position.
class MatrixFixture : public ::testing::Test {
protected:
    static int WidthOf(int k) { return 40 + 8 * k; }
    static constexpr int Height = 30;

    void AddPictures(int count)
    {
        for (int k = 0; k < count; ++k) {
            const wxString name = wxString::Format("%02d  P%d.JPG", k + 1, k);
            const Bytes bytes = MakeCameraJpeg(SizedJpeg(WidthOf(k), Height));
            folder.AddFile(folder.EventFolder(), name, "2013:07:14 10:00:00", -1,
                           std::string(bytes.begin(), bytes.end()));
            paths.Add(folder.EventFolder() + name);
        }
    }

    // A matrix derived from a 1000 x 700 screen: three rows of seven cells of 129.
    void Open(int rows = 3, int start = 0, bool realFolder = true)
    {
        matrix = new PictureMatrix(nullptr, "Beach", wxPoint(0, 0), wxSize(1000, 600));
        PictureMatrixDTX data;
        data.StartIndex = start;
        data.RealFolder = realFolder;
        data.Pictures = paths;
        data.Database = &folder.Db();
        data.MasterFolder = folder.Master();
        data.WindowSize = wxSize(1000, 700);
        data.Rows = rows;
        data.FirstShow = true;
        data.ClickedIndex = -999;
        matrix->Data.CopyFrom(data);
        matrix->Show();
        ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    }

    void TearDown() override
    {
        if (matrix)
            matrix->Destroy();
        ProcessPending();
    }

    // The caption number k of the picture a path names.
    static int PictureOf(const wxString& path)
    {
        long k = -1;
        path.AfterLast('/').AfterFirst('P').BeforeFirst('.').ToLong(&k);
        return int(k);
    }

    // Every filled cell shows the picture now at its position, with its own thumbnail and its
    // position's number; cells after the list's end show nothing.
    void ExpectCellsMatchTheList()
    {
        ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
        const int first = matrix->FirstIndex();
        const int side = matrix->PageLayout().ThumbnailSide();
        for (int cell = 0; cell < matrix->PageLayout().CellsPerPage(); ++cell) {
            const int index = first + cell;
            if (index >= int(List().size())) {
                EXPECT_EQ(matrix->CellPicture(cell), 0u) << cell;
                EXPECT_FALSE(matrix->CellThumbnail(cell).IsOk()) << cell;
                EXPECT_TRUE(matrix->CellLabel(cell).empty()) << cell;
                continue;
            }
            const MatrixPictures::Entry& entry = matrix->Pictures().At(size_t(index));
            EXPECT_EQ(matrix->CellPicture(cell), entry.id) << cell;
            EXPECT_EQ(entry.path, List()[size_t(index)]) << cell;
            EXPECT_EQ(matrix->CellLabel(cell), List()[size_t(index)].AfterLast('/').Left(2));
            const int k = PictureOf(List()[size_t(index)]);
            EXPECT_EQ(matrix->CellThumbnail(cell).GetSize(),
                      FittedSize(wxSize(WidthOf(k), Height), wxSize(side, side)))
                << "cell " << cell << " shows another picture than " << List()[size_t(index)];
            // Drawn inside its own cell.
            EXPECT_TRUE(matrix->CellRect(cell).Contains(matrix->PageCanvas()->ThumbnailRect(cell)))
                << cell;
            EXPECT_TRUE(wxFileName::FileExists(List()[size_t(index)]));
        }
        // The database follows the files.
        const auto rows = folder.Rows();
        EXPECT_EQ(rows.size(), List().size());
        for (const wxString& path : List())
            EXPECT_EQ(rows.count(path.AfterLast('/')), 1u) << path;
    }

    void Pick(int cell) { matrix->ClickCell(cell, true); }
    // The matrix's own list, as its moves and deletions left it.
    const wxArrayString& List() const { return matrix->Data.Pictures; }

    PictureFolderFixture folder;
    MessageRecorder messages;
    wxArrayString paths;
    PictureMatrix* matrix = nullptr;
};

TEST_F(MatrixFixture, PagesShowTheirPicturesAndPrefetchTheNext)
{
    AddPictures(30);
    Open();
    EXPECT_EQ(matrix->PageLayout().CellsPerPage(), 21);
    ExpectCellsMatchTheList();
    EXPECT_TRUE(matrix->GetTitle().StartsWith("Beach [pix 1-21/30] "));
    // The next page was decoded behind the first: it shows without another load.
    ASSERT_TRUE(WaitUntil([this] {
        return matrix->Pictures().At(29).thumbnail.state == MatrixPictures::State::Loaded;
    }));
    ClickButton(matrix->FindWindow(PictureMatrix::ResumeId));
    EXPECT_TRUE(matrix->PageLoaded());
    EXPECT_EQ(matrix->FirstIndex(), 21);
    ExpectCellsMatchTheList();
    EXPECT_TRUE(matrix->GetTitle().StartsWith("Beach [pix 22-30/30] "));
    ClickButton(matrix->FindWindow(PictureMatrix::BackId));
    EXPECT_EQ(matrix->FirstIndex(), 0);
    EXPECT_TRUE(matrix->PageLoaded());
}

TEST_F(MatrixFixture, ClickHandsThePictureBackAndCloseReportsNone)
{
    AddPictures(10);
    Open(3, 4);
    EXPECT_EQ(matrix->FirstIndex(), 4);
    ReleaseMouseOnCell(*matrix, 2);
    EXPECT_TRUE(matrix->Data.Done);
    EXPECT_FALSE(matrix->Data.Closed);
    EXPECT_EQ(matrix->Data.ClickedIndex, 6);
    EXPECT_FALSE(matrix->IsShown());

    // A cell after the list's end holds no picture: its clicks do nothing.
    matrix->Data.FirstShow = false;
    matrix->Show();
    ReleaseMouseOnCell(*matrix, 15);
    EXPECT_FALSE(matrix->Data.Done);
    matrix->Close();
    EXPECT_TRUE(matrix->Data.Done);
    EXPECT_TRUE(matrix->Data.Closed);
    EXPECT_EQ(matrix->Data.ClickedIndex, -1);
}

// The page as painted: every thumbnail at its cell, pixel for pixel, and the empty cells after
// the end of the list left blank.
TEST_F(MatrixFixture, ThePageDrawsEachThumbnailInItsCell)
{
    AddPictures(4);
    Open();
    MatrixCanvas* canvas = matrix->PageCanvas();
    const wxSize size = canvas->GetClientSize();
    wxBitmap page(size.x, size.y, 24);
    {
        wxMemoryDC dc(page);
        canvas->Draw(dc, wxRect(size));
    }
    const wxImage drawn = page.ConvertToImage();
    for (int cell = 0; cell < 6; ++cell) {
        const wxImage thumbnail = matrix->CellThumbnail(cell);
        const wxRect at = canvas->ThumbnailRect(cell);
        if (cell >= 4) {
            EXPECT_FALSE(thumbnail.IsOk()) << cell;
            const wxPoint middle = CellMiddle(*matrix, cell);
            EXPECT_EQ(drawn.GetRed(middle.x, middle.y), 192) << cell;
            continue;
        }
        ASSERT_TRUE(thumbnail.IsOk()) << cell;
        EXPECT_EQ(at.GetSize(), thumbnail.GetSize()) << cell;
        for (const wxPoint& p : {wxPoint(0, 0), wxPoint(thumbnail.GetWidth() - 1, thumbnail.GetHeight() - 1),
                                 wxPoint(thumbnail.GetWidth() / 2, thumbnail.GetHeight() / 2)}) {
            const wxPoint on = at.GetPosition() + p;
            EXPECT_EQ(drawn.GetRed(on.x, on.y), thumbnail.GetRed(p.x, p.y)) << cell;
            EXPECT_EQ(drawn.GetGreen(on.x, on.y), thumbnail.GetGreen(p.x, p.y)) << cell;
            EXPECT_EQ(drawn.GetBlue(on.x, on.y), thumbnail.GetBlue(p.x, p.y)) << cell;
        }
        // The label's box under the thumbnail is drawn white.
        const wxRect label = canvas->LabelRect(cell);
        EXPECT_GT(label.y, at.GetBottom()) << cell;
        EXPECT_EQ(drawn.GetRed(label.x + 2, label.y + 2), 255) << cell;
    }
}

// The pointer over a thumbnail gets the help, over a label the picture's name, elsewhere none;
// a click beside a thumbnail (in its frame, or after the list's end) chooses nothing.
TEST_F(MatrixFixture, TooltipsAndClicksFollowThePointer)
{
    AddPictures(3);
    Open();
    MatrixCanvas* canvas = matrix->PageCanvas();
    SendMouse(canvas, wxEVT_MOTION, CellMiddle(*matrix, 1));
    EXPECT_EQ(canvas->GetToolTipText(), "Click - Slide Show\nRight click - Delete\nSHIFT + click - move");
    SendMouse(canvas, wxEVT_MOTION, canvas->LabelRect(2).GetPosition() + wxPoint(2, 2));
    EXPECT_EQ(canvas->GetToolTipText(), "03  P2");
    SendMouse(canvas, wxEVT_MOTION, canvas->LabelRect(5).GetPosition() + wxPoint(2, 2));
    EXPECT_EQ(canvas->GetToolTipText(), "");
    SendMouse(canvas, wxEVT_MOTION, wxPoint(1, 1));
    EXPECT_EQ(canvas->GetToolTipText(), "");

    // The thumbnails are wider than high: the frame's top corner lies above the thumbnail.
    ASSERT_LT(canvas->CellRect(0).y, canvas->ThumbnailRect(0).y);
    SendMouse(canvas, wxEVT_LEFT_UP, canvas->CellRect(0).GetPosition() + wxPoint(1, 1));
    EXPECT_FALSE(matrix->Data.Done);
    SendMouse(canvas, wxEVT_LEFT_UP, canvas->ThumbnailRect(0).GetPosition());
    EXPECT_TRUE(matrix->Data.Done);
    EXPECT_EQ(matrix->Data.ClickedIndex, 0);
}

// A sound picture refused for its cost shows the placeholder, and the pointer over it gets the
// reason instead of the help.
TEST_F(MatrixFixture, APictureRefusedForItsCostTellsWhyOverItsPlaceholder)
{
    AddPictures(2);
    uint64_t blocks = 0;
    const Bytes costly = OverTheScanBoundJpeg(100, &blocks);
    folder.AddFile(folder.EventFolder(), "03  Costly.JPG", "2013:07:14 10:00:00", -1,
                   std::string(costly.begin(), costly.end()));
    paths.Add(folder.EventFolder() + "03  Costly.JPG");
    Open();
    MatrixCanvas* canvas = matrix->PageCanvas();
    SendMouse(canvas, wxEVT_MOTION, CellMiddle(*matrix, 2));
    EXPECT_EQ(canvas->GetToolTipText(),
              wxString::Format("Picture '03  Costly.JPG' is too large for the program to show: "
                               "100 scans of %llu blocks",
                               static_cast<unsigned long long>(blocks)));
    SendMouse(canvas, wxEVT_MOTION, CellMiddle(*matrix, 1));
    EXPECT_EQ(canvas->GetToolTipText(), "Click - Slide Show\nRight click - Delete\nSHIFT + click - move");
}

TEST_F(MatrixFixture, ClosingDuringTheLoadAndDestroyingAtOnce)
{
    AddPictures(40);
    matrix = new PictureMatrix(nullptr, "Beach", wxPoint(0, 0), wxSize(1000, 600));
    matrix->Data.Pictures = paths;
    matrix->Data.WindowSize = wxSize(1000, 700);
    matrix->Data.Rows = 6;
    matrix->Data.FirstShow = true;
    matrix->Show();
    matrix->Close();
    EXPECT_TRUE(matrix->Data.Done);
    EXPECT_TRUE(matrix->Data.Closed);
    EXPECT_EQ(matrix->Data.ClickedIndex, -1);
    // Results still on their way are dropped with the window.
    delete matrix;
    matrix = nullptr;
    ProcessPending();
}

TEST_F(MatrixFixture, DeleteAsksAndRemovesFileRowAndCell)
{
    AddPictures(22);
    Open();
    messages.QueueAnswer(wxNO);
    ReleaseMouseOnCell(*matrix, 3, true);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Delete picture '" + folder.EventFolder() +
                                               "04  P3.JPG'?\n\n(This operation cannot be undone)");
    EXPECT_TRUE(messages.Messages()[0].caption.empty());
    EXPECT_EQ(List().size(), 22u);
    EXPECT_TRUE(wxFileName::FileExists(folder.EventFolder() + "04  P3.JPG"));
    EXPECT_FALSE(matrix->Data.Deleted);

    messages.QueueAnswer(wxYES);
    ReleaseMouseOnCell(*matrix, 3, true);
    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "04  P3.JPG"));
    EXPECT_EQ(folder.Rows().count("04  P3.JPG"), 0u);
    EXPECT_EQ(List().size(), 21u);
    EXPECT_TRUE(matrix->Data.Deleted);
    // The first picture of the next page moved in.
    ExpectCellsMatchTheList();
    EXPECT_NE(matrix->GetTitle().Find("Right click: Delete"), wxNOT_FOUND);
    // A title bar shows one line: the help's lines stand side by side, with no line break.
    EXPECT_EQ(matrix->GetTitle().Find('\n'), wxNOT_FOUND);
    EXPECT_NE(matrix->GetTitle().Find("Slideshow - Right click: Delete - SHIFT"), wxNOT_FOUND);
}

// The rows of an old copy of the collection elsewhere on disk are not the shown folder's, even
// when their folder's path ends with the shown one.
TEST_F(MatrixFixture, DeleteLeavesRowsOfFoldersOutsideTheMasterFolder)
{
    AddPictures(3);
    wxSQLite3Statement away = folder.Db().PrepareStatement(
        "UPDATE Folders SET FolderName = '/old disk' || FolderName WHERE FolderIndex = ?");
    away.Bind(1, folder.FolderIndex());
    away.ExecuteUpdate();
    Open();
    messages.QueueAnswer(wxYES);
    ReleaseMouseOnCell(*matrix, 1, true);
    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "02  P1.JPG"));
    EXPECT_EQ(folder.Rows().count("02  P1.JPG"), 1u);
}

TEST_F(MatrixFixture, DeletingTheLastPictureReportsAllDeleted)
{
    AddPictures(1);
    Open();
    ReleaseMouseOnCell(*matrix, 0, true);
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(matrix->Data.AllDeleted);
    EXPECT_TRUE(matrix->Data.Done);
    EXPECT_TRUE(matrix->Data.Closed);
    EXPECT_EQ(matrix->Data.ClickedIndex, -1);
    EXPECT_FALSE(matrix->IsShown());
}

// A file that is no picture gets a placeholder, and can still be deleted.
TEST_F(MatrixFixture, UnreadablePictureHasAPlaceholderAndCanBeDeleted)
{
    AddPictures(3);
    WriteTextFile(paths[1], "");
    Open();
    EXPECT_EQ(matrix->Pictures().At(1).thumbnail.state, MatrixPictures::State::Failed);
    // A grey square of half the thumbnail's side, drawn in the cell and taking its clicks.
    const int half = matrix->PageLayout().ThumbnailSide() / 2;
    EXPECT_EQ(matrix->CellThumbnail(1).GetSize(), wxSize(half, half));
    ReleaseMouseOnCell(*matrix, 1, true);
    EXPECT_EQ(List().size(), 2u);
    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "02  P1.JPG"));
}

// A card may hold a few bytes that claim a gigapixel picture, or a picture cut short: the page
// still loads, the oversized one gets the placeholder, the one cut short shows what decodes,
// and the others their thumbnails.
TEST_F(MatrixFixture, OversizedPicturesGetThePlaceholderAndBrokenOnesShowWhatDecodes)
{
    AddPictures(4);
    ASSERT_TRUE(WriteBytes(paths[1], OversizedJpeg(20000, 20000)));
    const Bytes whole = MakeCameraJpeg(SizedJpeg(640, 480));
    ASSERT_TRUE(WriteBytes(paths[2], TruncatedJpeg(whole, whole.size() / 2)));
    Open();
    EXPECT_EQ(matrix->Pictures().At(0).thumbnail.state, MatrixPictures::State::Loaded);
    EXPECT_EQ(matrix->Pictures().At(1).thumbnail.state, MatrixPictures::State::Failed);
    EXPECT_EQ(matrix->Pictures().At(2).thumbnail.state, MatrixPictures::State::Loaded);
    EXPECT_EQ(matrix->Pictures().At(3).thumbnail.state, MatrixPictures::State::Loaded);
}

TEST_F(MatrixFixture, MoveForwardAndBackwardKeepsNumbersInPlace)
{
    AddPictures(5);
    Open();
    // Picture 04 before picture 02.
    Pick(3);
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::MovePending);
    ASSERT_NE(matrix->MoveWindow(), nullptr);
    EXPECT_FALSE(matrix->InsertionBar(3)->IsShown());
    EXPECT_FALSE(matrix->InsertionBar(4)->IsShown());
    EXPECT_TRUE(matrix->InsertionBar(1)->IsShown());
    ClickButton(matrix->InsertionBar(1));
    EXPECT_TRUE(matrix->Data.Moved);
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::MoveDone);
    const std::vector<wxString> up = {"01  P0.JPG", "02  P3.JPG", "03  P1.JPG", "04  P2.JPG",
                                      "05  P4.JPG"};
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), up);
    for (size_t i = 0; i < up.size(); ++i)
        EXPECT_EQ(List()[i], folder.EventFolder() + up[i]);
    ExpectCellsMatchTheList();

    // Picture 02 after the last one: the bar after the last cell.
    Pick(1);
    ClickButton(matrix->InsertionBar(5));
    const std::vector<wxString> down = {"01  P0.JPG", "02  P1.JPG", "03  P2.JPG", "04  P4.JPG",
                                        "05  P3.JPG"};
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), down);
    ExpectCellsMatchTheList();
    EXPECT_FALSE(matrix->InsertionBar(1)->IsShown());
}

TEST_F(MatrixFixture, MoveKeepsSeparatorsInsideTheCaption)
{
    for (const char* name : {"01--Anna -- Tom.JPG", "02  Beach.JPG", "03  Sea.JPG"}) {
        const Bytes bytes = MakeCameraJpeg(SizedJpeg(64, 48));
        folder.AddFile(folder.EventFolder(), name, "2013:07:14 10:00:00", -1,
                       std::string(bytes.begin(), bytes.end()));
        paths.Add(folder.EventFolder() + name);
    }
    Open();
    Pick(0);
    ClickButton(matrix->InsertionBar(2));
    const std::vector<wxString> names = {"01  Beach.JPG", "02--Anna -- Tom.JPG", "03  Sea.JPG"};
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), names);
}

// A folder standing where one of the new names goes: nothing changes, files nor rows.
TEST_F(MatrixFixture, MoveThatCannotRenameChangesNothing)
{
    AddPictures(5);
    Open();
    ASSERT_TRUE(wxFileName::Mkdir(folder.EventFolder() + "03  P1.JPG"));
    const auto filesBefore = PictureFolderFixture::FileNames(folder.EventFolder());
    const auto rowsBefore = folder.Rows();
    const wxArrayString pathsBefore = List();
    Pick(3);
    ClickButton(matrix->InsertionBar(1));
    EXPECT_FALSE(matrix->Data.Moved);
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::NoMove);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), filesBefore);
    EXPECT_EQ(folder.Rows(), rowsBefore);
    EXPECT_EQ(List(), pathsBefore);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().back().text.StartsWith("Error in renaming"));
    ASSERT_TRUE(wxFileName::Rmdir(folder.EventFolder() + "03  P1.JPG"));
    ExpectCellsMatchTheList();
}

TEST_F(MatrixFixture, MoveWhoseRowsFailPutsTheFilesBack)
{
    AddPictures(5);
    Open();
    folder.FailUpdatesContaining("P3");
    const auto filesBefore = PictureFolderFixture::FileNames(folder.EventFolder());
    Pick(3);
    ClickButton(matrix->InsertionBar(0));
    EXPECT_FALSE(matrix->Data.Moved);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), filesBefore);
    folder.StopFailing();
    ExpectCellsMatchTheList();
}

// The change's journal cannot be written (a folder stands at its name): the one message
// that says so, and nothing moved.
TEST_F(MatrixFixture, AMoveWhoseJournalCannotBeWrittenIsToldOnce)
{
    AddPictures(5);
    Open();
    const wxString journal = ChangeJournalPath(DatabasePathOf(folder.Master()));
    ASSERT_TRUE(MakeFolders(journal));
    const auto filesBefore = PictureFolderFixture::FileNames(folder.EventFolder());
    messages.Clear();
    Pick(3);
    ClickButton(matrix->InsertionBar(1));
    EXPECT_FALSE(matrix->Data.Moved);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), filesBefore);
    EXPECT_EQ(messages.Texts(),
              std::vector<wxString>{"The list of the renames could not be written to '" + journal +
                                    "': nothing was changed"});
    ASSERT_TRUE(wxFileName::Rmdir(journal));
}

TEST_F(MatrixFixture, MovesAreRefusedWhereTheyCannotBeDoneSafely)
{
    // Numbers of mixed widths.
    for (const char* name : {"01  A.JPG", "002  B.JPG", "03  C.JPG"}) {
        const Bytes bytes = MakeCameraJpeg(SizedJpeg(64, 48));
        folder.AddFile(folder.EventFolder(), name, "2013:07:14 10:00:00", -1,
                       std::string(bytes.begin(), bytes.end()));
        paths.Add(folder.EventFolder() + name);
    }
    Open();
    const auto before = PictureFolderFixture::FileNames(folder.EventFolder());
    Pick(2);
    ClickButton(matrix->InsertionBar(0));
    EXPECT_FALSE(matrix->Data.Moved);
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), before);
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().back().text.StartsWith("The pictures of this folder are not numbered alike"));
}

TEST_F(MatrixFixture, VirtualFolderRefusesMoves)
{
    AddPictures(3);
    Open(3, 0, false);
    Pick(1);
    ASSERT_EQ(messages.Texts(), std::vector<wxString>{"Move not available in virtual folder"});
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::NoMove);
    // A virtual folder's label tells where the picture lies.
    MatrixCanvas* canvas = matrix->PageCanvas();
    SendMouse(canvas, wxEVT_MOTION, canvas->LabelRect(1).GetPosition() + wxPoint(3, 3));
    EXPECT_EQ(canvas->GetToolTipText(), paths[1]);
}

TEST_F(MatrixFixture, ClosingTheFloatingWindowOrDeletingCancelsTheMove)
{
    AddPictures(6);
    Open();
    Pick(2);
    ASSERT_NE(matrix->MoveWindow(), nullptr);
    matrix->MoveWindow()->Close();
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::NoMove);
    wxTimer timer;
    wxTimerEvent tick(timer);
    matrix->OnMoveTimer(tick);
    EXPECT_FALSE(matrix->InsertionBar(0)->IsShown());
    ProcessPending();
    EXPECT_EQ(matrix->MoveWindow(), nullptr);

    Pick(2);
    ReleaseMouseOnCell(*matrix, 0, true);
    EXPECT_EQ(matrix->MoveState(), PictureMatrix::NoMove);
    const wxArrayString before = List();
    ClickButton(matrix->InsertionBar(0));
    EXPECT_EQ(List(), before);
    ExpectCellsMatchTheList();
}

// The slide show deleted pictures while the matrix was hidden: the page keeps showing what it
// showed, and resumes loading.
TEST_F(MatrixFixture, ShownAgainAfterDeletionsElsewhere)
{
    AddPictures(30);
    Open(3, 10);
    const uint64_t shownFirst = matrix->CellPicture(0);
    matrix->Close();
    // Deleted in this order, each counted in the list as it then stood.
    std::vector<int> deletedIndices;
    for (const int index : {2, 12, 0}) {
        wxRemoveFile(paths[size_t(index)]);
        paths.RemoveAt(size_t(index));
        deletedIndices.push_back(index);
    }
    matrix->Data.Pictures = paths;
    matrix->Data.DeletedIndices = deletedIndices;
    folder.Db().ExecuteUpdate("DELETE FROM Files WHERE FileName IN ('03  P2.JPG', '14  P13.JPG', '01  P0.JPG')");
    matrix->Data.FirstShow = false;
    matrix->Show();
    EXPECT_TRUE(matrix->Data.DeletedIndices.empty());
    EXPECT_EQ(matrix->FirstIndex(), 8);
    EXPECT_EQ(matrix->CellPicture(0), shownFirst);
    // Labels show the numbers of the names as they stand.
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    for (int cell = 0; cell < 21 && 8 + cell < int(paths.size()); ++cell)
        EXPECT_EQ(matrix->CellLabel(cell), MatrixLabelOf(paths[size_t(8 + cell)]));
}

// Paging through a long list keeps the thumbnails of the page shown and one page of neighbours
// at most: the page ahead in the direction of paging, which is loaded before it is asked for,
// and of the page behind what room is left. A change of the rows drops those of the old size.
TEST_F(MatrixFixture, ThumbnailsAreKeptForThePageAndOnePageOfNeighbours)
{
    AddPictures(99);
    Open(3);
    const int perPage = matrix->PageLayout().CellsPerPage();
    const auto expectKeptAroundThePage = [this](int perPage, int aheadFrom, int aheadTo) {
        const int first = matrix->FirstIndex();
        const int count = int(matrix->Pictures().Size());
        aheadFrom = std::max(0, aheadFrom);
        aheadTo = std::min(count, aheadTo);
        ASSERT_TRUE(WaitUntil([&] {
            for (int i = aheadFrom; i < aheadTo; ++i) {
                if (matrix->Pictures().At(size_t(i)).thumbnail.state != MatrixPictures::State::Loaded)
                    return false;
            }
            return true;
        }));
        const int side = matrix->PageLayout().ThumbnailSide();
        size_t bytes = 0;
        int neighbours = 0;
        for (int i = 0; i < count; ++i) {
            const MatrixPictures::Thumbnail& thumbnail = matrix->Pictures().At(size_t(i)).thumbnail;
            if (!thumbnail.image.IsOk())
                continue;
            EXPECT_GE(i, first - perPage) << i;
            EXPECT_LT(i, first + 2 * perPage) << i;
            neighbours += i < first || i >= first + perPage ? 1 : 0;
            EXPECT_LE(thumbnail.image.GetWidth(), side) << i;
            EXPECT_LE(thumbnail.image.GetHeight(), side) << i;
            bytes += size_t(thumbnail.image.GetWidth()) * size_t(thumbnail.image.GetHeight()) * 3;
        }
        EXPECT_LE(neighbours, perPage);
        EXPECT_EQ(matrix->Pictures().ThumbnailBytes(), bytes);
        EXPECT_LE(bytes, size_t(2 * perPage) * size_t(side) * size_t(side) * 3);
    };
    for (int page = 0; page < 4; ++page) {
        matrix->PageForward();
        ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
        const int first = matrix->FirstIndex();
        expectKeptAroundThePage(perPage, first + perPage, first + 2 * perPage);
    }
    EXPECT_EQ(matrix->FirstIndex(), 4 * perPage);
    EXPECT_EQ(matrix->Pictures().At(0).thumbnail.state, MatrixPictures::State::None);
    // On the last page nothing lies ahead: the page behind stays and shows at once.
    EXPECT_EQ(matrix->Pictures().At(size_t(3 * perPage)).thumbnail.state, MatrixPictures::State::Loaded);

    // Paging back, the page before is the one prefetched and the page left behind goes.
    matrix->PageBack();
    EXPECT_TRUE(matrix->PageLoaded());
    matrix->PageBack();
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    EXPECT_EQ(matrix->FirstIndex(), 2 * perPage);
    expectKeptAroundThePage(perPage, perPage, 2 * perPage);
    EXPECT_EQ(matrix->Pictures().At(size_t(4 * perPage)).thumbnail.state, MatrixPictures::State::None);

    matrix->ChangeRows(1);
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    ExpectCellsMatchTheList();
    const int onePage = matrix->PageLayout().CellsPerPage();
    expectKeptAroundThePage(onePage, matrix->FirstIndex() - onePage, matrix->FirstIndex());
    matrix->ChangeRows(6);
    ASSERT_TRUE(WaitUntil([this] { return matrix->PageLoaded(); }));
    ExpectCellsMatchTheList();
    const int sixRows = matrix->PageLayout().CellsPerPage();
    expectKeptAroundThePage(sixRows, matrix->FirstIndex() - sixRows, matrix->FirstIndex());
}

// The caller's copy of the list is emptied while the matrix is open (a search or an export
// took the panel's list): the matrix goes on with its own.
TEST_F(MatrixFixture, AListClearedUnderTheOpenMatrixLeavesItsOwn)
{
    AddPictures(5);
    Open();
    matrix->Data.Pictures.Clear();
    Pick(3);
    ClickButton(matrix->InsertionBar(1));
    EXPECT_TRUE(matrix->Data.Moved);
    const std::vector<wxString> up = {"01  P0.JPG", "02  P3.JPG", "03  P1.JPG", "04  P2.JPG",
                                      "05  P4.JPG"};
    EXPECT_EQ(PictureFolderFixture::FileNames(folder.EventFolder()), up);
    ExpectCellsMatchTheList();
    matrix->Data.Pictures.Clear();
    messages.QueueAnswer(wxYES);
    matrix->DeleteCell(1);
    EXPECT_TRUE(matrix->Data.Deleted);
    EXPECT_FALSE(wxFileName::FileExists(folder.EventFolder() + "02  P3.JPG"));
    EXPECT_EQ(matrix->Pictures().Size(), 4u);
    EXPECT_EQ(matrix->Pictures().At(1).path, folder.EventFolder() + "03  P1.JPG");
}

// Random deletions, moves, row changes and page turns: after each one every cell shows the
// picture the list holds at its position.
TEST_F(MatrixFixture, RandomOperationsKeepEveryCellRight)
{
    AddPictures(45);
    Open(4);
    std::mt19937 random(20131207);
    for (int step = 0; step < 40 && List().size() > 2; ++step) {
        const int perPage = matrix->PageLayout().CellsPerPage();
        const int onPage = std::min(perPage, int(List().size()) - matrix->FirstIndex());
        const int action = int(random() % 5);
        SCOPED_TRACE(::testing::Message() << "step " << step << " action " << action);
        if (action == 0) {
            messages.QueueAnswer(wxYES);
            matrix->DeleteCell(int(random() % unsigned(onPage)));
        } else if (action == 1) {
            Pick(int(random() % unsigned(onPage)));
            std::vector<int> bars;
            for (int b = 0; b <= perPage; ++b) {
                if (matrix->InsertionBar(b)->IsShown())
                    bars.push_back(b);
            }
            if (!bars.empty())
                matrix->MoveToBar(bars[random() % bars.size()]);
        } else if (action == 2) {
            matrix->ChangeRows(1 + int(random() % 6));
        } else if (action == 3) {
            matrix->PageForward();
        } else {
            matrix->PageBack();
        }
        ExpectCellsMatchTheList();
        if (HasFailure())
            break;
    }
}

} // namespace
