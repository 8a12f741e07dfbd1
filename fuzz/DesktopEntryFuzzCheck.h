// Desktop entries and their Exec lines. Three checks: an Exec line built from the input out of
// known parts (words, quoted text, field codes, "%%") splits into exactly the arguments those
// parts make, so that no field code outside quotes survives; any Exec line that splits joins
// back into a line that splits the same; and any text reads as an entry without fault.
#pragma once

#include "fuzz/FuzzSupport.h"
#include "platform/DesktopEntries.h"

#include <wx/arrstr.h>

#include <vector>

namespace DesktopEntryFuzz {

const char FieldCodes[] = "fFuUdDnNickvm";
// Unquoted word characters: no blank, quote or percent sign (those come as their own parts).
const char WordCharacters[] = "abcXYZ019-_=./:,;'\\@~&|<>()*?#!`$+";
// Inside quotes anything printable may stand; '"', '`', '$' and '\' are escaped.
const char QuotedCharacters[] = "aZ9 %\"`$\\'=,;fu\t";

// Builds the line and the arguments it must give.
inline void BuildExecLine(const std::string& bytes, wxString& line, std::vector<wxString>& expected)
{
    wxString word;
    bool inWord = false;
    const auto endWord = [&] {
        if (inWord)
            expected.push_back(word);
        word.clear();
        inWord = false;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        switch (b % 8) {
        case 0:
            line += (b & 8) ? "\t" : " ";
            endWord();
            break;
        case 1:
            // A field code gives nothing, and a word of field codes alone no argument.
            line += '%';
            line += FieldCodes[next % (sizeof FieldCodes - 1)];
            ++i;
            break;
        case 2: {
            const size_t length = next % 6;
            line += '"';
            for (size_t k = 0; k < length && i + 2 + k < bytes.size(); ++k) {
                const char c = QuotedCharacters[static_cast<unsigned char>(bytes[i + 2 + k]) %
                                                (sizeof QuotedCharacters - 1)];
                if (c == '"' || c == '`' || c == '$' || c == '\\')
                    line += '\\';
                line += c;
                word += c;
            }
            line += '"';
            inWord = true;
            i += 1 + length;
            break;
        }
        case 3:
            line += "%%";
            word += '%';
            inWord = true;
            break;
        default:
            line += WordCharacters[b % (sizeof WordCharacters - 1)];
            word += WordCharacters[b % (sizeof WordCharacters - 1)];
            inWord = true;
            break;
        }
    }
    endWord();
}

inline wxString Shown(const std::vector<wxString>& arguments)
{
    wxString text;
    for (const wxString& argument : arguments)
        text += "[" + argument + "]";
    return text;
}

} // namespace DesktopEntryFuzz

inline void CheckDesktopEntryInput(const uint8_t* data, size_t size)
{
    using namespace DesktopEntryFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    wxString line;
    std::vector<wxString> expected;
    BuildExecLine(bytes, line, expected);
    std::vector<wxString> arguments;
    if (!SplitExecLine(line, arguments) || arguments != expected)
        FuzzFail("built Exec line splits differently", line + " -> " + Shown(arguments));

    const wxString text = FuzzText(bytes);
    if (SplitExecLine(text, arguments)) {
        const wxString joined = JoinExecLine(arguments);
        std::vector<wxString> again;
        if (!SplitExecLine(joined, again) || again != arguments)
            FuzzFail("joined arguments split differently", text + " -> " + joined);
    } else if (!arguments.empty()) {
        FuzzFail("a refused line left arguments", text);
    }

    if (UnescapeDesktopValue(text).length() > text.length())
        FuzzFail("unescaping made the value longer", text);
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    std::vector<wxString> entryLines{"[Desktop Entry]"};
    entryLines.insert(entryLines.end(), lines.begin(), lines.end());
    DesktopEntry entry;
    if (!ParseDesktopEntry(entryLines, entry))
        FuzzFail("an entry with its group was not found", text);
    std::vector<wxString> execArguments;
    SplitExecLine(entry.Exec, execArguments);
}
