// Reading bytes of outside texts (settings, desktop entries, the update server's version text,
// file names): strict UTF-8, else one character per byte.
#pragma once

#include <wx/string.h>

#include <cstddef>

// True when the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing beyond
// U+10FFFF, no sequence cut short. The toolkit's own decoder lets some of these through.
bool IsStrictUtf8(const char* data, size_t size);

// The bytes as UTF-8 when they are strictly so, otherwise as Latin-1, which keeps every byte.
wxString DecodeUtf8OrLatin1(const char* data, size_t size);

#include <functional>
#include <string>

// Cuts a text into lines as its bytes come, so that a long line never stands whole in memory.
// A line ends at LF, CR or CR LF; a UTF-8 byte-order mark before the first line is dropped. A
// line longer than `maxLength` bytes is given cut to that length, with `cut` set.
class TextLineSplitter {
public:
    using Take = std::function<void(const std::string& line, bool cut)>;

    TextLineSplitter(size_t maxLength, Take take);
    void Add(const char* data, size_t size);
    // Gives the last line, when the text does not end with a line end.
    void Finish();

private:
    void Put(char c);
    void EndLine();

    size_t maxLength_;
    Take take_;
    std::string line_;
    bool cut_ = false;
    bool afterCarriageReturn_ = false;
    bool pending_ = false;    // bytes since the last line end
    size_t markMatched_ = 0;  // bytes of a byte-order mark met at the start; 3 once decided
};

// Reads a regular file through a splitter, in pieces. False when it cannot be opened or read.
bool ReadTextFileLines(const wxString& path, size_t maxLength, const TextLineSplitter::Take& take);
