// The dialog data objects are copied whole into a dialog and back: a field left behind by
// CopyFrom would silently lose a user's choice.
#include "acquire/AcquirePictures.h"
#include "acquire/FolderSelector.h"
#include "maintenance/Maintenance.h"
#include "maintenance/PictureDateDialog.h"
#include "search/Query.h"
#include "settings/Settings.h"
#include "viewing/PictureMatrix.h"
#include "viewing/SlideShow.h"
#include "viewing/SlideShowNavigator.h"

#include <gtest/gtest.h>
#include <wx/font.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Gives every field a value that differs from its default and from every other field.
class Filler {
public:
    void Set(bool& v) { v = !v; }
    void Set(int& v) { v = Next() * 7 + 3; }
    void Set(wxString& v) { v = wxString::Format("text %d", Next()); }
    void Set(wxArrayString& v) { v = wxArrayString(1, wxString::Format("entry %d", Next())); }
    void Set(wxColour& v)
    {
        const int n = Next();
        v = wxColour(n % 256, 255 - n % 256, 40, 200);
    }
    void Set(wxFont& v)
    {
        const int n = Next();
        v = wxFont(wxFontInfo(8 + n % 30).FaceName("Sans").Bold(n % 2 == 0));
    }
    void Set(wxPoint& v)
    {
        const int n = Next();
        v = wxPoint(n, -n);
    }
    void Set(wxSize& v)
    {
        const int n = Next();
        v = wxSize(n, n + 100);
    }
    template <typename T>
    void Set(T*& v)
    {
        v = reinterpret_cast<T*>(&cells_[Next() % kCells]);
    }

private:
    int Next() { return ++seed_; }

    static constexpr int kCells = 64;
    int seed_ = 0;
    long cells_[kCells] = {};
};

template <typename Data>
struct FieldCheck {
    std::string name;
    std::function<void(Data&, Filler&)> fill;
    std::function<bool(const Data&, const Data&)> same;
};

#define DATA_FIELD(Data, field)                                                                 \
    FieldCheck<Data>                                                                            \
    {                                                                                           \
        #field, [](Data& d, Filler& f) { f.Set(d.field); },                                     \
            [](const Data& a, const Data& b) { return a.field == b.field; }                    \
    }

// Fills every listed field, copies into a fresh object, and expects each field to match;
// the fresh object must differ before the copy, or the check proves nothing.
template <typename Data>
void ExpectCopiesEveryField(const char* className, const std::vector<FieldCheck<Data>>& fields)
{
    Data source;
    Filler filler;
    for (const auto& field : fields)
        field.fill(source, filler);
    Data target;
    for (const auto& field : fields)
        EXPECT_FALSE(field.same(source, target)) << className << "::" << field.name
                                                 << " keeps its default when filled";
    target.CopyFrom(source);
    for (const auto& field : fields)
        EXPECT_TRUE(field.same(source, target)) << className << "::" << field.name
                                                << " not copied";
}

} // namespace

TEST(DialogData, CopyFromCopiesEveryField)
{
    ExpectCopiesEveryField<AcquirePicturesDTX>(
        "AcquirePicturesDTX",
        {DATA_FIELD(AcquirePicturesDTX, FolderIndexText),
         DATA_FIELD(AcquirePicturesDTX, CallerNumber),
         DATA_FIELD(AcquirePicturesDTX, PictureFolderCount),
         DATA_FIELD(AcquirePicturesDTX, EventYear), DATA_FIELD(AcquirePicturesDTX, AutoRotate),
         DATA_FIELD(AcquirePicturesDTX, SourceName),
         DATA_FIELD(AcquirePicturesDTX, FolderDateText),
         DATA_FIELD(AcquirePicturesDTX, DestinationFolder),
         DATA_FIELD(AcquirePicturesDTX, SourceKind), DATA_FIELD(AcquirePicturesDTX, FolderName),
         DATA_FIELD(AcquirePicturesDTX, NoDate),
         DATA_FIELD(AcquirePicturesDTX, OriginalFolderName),
         DATA_FIELD(AcquirePicturesDTX, FilePattern),
         DATA_FIELD(AcquirePicturesDTX, FolderIndex),
         DATA_FIELD(AcquirePicturesDTX, MasterFolder), DATA_FIELD(AcquirePicturesDTX, Colour),
         DATA_FIELD(AcquirePicturesDTX, KeepOriginals),
         DATA_FIELD(AcquirePicturesDTX, MainType), DATA_FIELD(AcquirePicturesDTX, Database),
         DATA_FIELD(AcquirePicturesDTX, KnownTypes),
         DATA_FIELD(AcquirePicturesDTX, SourceFolder), DATA_FIELD(AcquirePicturesDTX, Font),
         DATA_FIELD(AcquirePicturesDTX, GenerateDate),
         DATA_FIELD(AcquirePicturesDTX, KnownYears)});

    ExpectCopiesEveryField<FolderSelectorDTX>(
        "FolderSelectorDTX",
        {DATA_FIELD(FolderSelectorDTX, Font), DATA_FIELD(FolderSelectorDTX, MasterFolder),
         DATA_FIELD(FolderSelectorDTX, ChosenPath), DATA_FIELD(FolderSelectorDTX, ChosenYear),
         DATA_FIELD(FolderSelectorDTX, Title), DATA_FIELD(FolderSelectorDTX, Years),
         DATA_FIELD(FolderSelectorDTX, AnyLevel), DATA_FIELD(FolderSelectorDTX, AllowNewFolder),
         DATA_FIELD(FolderSelectorDTX, Database), DATA_FIELD(FolderSelectorDTX, PresetYear)});

    ExpectCopiesEveryField<PictureMatrixDTX>(
        "PictureMatrixDTX",
        {DATA_FIELD(PictureMatrixDTX, StartIndex), DATA_FIELD(PictureMatrixDTX, RealFolder),
         DATA_FIELD(PictureMatrixDTX, DoneFlag), DATA_FIELD(PictureMatrixDTX, WindowSize),
         DATA_FIELD(PictureMatrixDTX, DeletedIndices), DATA_FIELD(PictureMatrixDTX, Title),
         DATA_FIELD(PictureMatrixDTX, ClickedIndex), DATA_FIELD(PictureMatrixDTX, FirstShow),
         DATA_FIELD(PictureMatrixDTX, ClosedFlag), DATA_FIELD(PictureMatrixDTX, Rows),
         DATA_FIELD(PictureMatrixDTX, AllDeletedFlag), DATA_FIELD(PictureMatrixDTX, Pictures),
         DATA_FIELD(PictureMatrixDTX, DeletedFlag), DATA_FIELD(PictureMatrixDTX, MovedFlag),
         DATA_FIELD(PictureMatrixDTX, Database)});

    ExpectCopiesEveryField<SlideShowDTX>(
        "SlideShowDTX",
        {DATA_FIELD(SlideShowDTX, CaptionFont), DATA_FIELD(SlideShowDTX, InsertCaption),
         DATA_FIELD(SlideShowDTX, InsertDate), DATA_FIELD(SlideShowDTX, NoMatrix),
         DATA_FIELD(SlideShowDTX, WindowSize), DATA_FIELD(SlideShowDTX, CaptionColour),
         DATA_FIELD(SlideShowDTX, AllDeletedFlag), DATA_FIELD(SlideShowDTX, EndedFlag),
         DATA_FIELD(SlideShowDTX, CaptionSize), DATA_FIELD(SlideShowDTX, MovedFlag),
         DATA_FIELD(SlideShowDTX, StartIndex), DATA_FIELD(SlideShowDTX, RealFolder),
         DATA_FIELD(SlideShowDTX, SlideInterval), DATA_FIELD(SlideShowDTX, Matrix),
         DATA_FIELD(SlideShowDTX, FolderText), DATA_FIELD(SlideShowDTX, MinCaptionSize),
         DATA_FIELD(SlideShowDTX, Mode), DATA_FIELD(SlideShowDTX, FolderName),
         DATA_FIELD(SlideShowDTX, MatrixData), DATA_FIELD(SlideShowDTX, Pictures),
         DATA_FIELD(SlideShowDTX, DeletedFlag), DATA_FIELD(SlideShowDTX, Database),
         DATA_FIELD(SlideShowDTX, ShowFolder), DATA_FIELD(SlideShowDTX, Rows),
         DATA_FIELD(SlideShowDTX, ShowDate)});

    ExpectCopiesEveryField<SlideShowNavigatorDTX>(
        "SlideShowNavigatorDTX",
        {DATA_FIELD(SlideShowNavigatorDTX, CurrentIndex),
         DATA_FIELD(SlideShowNavigatorDTX, Back), DATA_FIELD(SlideShowNavigatorDTX, RealFolder),
         DATA_FIELD(SlideShowNavigatorDTX, IntervalSeconds),
         DATA_FIELD(SlideShowNavigatorDTX, Thumbnails),
         DATA_FIELD(SlideShowNavigatorDTX, MinCaptionSize),
         DATA_FIELD(SlideShowNavigatorDTX, Target), DATA_FIELD(SlideShowNavigatorDTX, Pictures),
         DATA_FIELD(SlideShowNavigatorDTX, Step), DATA_FIELD(SlideShowNavigatorDTX, ShowDate),
         DATA_FIELD(SlideShowNavigatorDTX, ShowFolder),
         DATA_FIELD(SlideShowNavigatorDTX, InsertCaption),
         DATA_FIELD(SlideShowNavigatorDTX, InsertDate),
         DATA_FIELD(SlideShowNavigatorDTX, CaptionColour),
         DATA_FIELD(SlideShowNavigatorDTX, CaptionFont),
         DATA_FIELD(SlideShowNavigatorDTX, CaptionSize)});

    ExpectCopiesEveryField<MaintenanceDTX>(
        "MaintenanceDTX",
        {DATA_FIELD(MaintenanceDTX, ProgramFolder), DATA_FIELD(MaintenanceDTX, DatabasePath),
         DATA_FIELD(MaintenanceDTX, MasterFolder), DATA_FIELD(MaintenanceDTX, DatabaseFileName),
         DATA_FIELD(MaintenanceDTX, Database), DATA_FIELD(MaintenanceDTX, CaptionSeparator),
         DATA_FIELD(MaintenanceDTX, DateLength), DATA_FIELD(MaintenanceDTX, FirstSelected),
         DATA_FIELD(MaintenanceDTX, LastSelected), DATA_FIELD(MaintenanceDTX, RemoteMode),
         DATA_FIELD(MaintenanceDTX, FirstPictureText),
         DATA_FIELD(MaintenanceDTX, LastPictureText), DATA_FIELD(MaintenanceDTX, Years),
         DATA_FIELD(MaintenanceDTX, FileTypes), DATA_FIELD(MaintenanceDTX, Font),
         DATA_FIELD(MaintenanceDTX, PictureList)});

    ExpectCopiesEveryField<PictureDateDialogDTX>(
        "PictureDateDialogDTX",
        {DATA_FIELD(PictureDateDialogDTX, Names), DATA_FIELD(PictureDateDialogDTX, Force),
         DATA_FIELD(PictureDateDialogDTX, DateLength),
         DATA_FIELD(PictureDateDialogDTX, KeepOriginals),
         DATA_FIELD(PictureDateDialogDTX, Dates), DATA_FIELD(PictureDateDialogDTX, FolderPath),
         DATA_FIELD(PictureDateDialogDTX, Database), DATA_FIELD(PictureDateDialogDTX, Font)});

    ExpectCopiesEveryField<QueryDTX>(
        "QueryDTX",
        {DATA_FIELD(QueryDTX, Years), DATA_FIELD(QueryDTX, DisplayMode),
         DATA_FIELD(QueryDTX, FileTypes), DATA_FIELD(QueryDTX, Database),
         DATA_FIELD(QueryDTX, NoCaption), DATA_FIELD(QueryDTX, RangeLabel),
         DATA_FIELD(QueryDTX, ThumbnailRows), DATA_FIELD(QueryDTX, CaptionWords),
         DATA_FIELD(QueryDTX, FolderWords), DATA_FIELD(QueryDTX, FolderResults),
         DATA_FIELD(QueryDTX, FileType), DATA_FIELD(QueryDTX, PictureResults),
         DATA_FIELD(QueryDTX, TreeName), DATA_FIELD(QueryDTX, TreeRoot),
         DATA_FIELD(QueryDTX, Trees)});

    ExpectCopiesEveryField<SettingsDTX>(
        "SettingsDTX",
        {DATA_FIELD(SettingsDTX, AutoRotatePictures),
         DATA_FIELD(SettingsDTX, SuperposedPictureDate),
         DATA_FIELD(SettingsDTX, BaseMasterFolder), DATA_FIELD(SettingsDTX, CaptionFontSizeMax),
         DATA_FIELD(SettingsDTX, CaptionFontSizeMin), DATA_FIELD(SettingsDTX, GlobalFont),
         DATA_FIELD(SettingsDTX, PrefixMode), DATA_FIELD(SettingsDTX, RawEditorName),
         DATA_FIELD(SettingsDTX, RawEditor), DATA_FIELD(SettingsDTX, RawType),
         DATA_FIELD(SettingsDTX, ScrollSpeed), DATA_FIELD(SettingsDTX, ShowDate),
         DATA_FIELD(SettingsDTX, RemoteMasterFolder), DATA_FIELD(SettingsDTX, ShowFolder),
         DATA_FIELD(SettingsDTX, SuperposeCaption), DATA_FIELD(SettingsDTX, JpgEditor),
         DATA_FIELD(SettingsDTX, SuperposedCaptionColor), DATA_FIELD(SettingsDTX, GenerateDate),
         DATA_FIELD(SettingsDTX, CaptionFont),
         DATA_FIELD(SettingsDTX, SuperposedCaptionFontSize),
         DATA_FIELD(SettingsDTX, GlobalNameCorrection),
         DATA_FIELD(SettingsDTX, EmailClientName), DATA_FIELD(SettingsDTX, EmailClient),
         DATA_FIELD(SettingsDTX, CollectionFileTypes),
         DATA_FIELD(SettingsDTX, SlideIntervalSeconds), DATA_FIELD(SettingsDTX, JpgEditorName),
         DATA_FIELD(SettingsDTX, FontSize), DATA_FIELD(SettingsDTX, KeepOriginalPictures)});
}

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
    EXPECT_TRUE(fresh.PrefixMode);
    EXPECT_FALSE(fresh.GlobalNameCorrection);
    EXPECT_TRUE(fresh.BaseMasterFolder.empty());
    EXPECT_TRUE(fresh.CollectionFileTypes.empty());
}
