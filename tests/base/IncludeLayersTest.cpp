// The source folders are layers: the Linux layer, the picture base, the changes of files, then
// the five subsystems side by side, then the main panel and the application. A folder includes
// its own headers and those of the layers below it; no subsystem reaches into another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::set<std::string> Below = {"platform", "base", "filechanges", "resources"};
const std::set<std::string> Subsystems = {"acquire", "viewing", "maintenance", "search",
                                          "settings"};

// Whether a file of `folder` may include a header of `included`.
bool MayInclude(const std::string& folder, const std::string& included)
{
    if (folder == included)
        return true;
    static const std::map<std::string, std::set<std::string>> lower = {
        {"platform", {}},
        {"base", {"platform"}},
        {"filechanges", {"platform", "base"}},
    };
    if (const auto it = lower.find(folder); it != lower.end())
        return it->second.count(included) > 0;
    if (Subsystems.count(folder))
        return Below.count(included) > 0;
    if (folder == "mainpanel")
        return included != "app";
    return true;
}

// The folders named by the project's includes ("folder/File.h") of `path`, one per line that
// names one.
std::vector<std::pair<int, std::string>> IncludedFolders(const std::filesystem::path& path)
{
    std::vector<std::pair<int, std::string>> folders;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string directive = "#include \"";
        if (line.rfind(directive, 0) != 0)
            continue;
        const size_t slash = line.find('/', directive.size());
        if (slash != std::string::npos)
            folders.emplace_back(number, line.substr(directive.size(), slash - directive.size()));
    }
    return folders;
}

} // namespace

TEST(IncludeLayers, TheRuleKeepsSubsystemsApart)
{
    struct Case {
        const char* folder;
        const char* included;
        bool allowed;
    } cases[] = {
        {"base", "platform", true},    {"platform", "base", false},
        {"filechanges", "base", true}, {"base", "filechanges", false},
        {"search", "viewing", false},  {"viewing", "search", false},
        {"search", "base", true},      {"acquire", "resources", true},
        {"mainpanel", "search", true}, {"mainpanel", "app", false},
        {"app", "mainpanel", true},    {"settings", "mainpanel", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayInclude(c.folder, c.included), c.allowed) << c.folder << " -> " << c.included;
}

TEST(IncludeLayers, EveryFolderIncludesOnlyItsOwnAndTheLayersBelow)
{
    const std::filesystem::path root = VARDELO_SOURCE_DIR "/src";
    std::vector<std::string> crossings;
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        if (!folder.is_directory())
            continue;
        const std::string name = folder.path().filename().string();
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::filesystem::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h")
                continue;
            for (const auto& [line, included] : IncludedFolders(path))
                if (!MayInclude(name, included))
                    crossings.push_back(name + "/" + path.filename().string() + ":" +
                                        std::to_string(line) + ": " + included);
        }
    }
    EXPECT_EQ(crossings, std::vector<std::string>{});
}
