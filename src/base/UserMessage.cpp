/*
 * Builds the program's messages and shows them. A text is looked up by Translate,
 * MessageTokens::Apply fills in its tokens, and PresentMessage hands the result to the installed
 * presenter or, when there is none, to ShowMessageBox. The lookup has to come before the tokens
 * are filled, because the catalogues know the text with its tokens still in it. The presenter is
 * one static object shared by all callers. The helpers for failed file operations only return
 * finished texts and leave showing them to the caller.
 */
#include "base/UserMessage.h"

#include "base/UserQuestions.h"

#include "platform/MessageBoxTitle.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <cerrno>
#include <cstring>

namespace {

// Returned by reference, so that SetMessagePresenter can assign through it. As a static inside the
// function it is made at the first call, whatever the order in which other files' statics are set
// up.
MessagePresenter& CurrentPresenter()
{
    static MessagePresenter presenter;
    return presenter;
}

bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_';
}

// Replaces `word` where it stands as a whole word.
wxString ReplaceWord(const wxString& text, const wxString& word, const wxString& by)
{
    wxString out;
    size_t i = 0;
    while (i < text.length()) {
        const size_t pos = text.find(word, i);
        if (pos == wxString::npos) {
            out += text.substr(i);
            break;
        }
        // A hit inside a longer word is copied unchanged: in "ils sont" the word "ont" is found at
        // 5, but the "s" at 4 belongs to the same word.
        const bool startOk = pos == 0 || !IsWordChar(text[pos - 1]);
        const size_t end = pos + word.length();
        const bool endOk = end >= text.length() || !IsWordChar(text[end]);
        out += text.substr(i, pos - i);
        out += (startOk && endOk) ? by : word;
        // The search goes on behind the hit in the source text, so inserted text is not searched
        // again. `word` must not be empty, since its length is what moves the loop forward.
        i = end;
    }
    return out;
}

} // namespace

MessageTokens& MessageTokens::Star(const wxString& value)
{
    replacements_.emplace_back("*", value);
    return *this;
}
MessageTokens& MessageTokens::X(const wxString& value)
{
    replacements_.emplace_back("x?", value);
    return *this;
}
MessageTokens& MessageTokens::X(long value) { return X(wxString::Format("%ld", value)); }
MessageTokens& MessageTokens::Y(const wxString& value)
{
    replacements_.emplace_back("y?", value);
    return *this;
}
MessageTokens& MessageTokens::Y(long value) { return Y(wxString::Format("%ld", value)); }
MessageTokens& MessageTokens::Z(const wxString& value)
{
    replacements_.emplace_back("z?", value);
    return *this;
}
MessageTokens& MessageTokens::Z(long value) { return Z(wxString::Format("%ld", value)); }
MessageTokens& MessageTokens::V(const wxString& value)
{
    replacements_.emplace_back("v?", value);
    return *this;
}
MessageTokens& MessageTokens::V(long value) { return V(wxString::Format("%ld", value)); }
MessageTokens& MessageTokens::Plural(long count)
{
    pluralCount_ = count;
    return *this;
}

wxString MessageTokens::Apply(const wxString& text) const
{
    // Tokens are replaced in one left-to-right pass so that a value containing "*" or "x?"
    // is never replaced again.
    wxString out;
    size_t i = 0;
    while (i < text.length()) {
        bool matched = false;
        // The first entry that matches wins, so a second value given for the same token is not
        // used.
        for (const auto& [token, value] : replacements_) {
            if (text.compare(i, token.length(), token) == 0) {
                out += value;
                i += token.length();
                matched = true;
                break;
            }
        }
        // Without a call to Plural an "s?" stays in the text as it is. With X(3) and Plural(3) "x?
        // names?" becomes "3 names", with 1 in both it becomes "1 name".
        if (!matched && pluralCount_ && text.compare(i, 2, "s?") == 0) {
            out += (*pluralCount_ == 1) ? "" : "s";
            i += 2;
            matched = true;
        }
        if (!matched) {
            out += text[i];
            ++i;
        }
    }
    // The verbs carry no token, so they are looked for as whole words once the rest is filled in:
    // "x? fichiers? ont disparu" with a count of 1 ends as "1 fichier a disparu".
    if (pluralCount_ && *pluralCount_ == 1) {
        out = ReplaceWord(out, "avaient", "avait");
        out = ReplaceWord(out, "ont", "a");
    }
    return out;
}

wxString Translate(const wxString& text)
{
    // In a gettext catalogue the empty text is the key of the header entry, so it is not looked
    // up.
    if (text.empty())
        return text;
    return wxGetTranslation(text);
}

MessagePresenter SetMessagePresenter(MessagePresenter presenter)
{
    MessagePresenter previous = CurrentPresenter();
    CurrentPresenter() = std::move(presenter);
    return previous;
}

int PresentMessage(const wxString& text, const wxString& caption, long style)
{
    // An empty std::function throws when it is called, so it has to be tested first.
    if (CurrentPresenter())
        return CurrentPresenter()(text, caption, style);
    return ShowMessageBox(text, caption, style);
}

int ShowMessageBox(const wxString& text, const wxString& caption, long style)
{
    // A named object, so that it lives until the box is closed; a temporary would be gone before
    // wxMessageBox runs.
    const MessageBoxTitle title(caption);
    return wxMessageBox(text, caption, style | wxCENTRE, nullptr);
}

int ShowTranslatedMessage(const wxString& translated, const MessageTokens& tokens, long style)
{
    return PresentMessage(tokens.Apply(translated), "Message", style);
}

int ShowMessage(const wxString& text, const MessageTokens& tokens, long style)
{
    return ShowTranslatedMessage(Translate(text), tokens, style);
}

bool AskYesNo(const wxString& text, const MessageTokens& tokens, const wxString& caption)
{
    // Any answer other than wxYES, a closed or cancelled box included, counts as No.
    return PresentMessage(tokens.Apply(Translate(text)), caption, wxYES_NO) == wxYES;
}

wxString FilesLeftRenamedText(const std::vector<wxString>& paths)
{
    if (paths.empty())
        return wxString();
    // Each path brings its own line break in front, which is why the message ends in ":*" with
    // nothing between.
    wxString list;
    for (const wxString& path : paths)
        list << "\n" << path;
    return MessageTokens().Star(list).Apply(Translate(
        "These files could not get their former names back and keep the names they have now:*"));
}

wxString SystemReasonText(int error)
{
    // The text is copied at once because a later strerror call may overwrite its buffer. Bytes
    // that are not valid UTF-8 give an empty string.
    return wxString::FromUTF8(std::strerror(error));
}

bool IsFileGone(int error)
{
    // ENOTDIR comes when a part of the path that should be a folder is a file now, so the name
    // leads nowhere either.
    return error == ENOENT || error == ENOTDIR;
}

wxString FileGoneText(const wxString& path)
{
    return MessageTokens().Star(path).Apply(
        Translate("'*' is not there any more: another program renamed, moved or deleted it.\n\n"
                  "Nothing was changed. Open the folder again to see what it holds now."));
}

wxString FileFailureText(const wxString& failed, const wxString& path, int error)
{
    // Tested first, because for a file that is gone `failed` is dropped altogether; an error of 0
    // means that there is no reason to add.
    if (IsFileGone(error))
        return FileGoneText(path);
    if (error == 0)
        return failed;
    return failed + "\n\n" +
           MessageTokens().Star(SystemReasonText(error)).Apply(Translate("The system says: *."));
}

bool AskBeforeDeleting(const wxString& question, const wxString& caption)
{
    return PresentMessage(question, caption, wxYES_NO | wxNO_DEFAULT) == wxYES;
}

bool AskInMessageBoxes::Ask(const UserQuestion& question)
{
    const wxString caption = question.Caption.empty() ? wxString("Message") : question.Caption;
    if (question.Kind == QuestionKind::BeforeDeleting)
        return AskBeforeDeleting(question.Text, question.Caption);
    return PresentMessage(question.Text, caption, wxYES_NO) == wxYES;
}
