/*
 * Installs a message presenter that stores each message and answers at once, and puts the previous
 * presenter back on destruction. The presenter holds this object's address, so recorders that
 * overlap must end in reverse order.
 */
#include "support/MessageRecorder.h"

#include <wx/defs.h>

MessageRecorder::MessageRecorder()
{
    previous_ = SetMessagePresenter([this](const wxString& text, const wxString& caption,
                                           long style) {
        messages_.push_back({text, caption, style});
        // wxYES_NO combines two bits, and either one makes the message a question.
        if (style & wxYES_NO) {
            if (answers_.empty())
                return static_cast<int>(wxYES);
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return static_cast<int>(wxOK);
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessagePresenter(previous_);
}

std::vector<wxString> MessageRecorder::Texts() const
{
    std::vector<wxString> out;
    for (const auto& m : messages_)
        out.push_back(m.text);
    return out;
}
