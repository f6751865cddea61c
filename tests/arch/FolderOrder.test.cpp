// The game's folders are layers: an include may only point down (or sideways inside the game
// core), so that a scene never reaches another scene's header and the engine knows nothing of the
// game. This reads every quoted include of the game's sources and names each arrow that points
// the wrong way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Rank of each game folder, lowest first. core/ and bridge/ are one layer (the game core) and may
// include each other; menus/ and rituals/ share a rank but never include each other.
struct Folder {
    const char* name;
    int rank;
};
constexpr Folder kFolders[] = {
    {"engine", 0}, {"core", 1}, {"bridge", 1}, {"common", 2}, {"popups", 3},
    {"menus", 4},  {"rituals", 4}, {"app", 5}, {"runner", 6},
};

std::optional<int> rankOf(const std::string& folder) {
    for (const Folder& f : kFolders)
        if (folder == f.name) return f.rank;
    return std::nullopt;
}

// "rituals/farewell/VidayView.hpp" → {"rituals", "farewell"}; a file at the top of rituals/
// (the stand-in frame) has no ritual of its own.
struct Place {
    std::string folder;
    std::string ritual;
};

Place placeOf(const fs::path& relative) {
    std::vector<std::string> parts;
    for (const fs::path& part : relative.lexically_normal())
        if (!part.empty()) parts.push_back(part.string());
    Place place;
    if (parts.size() >= 2) place.folder = parts[0];
    if (place.folder == "rituals" && parts.size() >= 3) place.ritual = parts[1];
    return place;
}
}  // namespace

/// Why `from` (a source file, relative to the root) may not include `to` (an include path,
/// relative to the root); empty when it may.
std::string arrowAgainstTheOrder(const fs::path& from, const fs::path& to) {
    const Place a = placeOf(from), b = placeOf(to);
    const std::optional<int> ra = rankOf(a.folder), rb = rankOf(b.folder);
    if (!ra || !rb) return {};  // not between two game folders (a library, a generated file)
    if (a.folder == b.folder) {
        if (a.folder != "rituals" || b.ritual.empty() || a.ritual == b.ritual) return {};
        return a.ritual.empty() ? "the rituals' shared frame reaches into the ritual " + b.ritual
                                : "the ritual " + a.ritual + " reaches into the ritual " + b.ritual;
    }
    if (*ra == *rb) {
        if (*ra == 1) return {};  // core and bridge: the one game core
        return a.folder + " and " + b.folder + " never include each other";
    }
    if (*rb > *ra) return a.folder + " sits below " + b.folder;
    return {};
}

namespace {
struct Arrow {
    fs::path file;
    int line;
    std::string include;
    std::string reason;
};

// The path of a line's `#include "..."` (blanks allowed around the '#'), if it has one.
std::optional<std::string> quotedInclude(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return std::nullopt;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(at + 1, end - at - 1);
}

// Every quoted include of the sources under `root`'s game folders that points the wrong way.
// An include without a folder is taken relative to the including file.
std::vector<Arrow> arrowsAgainstTheOrder(const fs::path& root) {
    std::vector<Arrow> found;
    for (const Folder& folder : kFolders) {
        const fs::path top = root / folder.name;
        if (!fs::is_directory(top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".in")) continue;
            const fs::path file = fs::relative(entry.path(), root);
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                const std::optional<std::string> quoted = quotedInclude(line);
                if (!quoted) continue;
                fs::path target = fs::path(*quoted).lexically_normal();
                if (!rankOf(placeOf(target).folder)) target = (file.parent_path() / target).lexically_normal();
                std::string reason = arrowAgainstTheOrder(file, target);
                if (!reason.empty()) found.push_back({file, number, *quoted, std::move(reason)});
            }
        }
    }
    return found;
}

std::string describe(const std::vector<Arrow>& arrows) {
    std::string text;
    for (const Arrow& a : arrows)
        text += a.file.string() + ":" + std::to_string(a.line) + ": \"" + a.include + "\": " + a.reason + "\n";
    return text;
}
}  // namespace

TEST(FolderOrder, EveryIncludeOfTheGamePointsDownTheLayers) {
    const std::vector<Arrow> arrows = arrowsAgainstTheOrder(ZV_SOURCE_DIR);
    EXPECT_TRUE(arrows.empty()) << describe(arrows);
}

TEST(FolderOrder, TheRuleRefusesEachKindOfUpwardOrSidewaysArrow) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/scene/Node.cpp", "engine/base/Log.hpp", true},
        {"engine/testing/Harness.cpp", "core/Globals.hpp", false},
        {"core/Navigation.cpp", "bridge/demoClass.hpp", true},
        {"bridge/NativeCallbacks.cpp", "core/Globals.hpp", true},
        {"core/Navigation.cpp", "common/Effects.hpp", false},
        {"common/CommonBotton.cpp", "core/Navigation.hpp", true},
        {"common/CommonBotton.cpp", "popups/ExitPopup.hpp", false},
        {"popups/ExitPopup.cpp", "common/MoreAppBTNCommon.hpp", true},
        {"popups/ExitPopup.cpp", "menus/LevelScreen3.hpp", false},
        {"menus/LevelScreen3.cpp", "popups/RateUsPopup.hpp", true},
        {"menus/IntroductionScreen.cpp", "rituals/farewell/VidayView.hpp", false},
        {"rituals/farewell/VidayView.cpp", "menus/LevelScreen3.hpp", false},
        {"rituals/farewell/VidayView.cpp", "rituals/farewell/VidayView.hpp", true},
        {"rituals/farewell/VidayView.cpp", "rituals/RitualSupport.hpp", true},
        {"rituals/reception/Prank_view.cpp", "rituals/ring_finding/RingFinding2.hpp", false},
        {"rituals/RitualSupport.cpp", "rituals/reception/Prank_view.hpp", false},
        {"rituals/farewell/VidayView.cpp", "app/GameApp.hpp", false},
        {"app/SceneRegistry.cpp", "rituals/farewell/VidayView.hpp", true},
        {"app/GameApp.cpp", "runner/Runner.hpp", false},
        {"runner/Runner.cpp", "app/GameApp.hpp", true},
        {"menus/moreGame.cpp", "engine//actions/Actions.hpp", true},
        {"menus/IntroductionScreen.cpp", "gtest/gtest.h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(arrowAgainstTheOrder(c.from, c.to).empty(), c.allowed);
    }
}

TEST(FolderOrder, TheScanNamesFileAndLineAndReadsIncludesWithoutAFolderFromTheirOwn) {
    const fs::path root = fs::temp_directory_path() / ("zv-arch-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "popups");
    fs::create_directories(root / "common");
    std::ofstream(root / "popups" / "Prompt.hpp") << "#pragma once\n";
    std::ofstream(root / "common" / "Effects.cpp")
        << "#include \"common/Effects.hpp\"\n"
        << "// #include \"menus/Old.hpp\" once lived here\n"
        << "#  include \"popups/Prompt.hpp\"\n"
        << "#include \"../popups/Prompt.hpp\"\n"
        << "#include <vector>\n";
    const std::vector<Arrow> arrows = arrowsAgainstTheOrder(root);
    ASSERT_EQ(arrows.size(), 2u) << describe(arrows);
    EXPECT_EQ(arrows[0].file, fs::path("common/Effects.cpp"));
    EXPECT_EQ(arrows[0].line, 3);
    EXPECT_EQ(arrows[1].line, 4);
    EXPECT_NE(arrows[0].reason.find("common sits below popups"), std::string::npos) << arrows[0].reason;
    fs::remove_all(root);
}
