// What an engine function asks the user in the middle of a change, in the manner of a request
// and its reply: the engine hands over the question's text and waits for the answer, and the
// window that started the change decides how it is asked. Everything else the engine has to
// say it returns in its outcome.
#pragma once

#include <wx/string.h>

enum class QuestionKind {
    YesNo,          // Enter answers Yes
    BeforeDeleting, // Enter answers No, so that nothing goes by a keystroke
};

struct UserQuestion {
    QuestionKind Kind = QuestionKind::YesNo;
    wxString Text;    // translated, tokens replaced
    wxString Caption; // shown as given; empty: the usual "Message"
};

class UserQuestions {
public:
    virtual ~UserQuestions() = default;
    // True on Yes.
    virtual bool Ask(const UserQuestion& question) = 0;
};

// The answerer windows use: each question in a modal message box.
class AskInMessageBoxes : public UserQuestions {
public:
    bool Ask(const UserQuestion& question) override;
};
