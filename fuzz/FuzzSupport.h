// What the text-parser targets and their regression replays share: the input as a text, and a
// broken promise thrown with the text that broke it.
#pragma once

#include "base/UserMessage.h"

#include <wx/defs.h>
#include <wx/string.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The bytes as UTF-8 when they are, else as Latin-1, so that every input reaches the parser.
inline wxString FuzzText(const std::string& bytes)
{
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty() || bytes.empty())
        return utf8;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

// A broken promise: what broke and the text that broke it.
struct FuzzFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void FuzzFail(const char* what, const wxString& text)
{
    throw FuzzFault(std::string(what) + ": \"" + std::string(text.utf8_str()) + "\"");
}

// The fuzz target's run of a check: a fault ends the process, so that libFuzzer keeps the input.
inline int RunFuzzCheck(void (*check)(const uint8_t*, size_t), const uint8_t* data, size_t size)
{
    try {
        check(data, size);
    } catch (const FuzzFault& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        std::abort();
    }
    return 0;
}

// The C locale, as in a bare session, and messages that open no window.
inline void FuzzQuietInit()
{
    std::setlocale(LC_ALL, "C");
    SetMessagePresenter([](const wxString&, const wxString&, long) { return int(wxOK); });
}
