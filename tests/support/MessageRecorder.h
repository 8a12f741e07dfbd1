// Records the messages the program shows instead of opening boxes, and answers questions.
#pragma once

#include "base/UserMessage.h"

#include <deque>
#include <vector>

struct RecordedMessage {
    wxString text;
    wxString caption;
    long style = 0;
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Answers for the next Yes/No questions, in order; wxYES when none is queued.
    void QueueAnswer(int answer) { answers_.push_back(answer); }

    const std::vector<RecordedMessage>& Messages() const { return messages_; }
    std::vector<wxString> Texts() const;
    void Clear() { messages_.clear(); }

private:
    std::vector<RecordedMessage> messages_;
    std::deque<int> answers_;
    MessagePresenter previous_;
};
