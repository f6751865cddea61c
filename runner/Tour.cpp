// The tour: every end-to-end script played headless in its own fresh data folder, its pictures
// gathered into one page.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Trace.hpp"
#include "runner/Runner.hpp"

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the child
// gets the same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {
// Both texts are kept raw here and escaped when they are written into the page.
struct Shot {
    std::string name;
    std::string caption;
};

// The shots a script takes, with the comment of each `shot` line as its caption.
std::vector<Shot> shotsOf(const fs::path& script) {
    std::vector<Shot> shots;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        const size_t hash = line.find('#');
        // Without a '#', hash is npos and substr takes the whole line.
        const std::string code = line.substr(0, hash);
        std::istringstream words(code);
        std::string time, verb, name;
        // Lines with fewer than three words are passed over in silence, as reporting a malformed
        // script is left to the child that plays it.
        if (!(words >> time >> verb >> name) || verb != "shot") continue;
        // "2.5 shot home # The home screen" gets the caption "The home screen"; without a comment
        // the caption is "home".
        std::string caption = hash == std::string::npos ? name : line.substr(hash + 1);
        // If the comment is blank, find_first_not_of gives npos and the whole caption is erased,
        // leaving it empty.
        caption.erase(0, caption.find_first_not_of(' '));
        shots.push_back({name, caption});
    }
    return shots;
}

// Double quotes are escaped as well because the results also go into src and alt attributes, which
// the page writes in double quotes.
std::string htmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Extra runner options a script asks for on its first line ("#! --host-new-version"). Only the
// options that shape the game are taken: the tour itself decides where input, data, pictures and
// trace go, and a script asking for another tour would start the tour again without end.
bool takesValue(const std::string& option) {
    // isScriptOption builds on this list, so a new option with a value is added here alone; one
    // without a value belongs there.
    return option == "--host-video-reward" || option == "--host-more-app" || option == "--level" ||
           option == "--scene" || option == "--screen" || option == "--until" || option == "--seed";
}
bool isScriptOption(const std::string& option) {
    return takesValue(option) || option == "--host-new-version" || option == "--host-full-ad-at-level";
}

// Looks at the first line only. A script that does not start with "#!" gives an empty list and no
// error, so the caller must test the error text and not the list.
std::vector<std::string> optionsOf(const fs::path& script, std::string& error) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    std::vector<std::string> options;
    if (first.rfind("#!", 0) != 0) return options;
    std::istringstream words(first.substr(2));
    for (std::string w; words >> w;) {
        if (!isScriptOption(w)) {
            error = "option '" + w + "' may not be set by a script";
            return {};
        }
        options.push_back(w);
        // The word after such an option is taken as its value and is not matched against the
        // allowed options. If the line ends first, the option is passed on alone and the loop
        // stops.
        if (takesValue(w) && words >> w) options.push_back(w);
    }
    return options;
}

// Runs the runner as a child process; arguments go straight to it, never through a shell.
int spawnRunner(const std::string& self, const std::vector<std::string>& args) {
    // The pointers borrow the characters of self and args, so both must outlive the spawn call.
    // The list has to end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number directly instead of setting errno, so anything but 0
    // means that no child was started.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code; it is reported as -1 and so counts as a failure
    // in runTour.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// Returns 0 when all scripts passed, 1 when at least one failed and 2 when there were none to
// play. A failing script does not stop the tour.
int runTour(const std::string& self, const std::string& scriptsDir, const RunnerOptions& options) {
    std::vector<fs::path> scripts;
    std::error_code ec;
    // With the error code form, a missing folder gives an empty range instead of an exception and
    // ends in the message below.
    for (const auto& entry : fs::directory_iterator(scriptsDir, ec))
        if (entry.path().extension() == ".script") scripts.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the run and the page in the same order each
    // time.
    std::sort(scripts.begin(), scripts.end());
    if (scripts.empty()) {
        std::fprintf(stderr, "zorvelle: no .script files in %s\n", scriptsDir.c_str());
        return 2;
    }
    const fs::path tour = options.tourDir;
    fs::create_directories(tour, ec);

    std::ostringstream page;
    page << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Zorvelle tour</title>\n"
         << "<style>body{font-family:sans-serif;background:#FFF4DC;color:#4A2410;margin:2em}"
         << "figure{display:inline-block;margin:0 1em 1.5em 0;vertical-align:top}"
         << "img{height:384px;border:3px solid #4A2410;border-radius:8px}</style>\n<h1>Zorvelle tour</h1>\n";
    int failures = 0;
    for (const fs::path& script : scripts) {
        const std::string name = script.stem().string();
        const fs::path shots = tour / name;
        const fs::path data = tour / "data" / name;
        // Saved data from an earlier tour would change how the game starts, so it is removed
        // first. The pictures folder is not emptied, only overwritten file by file.
        fs::remove_all(data, ec);
        fs::create_directories(data, ec);
        fs::create_directories(shots, ec);
        std::vector<std::string> args = {"--headless", "--script", script.string(), "--data", data.string(),
                                         "--shots", shots.string(), "--trace", (shots / "trace.jsonl").string()};
        if (!options.assetsDir.empty()) args.insert(args.end(), {"--assets", options.assetsDir});
        if (options.seed) args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
        std::string optionError;
        const std::vector<std::string> own = optionsOf(script, optionError);
        args.insert(args.end(), own.begin(), own.end());
        std::printf("tour: %s\n", name.c_str());
        // The child writes to the same stdout, so the heading has to leave this process's buffer
        // first to appear above the child's output.
        std::fflush(stdout);
        if (!optionError.empty()) std::fprintf(stderr, "tour: %s: %s\n", name.c_str(), optionError.c_str());
        // A refused option counts as exit code 2 without starting a child, and the script still
        // gets its section in the page.
        const int code = optionError.empty() ? spawnRunner(self, args) : 2;
        if (code != 0) {
            ++failures;
            std::fprintf(stderr, "tour: %s ended with %d\n", name.c_str(), code);
        }
        page << "<h2>" << htmlEscape(name) << "</h2>\n";
        for (const Shot& shot : shotsOf(script)) {
            // The path is relative to index.html, which is written into the tour folder next to
            // the script folders.
            const std::string file = name + "/" + shot.name + ".png";
            page << "<figure><img src=\"" << htmlEscape(file) << "\" alt=\"" << htmlEscape(shot.caption)
                 << "\"><figcaption>" << htmlEscape(shot.caption) << "</figcaption></figure>\n";
        }
    }
    std::ofstream(tour / "index.html") << page.str();
    return failures == 0 ? 0 : 1;
}
