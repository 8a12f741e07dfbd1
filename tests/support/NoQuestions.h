// The answerer for a change that is to ask nothing: a question fails the test, answered No.
#pragma once

#include "base/UserQuestions.h"

#include <gtest/gtest.h>

#include <string>

class NoQuestionExpected : public UserQuestions {
public:
    bool Ask(const UserQuestion& question) override
    {
        ADD_FAILURE() << "Asked: " << std::string(question.Text.utf8_str());
        return false;
    }
};

// One for a call that has no answerer of its own at hand; it keeps nothing between questions.
inline UserQuestions& NoQuestions()
{
    static NoQuestionExpected none;
    return none;
}
