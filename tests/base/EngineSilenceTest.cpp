// Below the windows nothing speaks to the user: the engine returns what is to be told, and
// asks its questions through the answerer the calling window hands it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The functions that show a box or ask in one.
const char* const Speakers[] = {"ShowMessage",       "ShowTranslatedMessage", "AskYesNo",
                                "AskBeforeDeleting", "TellFilesLeftRenamed",  "PresentMessage",
                                "ShowMessageBox",    "wxMessageBox"};

// The source with comments, string and character literals blanked, lines kept.
std::string CodeOnly(const std::string& source)
{
    std::string code = source;
    enum { Code, Line, Block, Text, Char } state = Code;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = Text;
            else if (c == '\'')
                state = Char;
            else
                continue;
            code[i] = ' ';
            continue;
        case Line:
            if (c == '\n') {
                state = Code;
                continue;
            }
            break;
        case Block:
            if (c == '*' && next == '/') {
                code[i] = code[i + 1] = ' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        case Text:
        case Char:
            if (c == '\\') {
                code[i] = ' ';
                if (next != '\n' && i + 1 < code.size())
                    code[++i] = ' ';
                continue;
            }
            if (c == (state == Text ? '"' : '\'')) {
                code[i] = ' ';
                state = Code;
                continue;
            }
            break;
        }
        if (c != '\n')
            code[i] = ' ';
    }
    return code;
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where `word` stands in `code` as an identifier of its own: the offset just after it, each.
std::vector<size_t> WordEnds(const std::string& code, const std::string& word)
{
    std::vector<size_t> ends;
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at > 0 && IsIdentifierChar(code[at - 1])) ||
            (end < code.size() && IsIdentifierChar(code[end])))
            continue;
        ends.push_back(end);
    }
    return ends;
}

// "name:line: word" for `word` at `at` in `code`.
std::string Place(const std::string& name, const std::string& code, size_t at,
                  const std::string& word)
{
    const long line = 1 + std::count(code.begin(), code.begin() + long(at), '\n');
    return name + ":" + std::to_string(line) + ": " + word;
}

// "name:line: Speaker" for every call of a speaker in `source`.
std::vector<std::string> SpeakerCalls(const std::string& name, const std::string& source)
{
    const std::string code = CodeOnly(source);
    std::vector<std::string> calls;
    for (const char* speaker : Speakers) {
        const std::string word = speaker;
        for (const size_t end : WordEnds(code, word)) {
            size_t open = end;
            while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open])))
                ++open;
            if (open >= code.size() || code[open] != '(')
                continue;
            calls.push_back(Place(name, code, end - word.size(), word));
        }
    }
    return calls;
}

// The answerer that asks in boxes is the windows' own: below them it is not even named.
const char* const WindowsAnswerer = "AskInMessageBoxes";

// "name:line: AskInMessageBoxes" for every use of the windows' answerer in `source`.
std::vector<std::string> AnswererUses(const std::string& name, const std::string& source)
{
    const std::string code = CodeOnly(source);
    const std::string word = WindowsAnswerer;
    std::vector<std::string> uses;
    for (const size_t end : WordEnds(code, word))
        uses.push_back(Place(name, code, end - word.size(), word));
    return uses;
}

std::string ReadSource(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of a window: it names a window class (its own base or one it builds), or it holds
// member functions of the main panel. Its pair (the header of a source, the source of a
// header) counts with it. Everything else is engine, wherever it lives.
bool IsWindowCode(const std::string& code)
{
    static const char* const Windows[] = {
        "wxDialog",   "wxFrame",     "wxPanel",        "wxWindow",     "wxScrolledWindow",
        "wxScrolled", "FittedDialog", "wxControl",     "wxTopLevelWindow", "wxPaintDC",
        "wxDC",       "wxTimer",     "wxEvtHandler",   "wxButton",     "wxTextCtrl",
        "wxStaticText", "wxListBox", "wxGrid", "wxApp"};
    for (const char* window : Windows)
        if (!WordEnds(code, window).empty())
            return true;
    return code.find("Vardelo::") != std::string::npos;
}

} // namespace

TEST(EngineSilence, TheScanFindsCallsAndNothingElse)
{
    struct Case {
        const char* source;
        std::vector<std::string> calls;
    } cases[] = {
        {"ShowMessage(\"x\");", {"f:1: ShowMessage"}},
        {"a();\n  ShowTranslatedMessage (text);", {"f:2: ShowTranslatedMessage"}},
        {"if (!AskYesNo(q))", {"f:1: AskYesNo"}},
        {"return PresentMessage(t, c, s);", {"f:1: PresentMessage"}},
        {"wxMessageBox(t);\nShowMessageBox(t, c, s);", {"f:2: ShowMessageBox", "f:1: wxMessageBox"}},
        {"// ShowMessage(\"x\");", {}},
        {"/* AskYesNo(q)\n */ x();", {}},
        {"const char* t = \"ShowMessage(x)\";", {}},
        {"const char* t = \"a \\\" ShowMessage(x)\";", {}},
        {"TellShowMessage(x); ShowMessageText(x);", {}},
        {"FolderRemovalOutcome outcome; wxString PresentMessageText;", {}},
        {"char q = '\"'; ShowMessage(x);", {"f:1: ShowMessage"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeakerCalls("f", c.source), c.calls) << c.source;
}

TEST(EngineSilence, TheAnswererScanFindsItsUsesAndNothingElse)
{
    struct Case {
        const char* source;
        std::vector<std::string> uses;
    } cases[] = {
        {"AskInMessageBoxes questions;", {"f:1: AskInMessageBoxes"}},
        {"x();\nif (!Run(db, AskInMessageBoxes()))", {"f:2: AskInMessageBoxes"}},
        {"std::make_unique<AskInMessageBoxes>()", {"f:1: AskInMessageBoxes"}},
        {"// AskInMessageBoxes questions;", {}},
        {"const char* t = \"AskInMessageBoxes\";", {}},
        {"MyAskInMessageBoxes a; AskInMessageBoxesToo b;", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswererUses("f", c.source), c.uses) << c.source;
}

TEST(EngineSilence, WindowFilesAreToldFromEngineFiles)
{
    struct Case {
        const char* source;
        bool window;
    } cases[] = {
        {"class Maintenance : public FittedDialog {", true},
        {"wxButton* OkButton;", true},
        {"void Vardelo::OnRotate(wxCommandEvent&) {}", true},
        {"class Tool : public wxEvtHandler {", true},
        {"struct TransferOutcome { wxString told; };", false},
        {"// shown in a wxDialog by its caller", false},
        {"const char* t = \"wxFrame\";", false},
        {"wxDialogData data;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWindowCode(CodeOnly(c.source)), c.window) << c.source;
}

TEST(EngineSilence, NoFileBelowTheWindowsShowsOrAsks)
{
    const std::filesystem::path root = VARDELO_SOURCE_DIR "/src";
    std::vector<std::string> calls;
    size_t scanned = 0;
    std::set<std::string> scannedAbove;
    // The picture base and the changes of files are engine throughout; above them only the
    // files that are no window's.
    for (const char* folder : {"platform", "base", "filechanges", "acquire", "viewing",
                               "maintenance", "search", "settings", "mainpanel", "app"}) {
        const bool whole = std::string(folder) == "base" || std::string(folder) == "filechanges";
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h")
                continue;
            // The message module itself.
            if (path.stem() == "UserMessage")
                continue;
            const std::string source = ReadSource(path);
            if (!whole) {
                std::filesystem::path pair = path;
                pair.replace_extension(path.extension() == ".cpp" ? ".h" : ".cpp");
                const std::string pairSource =
                    std::filesystem::exists(pair) ? ReadSource(pair) : std::string();
                if (IsWindowCode(CodeOnly(source)) || IsWindowCode(CodeOnly(pairSource)))
                    continue;
            }
            ++scanned;
            const std::string name = std::string(folder) + "/" + path.filename().string();
            if (!whole)
                scannedAbove.insert(name);
            const std::vector<std::string> found = SpeakerCalls(name, source);
            calls.insert(calls.end(), found.begin(), found.end());
            // Where the answerer is declared.
            if (path.filename() == "UserQuestions.h")
                continue;
            const std::vector<std::string> answerers = AnswererUses(name, source);
            calls.insert(calls.end(), answerers.begin(), answerers.end());
        }
    }
    EXPECT_GT(scanned, 40u);
    for (const char* engine : {"acquire/PictureTransfer.cpp", "maintenance/CaptionRenames.cpp",
                               "mainpanel/ControlStates.cpp", "search/PictureSearch.cpp"})
        EXPECT_TRUE(scannedAbove.count(engine)) << engine;
    for (const char* window : {"maintenance/RepairNames.cpp", "mainpanel/PanelMoves.cpp"})
        EXPECT_FALSE(scannedAbove.count(window)) << window;
    EXPECT_EQ(calls, std::vector<std::string>{});
}
