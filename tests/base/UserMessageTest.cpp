/*
 * Checks the texts that the user gets to see: how tokens in a message are filled in, how the boxes
 * are captioned and styled, and how a failed file operation is explained from its errno value. The
 * token and failure tests run tables through functions that return text. The box test uses a
 * MessageRecorder, which takes the calls, supplies a queued answer and keeps what was shown.
 */
#include "base/UserMessage.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(UserMessage, TokensArePlacedOnceLeftToRight)
{
    // The first case puts in a name that itself holds * and x?, and these must not be filled in
    // again. Zero counts as plural. With one, s? becomes empty and the blanks on both sides
    // remain, hence the double blank. The French forms change as whole words, so "font" keeps its
    // "ont". A token without a value stays in the text.
    struct Case {
        const char* text;
        MessageTokens tokens;
        const char* expected;
    } cases[] = {
        {"File '*' exists", MessageTokens().Star("a*b x?.jpg"), "File 'a*b x?.jpg' exists"},
        {"x? of y? on z? (v?)", MessageTokens().X(3).Y("Tom").Z("2012:01:01").V(7L),
         "3 of Tom on 2012:01:01 (7)"},
        {"x? picture s? copied", MessageTokens().X(1).Plural(1), "1 picture  copied"},
        {"x? pictures? copied", MessageTokens().X(2).Plural(2), "2 pictures copied"},
        {"x? pictures? copied", MessageTokens().X(0).Plural(0), "0 pictures copied"},
        {"x? photos ont été copiées, elles avaient", MessageTokens().X(1).Plural(1),
         "1 photos a été copiées, elles avait"},
        {"Ils ont montré", MessageTokens().Plural(2), "Ils ont montré"},
        {"font ont", MessageTokens().Plural(1), "font a"},
        {"no tokens s?", MessageTokens(), "no tokens s?"},
    };
    // The texts hold accented letters, so both sides are converted from UTF-8 explicitly and not
    // by the current locale.
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens.Apply(wxString::FromUTF8(c.text)), wxString::FromUTF8(c.expected))
            << c.text;
}

TEST(UserMessage, BoxesAreCaptionedMessage)
{
    MessageRecorder recorder;
    // The answer is queued before the boxes appear. ShowMessage comes first but has no result, and
    // AskYesNo turns wxNO into false.
    recorder.QueueAnswer(wxNO);
    ShowMessage("Error in renaming file '*'", MessageTokens().Star("01--A.JPG"));
    EXPECT_FALSE(AskYesNo("Delete *?", MessageTokens().Star("x")));
    // Stops here on a wrong count, because the lines below index both messages.
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(recorder.Messages()[0].text, "Error in renaming file '01--A.JPG'");
    EXPECT_EQ(recorder.Messages()[0].caption, "Message");
    EXPECT_EQ(recorder.Messages()[0].style, wxOK);
    EXPECT_EQ(recorder.Messages()[1].style, wxYES_NO);
}

TEST(UserMessage, AFailedFileOperationSaysWhy)
{
    const wxString gone = "'/p/01--A.JPG' is not there any more: another program renamed, moved "
                          "or deleted it.\n\nNothing was changed. Open the folder again to see "
                          "what it holds now.";
    // With error 0 the caller's text stands alone. ENOENT and ENOTDIR both mean that the path
    // leads nowhere now, so their explanation replaces the caller's text. Other errors keep that
    // text and add the system's reason, expected here in its English wording.
    struct Case {
        int error;
        wxString expected;
    } cases[] = {
        {0, "Error1 in renaming in files tree - nothing changed"},
        {ENOENT, gone},
        {ENOTDIR, gone},
        {EIO, "Error1 in renaming in files tree - nothing changed\n\nThe system says: "
              "Input/output error."},
        {EACCES, "Error1 in renaming in files tree - nothing changed\n\nThe system says: "
                 "Permission denied."},
        {EROFS, "Error1 in renaming in files tree - nothing changed\n\nThe system says: "
                "Read-only file system."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFailureText("Error1 in renaming in files tree - nothing changed",
                                  "/p/01--A.JPG", c.error),
                  c.expected)
            << c.error;
}
