/*
 * Shows a list of how-to topics and opens the steps of a chosen one in a second modal dialog.
 * HowToTopics fills two parallel arrays of titles and steps, translated and with the data folder
 * inserted; Init does this before the window is created. TransferDataToWindow then fills the list,
 * and a selection leads through OnTopicSelected to ShowSteps. The row number is the link between
 * title and steps, so the arrays and the list have to keep the same order.
 */
#include "settings/HowTo.h"

#include "base/UserMessage.h"
#include "platform/DataFolders.h"
#include "platform/WindowFonts.h"
#include "settings/HowToDisplayer.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <initializer_list>

namespace {

// The lines translated one by one, "/*/" standing for the data folder.
wxString StepsText(const wxString& dataFolder, std::initializer_list<const char*> lines)
{
    wxString text;
    for (const char* line : lines) {
        wxString translated = Translate(line);
        translated.Replace("/*/", dataFolder);
        if (!text.empty())
            text += '\n';
        text += translated;
    }
    return text;
}

} // namespace

void HowToTopics(const wxString& dataFolder, wxArrayString& titles, wxArrayString& steps)
{
    titles.Clear();
    steps.Clear();
    // Each call adds one entry to both arrays, which keeps a title and its steps at the same
    // index.
    const auto topic = [&](const char* title, std::initializer_list<const char*> lines) {
        wxString translated = Translate(title);
        translated.Replace("/*/", dataFolder);
        titles.Add(translated);
        steps.Add(StepsText(dataFolder, lines));
    };
    // Each element of the list becomes one line. Adjacent string literals without a comma between
    // them form a single step, so a lost or added comma changes the number of lines.
    topic("Transfer photos from iPhone to the computer",
          {"1. Connect the iPhone to the computer.",
           "2. In the file manager click the iPhone entry under 'Devices' then open its folders "
           "until all the pictures are visible.",
           "3. Select the pictures to move to the computer.",
           "4. Drag the selected pictures to folder '/*/DCIM/MyPhotos'.",
           "5. In Vardelo, click 'New pictures' and enter the new folder name."});
    topic("Transfer photos from Android phone to the computer using the file manager",
          {"1. Connect the Android phone to the computer.",
           "2. In the file manager, click the phone entry and navigate to folder 'DCIM' on the "
           "phone.",
           "3. Click to find the pictures.",
           "4. Select the pictures to transfer.",
           "5. Drag the pictures to folder '/*/DCIM/MyPhotos'.",
           "6. In Vardelo, click 'New pictures' and enter a folder name"});
    topic("Transfer photos from Android phone to the computer using a phone-specific application",
          {"1. Connect the Android phone to the computer.",
           "2. In the phone-specific application, select the pictures to transfer.",
           "3. Drag the pictures to folder '/*/DCIM/MyPhotos'.",
           "4. In Vardelo, click 'New pictures' and enter a folder name"});
    // Steps 1 and 2 are one sentence split over two lines: the first ends in a colon and the
    // second is the data folder alone.
    topic("Transfer photos from an email to Vardelo",
          {"1. Save the photos attached to the email to folder 'DCIM/MyPhotos' located in:",
           "2. '/*/'",
           "3. (In Thunderbird, click 'Save all' at the lower right corner)",
           "4. In Vardelo click 'New pictures' and enter the folder caption next to the date.",
           "5. Click 'Copy pictures'."});
    topic("Create a Corvane group",
          {"1. Load a folder that holds the portraits with the 'Folder' button",
           "2. Select the portraits in the list and click 'Copy to folder'",
           "3. Click on the current year entry, then click 'Create a new folder' and type a "
           "caption",
           "4. Click 'OK': the selected pictures are copied to the new folder",
           "5. Load the new folder with the 'Folder' button and rename the pictures "
           "appropriately",
           "6. Right-click the 'M' button in the Corvane zone",
           "7. In the panel which opens type the name of the group in the Collection field and "
           "click 'OK'"});
    // Here and in the removal topic the group is not edited in place: the steps change its folder,
    // delete the group and make it again under its name.
    topic("Add an item to a Corvane group",
          {"1. Load the folder that holds the new portrait with the 'Folder' button and select "
           "the portrait in the list",
           "2. Click 'Copy to folder', choose the folder the group was made from and click 'OK'",
           "3. Load that folder with the 'Folder' button and rename the new portrait "
           "appropriately",
           "4. Click the 'M' button, select the group and click 'Delete'",
           "5. Right-click the 'M' button",
           "6. Type the name of the group in the Collection field and click 'OK'"});
    topic("Remove an item from a Corvane group",
          {"1. Load the folder the group was made from with the 'Folder' button",
           "2. Select the item in the list and press the Delete key",
           "3. Click the 'M' button, select the group and click 'Delete'",
           "4. Right-click the 'M' button",
           "5. Type the name of the group in the Collection field and click 'OK'"});
    // The title itself has the mark, which is why the topic lambda replaces it in titles too.
    topic("Make visible folder '/*/'",
          {"1. Open the file manager and go to your home folder.",
           "2. Press Ctrl+H (or check 'Show Hidden Files' in its menu): the hidden folders, such "
           "as '.local', become visible."});
}

wxIMPLEMENT_DYNAMIC_CLASS(HowTo, FittedDialog);

wxBEGIN_EVENT_TABLE(HowTo, FittedDialog)
    EVT_LISTBOX(HowTo::TopicListId, HowTo::OnTopicSelected)
    EVT_BUTTON(HowTo::DoneId, HowTo::EndModalOk)
wxEND_EVENT_TABLE()

HowTo::HowTo()
{
    Init();
}

HowTo::HowTo(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
             const wxSize& size, long style)
{
    Init();
    Create(parent, id, caption, pos, size, style);
}

void HowTo::Init()
{
    // The folder is read here, so a later change of it does not reach this object's texts.
    HowToTopics(GetDataFolder(), Titles, Steps);
}

bool HowTo::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style)
{
    return FittedDialog::Create(parent, id, caption, pos, size, style);
}

void HowTo::CreateControls()
{
    // A second call would otherwise add another set of controls and leave the members pointing at
    // it.
    if (TopicList)
        return;
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    TopicList = new wxListBox(this, TopicListId, wxDefaultPosition, wxSize(-1, 200), 0, nullptr,
                              wxLB_SINGLE);
    column->Add(TopicList, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    DoneButton = new wxButton(this, DoneId, Translate("Done"));
    column->Add(DoneButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

bool HowTo::TransferDataToWindow()
{
    // The fonts go first because the size computed below depends on them.
    if (Data.Font.IsOk()) {
        SetFontRecursive(this, Data.Font);
        TopicList->SetFont(Data.Font);
    }
    // Set replaces all rows, so loading the dialog again does not repeat the topics.
    TopicList->Set(Titles);
    TopicList->SetSelection(wxNOT_FOUND);
    TopicList->Enable();
    Layout();
    GetSizer()->SetSizeHints(this);
    Fit();
    Centre(wxBOTH);
    return wxDialog::TransferDataToWindow();
}

void HowTo::OnTopicSelected(wxCommandEvent&)
{
    // By position: two topics may read the same in a translation.
    const int chosen = TopicList->GetSelection();
    // A cleared selection gives wxNOT_FOUND, a negative number that must not be used as an index.
    if (chosen == wxNOT_FOUND || static_cast<size_t>(chosen) >= Steps.size())
        return;
    ShowSteps(TopicList->GetString(chosen), Steps[chosen]);
}

int HowTo::ShowSteps(const wxString& title, const wxString& steps)
{
    auto* page = new HowToDisplayer;
    // Command events of the page stop at it instead of travelling up to this dialog, which is its
    // parent.
    page->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    page->Create(this, HowToDisplayer::DialogId, Translate("How To Dispalyer"));
    HowToDisplayerDTX data;
    data.Font = Data.Font;
    data.Steps = steps;
    data.TopicTitle = title;
    // The page has to receive its data before ShowModal, which returns only once the page is
    // closed.
    page->Data.CopyFrom(data);
    const int answer = page->ShowModal();
    // A dialog made with new is freed through Destroy, not delete, so that its pending events can
    // still be handled.
    page->Destroy();
    return answer;
}
