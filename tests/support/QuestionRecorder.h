// An answerer that keeps every question a change asks, with the thread it was asked on, and
// answers through the test's function.
#pragma once

#include "base/UserQuestions.h"

#include <functional>
#include <thread>
#include <utility>
#include <vector>

class QuestionRecorder : public UserQuestions {
public:
    explicit QuestionRecorder(std::function<bool(const UserQuestion&)> answer)
        : answer_(std::move(answer))
    {}

    bool Ask(const UserQuestion& question) override
    {
        asked_.push_back(question);
        threads_.push_back(std::this_thread::get_id());
        return answer_(question);
    }

    const std::vector<UserQuestion>& Asked() const { return asked_; }
    const std::vector<std::thread::id>& Threads() const { return threads_; }

private:
    std::function<bool(const UserQuestion&)> answer_;
    std::vector<UserQuestion> asked_;
    std::vector<std::thread::id> threads_;
};
