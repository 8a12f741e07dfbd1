/*
 * Drives the caption, prefix and search fields of a panel through events and checks what follows
 * in buttons, messages, the captions list and the picture list. Each test starts from the five
 * entries shown by SetUp. TypeText and ClickButton act on the controls, while ChangeValue sets a
 * text silently, so the tests choose which change the panel notices. Selection counts are
 * sometimes written straight into ListState, without selecting anything in the list.
 */
#include "mainpanel/ControlIds.h"
#include "support/PanelFixture.h"
#include "support/WindowDriver.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

class PanelCaptions : public PanelFixture {
protected:
    void SetUp() override
    {
        // Entries 0, 2 and 4 contain "paris" in differing case, which the search test relies on.
        ShowFolder({"01  Paris", "02  Rome", "03  paris by night", "04  Oslo", "05  Paris"}, 2);
    }

    // Sends the Enter event to the field directly, so the test needs neither keyboard focus nor a
    // real key press.
    void PressEnter()
    {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_CAPTION_FIELD);
        enter.SetEventObject(panel->CaptionField);
        panel->CaptionField->ProcessWindowEvent(enter);
    }

    std::vector<wxString> Combo() const
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < panel->CaptionsCombo->GetCount(); ++i)
            entries.push_back(panel->CaptionsCombo->GetString(i));
        return entries;
    }

    void Hover(wxWindow* field, bool enter)
    {
        wxMouseEvent event(enter ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
        event.SetEventObject(field);
        event.SetId(field->GetId());
        field->ProcessWindowEvent(event);
    }
};

} // namespace

TEST_F(PanelCaptions, CaptionCharactersAreCheckedAsTyped)
{
    panel->ListState.SetSelectedCount(1);
    const wxString refused = "./\\:*?\"<>|";
    for (const wxUniChar c : refused) {
        SCOPED_TRACE(wxString(c).ToStdString());
        messages.Clear();
        TypeText(panel->CaptionField, wxString("Beach") + c);
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, wxString("Character '") + c + "' is not accepted in captions");
        EXPECT_FALSE(panel->RenameButton->IsEnabled());
        EXPECT_TRUE(panel->ClearCaptionButton->IsEnabled());
        // The same caption without the refused character enables the button again, so a refusal
        // does not stick.
        TypeText(panel->CaptionField, "Beach");
        EXPECT_TRUE(panel->RenameButton->IsEnabled());
    }
    // Nothing selected: the caption alone does not offer a rename.
    panel->ListState.SetSelectedCount(0);
    TypeText(panel->CaptionField, "Sea");
    EXPECT_FALSE(panel->RenameButton->IsEnabled());
    // An empty caption offers a rename only for a typed prefix and a selection.
    panel->ListState.SetSelectedCount(1);
    // Sends no event; the panel takes the new prefix into account when the caption is typed next.
    panel->PrefixField->ChangeValue("Paris");
    TypeText(panel->CaptionField, "");
    EXPECT_TRUE(panel->RenameButton->IsEnabled());
    EXPECT_FALSE(panel->ClearCaptionButton->IsEnabled());
    // "Prefix" is the hint text and counts as no prefix, so with an empty caption there is nothing
    // to rename to.
    panel->PrefixField->ChangeValue("Prefix");
    TypeText(panel->CaptionField, "");
    EXPECT_FALSE(panel->RenameButton->IsEnabled());
}

TEST_F(PanelCaptions, PrefixFieldAndHints)
{
    // The blanks around the word are trimmed and the separator is added: "  Paris " becomes "Paris
    // -- ".
    TypeText(panel->PrefixField, "  Paris ");
    EXPECT_EQ(panel->CurrentPrefix, "Paris -- ");
    TypeText(panel->PrefixField, "Prefix");
    EXPECT_EQ(panel->CurrentPrefix, "");
    // A refused character empties the prefix as a whole; "Par" is not kept.
    TypeText(panel->PrefixField, "Par:");
    EXPECT_EQ(panel->CurrentPrefix, "");
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Character ':' is not accepted in captions"}));

    // Postfix mode: the hint reads "Postfix", removed on entering and restored on leaving.
    panel->PrefixHint = "Postfix";
    panel->PrefixField->ChangeValue("Postfix");
    Hover(panel->PrefixField, true);
    EXPECT_TRUE(panel->PrefixField->IsEmpty());
    Hover(panel->PrefixField, false);
    EXPECT_EQ(panel->PrefixField->GetValue(), "Postfix");
    EXPECT_EQ(panel->CurrentPrefix, "");

    panel->SearchField->ChangeValue("Search...");
    Hover(panel->SearchField, true);
    EXPECT_TRUE(panel->SearchField->IsEmpty());
    Hover(panel->SearchField, false);
    EXPECT_EQ(panel->SearchField->GetValue(), "Search...");
    // The hint text does not count as a search even when it is typed.
    TypeText(panel->SearchField, "Search...");
    EXPECT_FALSE(panel->SearchButton->IsEnabled());
    TypeText(panel->SearchField, "Oslo");
    EXPECT_TRUE(panel->SearchButton->IsEnabled());
}

TEST_F(PanelCaptions, EnterAddsToTheCaptionsList)
{
    // New captions go to the front. "BEACH" equals "Beach" when case is ignored, so it is neither
    // added nor moved, and "Anna" stays first.
    for (const char* c : {"Beach", "Anna", "BEACH"}) {
        TypeText(panel->CaptionField, c);
        PressEnter();
    }
    EXPECT_EQ(Combo(), (std::vector<wxString>{"Available captions", "Anna", "Beach"}));
    EXPECT_EQ(panel->CaptionsCombo->GetValue(), "Available captions");
    EXPECT_TRUE(panel->ClearCaptionsButton->IsEnabled());
    // With the two from before, 32 captions are entered but 25 are kept below the title: c29 down
    // to c5. The oldest drop out, "Anna" and "Beach" among them.
    for (int i = 0; i < 30; ++i) {
        TypeText(panel->CaptionField, wxString::Format("c%d", i));
        PressEnter();
    }
    const auto entries = Combo();
    ASSERT_EQ(entries.size(), 26u);
    EXPECT_EQ(entries[1], "c29");
    EXPECT_EQ(entries[25], "c5");

    // Picking an entry, the title included, copies it into the caption field.
    panel->CaptionsCombo->SetSelection(3);
    // SetSelection sends no event, so the pick is built by hand. Entry 3 is c27, as c29 is entry
    // 1.
    wxCommandEvent picked(wxEVT_COMBOBOX, ID_CAPTIONS_COMBO);
    picked.SetEventObject(panel->CaptionsCombo);
    picked.SetInt(3);
    panel->CaptionsCombo->ProcessWindowEvent(picked);
    EXPECT_EQ(panel->CaptionField->GetValue(), "c27");
    picked.SetInt(0);
    panel->CaptionsCombo->ProcessWindowEvent(picked);
    EXPECT_EQ(panel->CaptionField->GetValue(), "Available captions");

    ClickButton(panel->ClearCaptionButton);
    EXPECT_TRUE(panel->CaptionField->IsEmpty());

    // Answers the question with No, so all 26 entries must stay; only the Yes below clears them
    // down to the title.
    messages.QueueAnswer(wxNO);
    ClickButton(panel->ClearCaptionsButton);
    EXPECT_EQ(Combo().size(), 26u);
    messages.QueueAnswer(wxYES);
    ClickButton(panel->ClearCaptionsButton);
    EXPECT_EQ(Combo(), (std::vector<wxString>{"Available captions"}));
    EXPECT_FALSE(panel->ClearCaptionsButton->IsEnabled());
    EXPECT_EQ(messages.Texts(), (std::vector<wxString>{"Clear all captions?", "Clear all captions?"}));
}

TEST_F(PanelCaptions, CollectionNamesAreInsertedAtTheCursor)
{
    panel->CollectionNames.Add("Anna");
    panel->CollectionNames.Add("Carl");
    struct Case {
        const char* text;
        long cursor; // -1: at the end
        const char* result;
    };
    // Commas are added only on sides that have text. At cursor 5, "Anna " and "Bob" become "Anna,
    // Carl, Bob"; at the end or the start one comma is enough, and an empty field takes the name
    // alone.
    for (const Case& c : std::vector<Case>{{"Anna Bob", 5, "Anna, Carl, Bob"},
                                           {"Anna Bob", -1, "Anna Bob, Carl"},
                                           {"Anna Bob", 0, "Carl, Anna Bob"},
                                           {"", 0, "Carl"}}) {
        SCOPED_TRACE(c.text);
        panel->CaptionField->ChangeValue(c.text);
        panel->CaptionField->SetInsertionPoint(c.cursor < 0 ? panel->CaptionField->GetLastPosition() : c.cursor);
        // The offset from the first row's id selects the name: 1 is "Carl", the second one added.
        wxCommandEvent press(wxEVT_BUTTON, ID_COLLECTION_ROW_FIRST + 1);
        panel->InsertCaptionWord(press);
        EXPECT_EQ(panel->CaptionField->GetValue(), c.result);
        EXPECT_TRUE(panel->ClearCaptionButton->IsEnabled());
    }
}

TEST_F(PanelCaptions, SearchFindsTheNextEntryAndWrapsAround)
{
    TypeText(panel->SearchField, "paris");
    std::vector<int> found;
    // Each click goes on after the entry found last: 0, 2, 4, and then from the end of the list
    // back to 0.
    for (int i = 0; i < 4; ++i) {
        ClickButton(panel->SearchButton);
        wxArrayInt selected;
        panel->PictureList->GetSelections(selected);
        ASSERT_EQ(selected.GetCount(), 1u);
        found.push_back(selected[0]);
    }
    EXPECT_EQ(found, (std::vector<int>{0, 2, 4, 0}));
    // A hit counts as a selection made by the user, so the control state and ListState follow it.
    EXPECT_EQ(panel->UiState, ControlState::OneSelected);
    EXPECT_EQ(panel->ListState.FirstSelected(), 0);

    TypeText(panel->SearchField, "London");
    ClickButton(panel->SearchButton);
    wxArrayInt selected;
    // A search without a hit also drops the selection of entry 0 left by the one before, and the
    // remembered text is emptied.
    EXPECT_EQ(panel->PictureList->GetSelections(selected), 0);
    EXPECT_TRUE(panel->ListFind.LastText.empty());
}
