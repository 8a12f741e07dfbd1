// Every text the program shows the user passes here: translation lookup first, then token
// replacement, then a modal box captioned "Message".
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The values that replace a message's tokens: "*" (a name or value), "x?", "y?", "z?", "v?"
// (counts, names, dates) and "s?" (plural "s", driven by a count).
class MessageTokens {
public:
    MessageTokens& Star(const wxString& value);
    MessageTokens& X(const wxString& value);
    MessageTokens& X(long value);
    MessageTokens& Y(const wxString& value);
    MessageTokens& Y(long value);
    MessageTokens& Z(const wxString& value);
    MessageTokens& Z(long value);
    MessageTokens& V(const wxString& value);
    MessageTokens& V(long value);
    // "s?" becomes "" for a count of 1 and "s" otherwise; for 1 the French plural verbs
    // "avaient" and "ont" become "avait" and "a".
    MessageTokens& Plural(long count);

    wxString Apply(const wxString& text) const;

private:
    std::vector<std::pair<wxString, wxString>> replacements_;
    std::optional<long> pluralCount_;
};

// The translation of a text in the catalogues loaded (itself when none has it).
wxString Translate(const wxString& text);

// Translates `text`, replaces its tokens and shows it in a modal box captioned "Message".
// `style` is wxOK (default) or wxYES_NO; returns wxOK, wxYES or wxNO.
int ShowMessage(const wxString& text, const MessageTokens& tokens = {}, long style = wxOK);
// The same for a text the caller has already translated.
int ShowTranslatedMessage(const wxString& translated, const MessageTokens& tokens = {},
                          long style = wxOK);
// The message that the files at `paths` kept the names they have now, translated: an
// operation that had to put its renames back could not give them their former names. Empty
// for no file.
wxString FilesLeftRenamedText(const std::vector<wxString>& paths);

// The system's reason for a failed file operation (an errno value), to add to a message.
wxString SystemReasonText(int error);
// The errno values of a file that is not where its name says any more.
bool IsFileGone(int error);
// The message that the picture or file at `path` is not there any more (renamed, moved or
// deleted by another program), translated; nothing of the operation was changed.
wxString FileGoneText(const wxString& path);
// `failed`, already translated, followed by the system's reason when `error` gives one; a
// file that is gone says so instead.
wxString FileFailureText(const wxString& failed, const wxString& path, int error);

// A Yes/No question; true on Yes. `caption` is shown as given (not translated).
bool AskYesNo(const wxString& text, const MessageTokens& tokens = {},
              const wxString& caption = "Message");

// A question asked before something is deleted, already translated: Enter answers No, so
// that nothing goes by a keystroke. True on Yes.
bool AskBeforeDeleting(const wxString& question, const wxString& caption);

// The box itself: text, caption and style in, wxOK/wxYES/wxNO/wxCANCEL out. Tests without a
// display install a recorder; the default shows wxMessageBox.
using MessagePresenter =
    std::function<int(const wxString& text, const wxString& caption, long style)>;
// Installs a presenter and returns the previous one; an empty function restores the default.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);
// Shows a final text through the presenter.
int PresentMessage(const wxString& text, const wxString& caption, long style);
// The default presenter: a modal wxMessageBox.
int ShowMessageBox(const wxString& text, const wxString& caption, long style);
