/*
 * Loads the program's help book into a wxHtmlHelpData and checks that topic names, index, text
 * search and contents lead to the right pages. The fixture opens the book afresh for each test,
 * and PageTitle reads a page back through wxFileSystem so that its own title can be compared with
 * the entry pointing to it. One test works without the fixture and hands the book to a
 * wxHtmlHelpController.
 */
#include "resources/HelpBook.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/regex.h>
#include <wx/sstream.h>
#include <wx/stream.h>

#include <memory>

namespace {

const wxString kQuickStart = "A quick start";

class HelpBook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before AddBook because wxFileSystem reads a book inside a zip archive only once a
        // handler for such archives is registered.
        EnableZipFileSystem();
        // A fatal failure in SetUp keeps the test body from running, so no test searches an empty
        // book.
        ASSERT_TRUE(data_.AddBook(HelpBookPath())) << HelpBookPath();
    }

    // The <title> of the page an entry of the contents or the index points to.
    static wxString PageTitle(const wxHtmlHelpDataItem& item)
    {
        wxFileSystem fs;
        std::unique_ptr<wxFSFile> file(fs.OpenFile(item.GetFullPath()));
        if (!file)
            return "(missing page " + item.GetFullPath() + ")";
        wxStringOutputStream text;
        file->GetStream()->Read(text);
        wxRegEx title("<title>([^<]*)</title>", wxRE_ICASE);
        // Group 1 is the text between the tags: "<TITLE>A quick start</TITLE>" gives "A quick
        // start". A page without a title gives an empty string.
        return title.Matches(text.GetString()) ? title.GetMatch(text.GetString(), 1) : wxString();
    }

    wxHtmlHelpData data_;
};

} // namespace

TEST_F(HelpBook, OpensAtTheQuickStartByItsTopicName)
{
    EXPECT_TRUE(data_.FindPageByName(kQuickStart).EndsWith("quickstart.html"))
        << data_.FindPageByName(kQuickStart);
}

TEST_F(HelpBook, QuickStartIsAKeywordOfTheIndex)
{
    int hits = 0;
    const wxHtmlHelpDataItems& index = data_.GetIndexArray();
    for (size_t i = 0; i < index.size(); ++i)
        if (const wxHtmlHelpDataItem& item = index[i]; item.name == kQuickStart) {
            ++hits;
            EXPECT_TRUE(item.GetFullPath().EndsWith("quickstart.html")) << item.GetFullPath();
        }
    EXPECT_EQ(hits, 1);
}

TEST_F(HelpBook, SearchingTheTextFindsOnlyTheQuickStart)
{
    // A keyword search that finds a single page shows it at once instead of a result list.
    wxHtmlSearchStatus search(&data_, kQuickStart, false, false);
    wxArrayString found;
    // Search looks at one page per call and returns true when that page matches, so the loop goes
    // on over the misses until the pages run out.
    while (search.IsActive())
        if (search.Search())
            found.Add(search.GetCurItem()->GetFullPath());
    ASSERT_EQ(found.size(), 1u) << wxJoin(found, ' ');
    EXPECT_TRUE(found[0].EndsWith("quickstart.html"));
}

TEST_F(HelpBook, EveryContentsEntryOpensThePageOfItsName)
{
    const wxHtmlHelpDataItems& contents = data_.GetContentsArray();
    // The lower bound keeps the loop below from passing on an empty or half-read contents list.
    ASSERT_GE(contents.size(), 11u);
    for (size_t i = 0; i < contents.size(); ++i)
        EXPECT_EQ(PageTitle(contents[i]).ToStdString(), contents[i].name.ToStdString())
            << contents[i].GetFullPath();
}

TEST_F(HelpBook, EveryIndexEntryOpensAPage)
{
    const wxHtmlHelpDataItems& index = data_.GetIndexArray();
    ASSERT_FALSE(index.empty());
    for (size_t i = 0; i < index.size(); ++i)
        EXPECT_FALSE(PageTitle(index[i]).empty()) << index[i].name << " -> " << index[i].GetFullPath();
}

TEST(HelpBookController, TakesTheBuiltBook)
{
    wxHtmlHelpController controller(wxHF_DEFAULT_STYLE, nullptr);
    EXPECT_TRUE(AddHelpBook(controller));
}

// Enter in the caption field adds the caption to the captions list; only "Rename" renames.
TEST_F(HelpBook, NoPageSaysThatEnterRenames)
{
    wxFileSystem fs;
    wxRegEx entersRename("Rename</b>[[:space:]]*(\\(or Enter\\)|or the Enter key)", wxRE_ICASE);
    // A pattern that did not compile would match nothing, and the test would pass without checking
    // anything.
    ASSERT_TRUE(entersRename.IsValid());
    const wxHtmlBookRecArray& books = data_.GetBookRecArray();
    ASSERT_FALSE(books.empty());
    const wxHtmlHelpDataItems& contents = data_.GetContentsArray();
    int read = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        std::unique_ptr<wxFSFile> file(fs.OpenFile(contents[i].GetFullPath()));
        if (!file)
            continue;
        wxStringOutputStream text;
        file->GetStream()->Read(text);
        ++read;
        EXPECT_FALSE(entersRename.Matches(text.GetString())) << contents[i].GetFullPath();
    }
    // Pages that do not open are skipped above, so at least one must really have been read.
    EXPECT_GT(read, 0);
}
