#include "engine/text/FontCatalog.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/files/FileUtils.hpp"

namespace zv {
namespace {

struct FontRow {
    std::string name;        // what the game asks for: a file name or a system-font name
    std::string file;        // the package's file
    std::string role;        // "font", "system-font" or "fallback"
    std::string source;      // the Debian font the package's copy comes from
    std::string devanagari;  // file of the fallback row for Hindi runs
};

constexpr const char* kTt = "/usr/share/fonts/truetype/";

// The package's font table as shipped: one rounded bold Latin face behind every name the game
// asks for, and one bold Devanagari face for the Hindi runs of all of them. fonts.tsv in the
// package can extend it.
std::vector<FontRow> builtInRows() {
    const std::string latin = std::string(kTt) + "comfortaa/Comfortaa-Bold.ttf";
    const std::string deva = "NotoSansDevanagari-Bold.ttf";
    std::vector<FontRow> table;
    for (const char* file : {"arial.ttf", "arialbd.ttf", "arialbd_0.ttf", "nyala.ttf", "constanb.ttf", "LatinotypeMediumDEMO.otf"})
        table.push_back({file, file, "font", latin, deva});
    table.push_back({"Arial Rounded MT Bold", "ArialRoundedMTBold.ttf", "system-font", latin, deva});
    for (const char* name : {"Arial", "Arial Bold", "Helvetica"}) table.push_back({name, "arial.ttf", "system-font", latin, deva});
    table.push_back({deva, deva, "fallback", std::string(kTt) + "noto/" + deva, ""});
    return table;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

const std::vector<FontRow>& rows() {
    static const std::vector<FontRow> table = [] {
        std::vector<FontRow> result;
        // Rows of the package's own table come first, so it can re-map a built-in name.
        if (auto text = FileUtils::instance().getString("fonts.tsv")) {
            std::istringstream in(*text);
            std::string line;
            bool header = true;
            while (std::getline(in, line)) {
                if (header) { header = false; continue; }
                std::vector<std::string> cols;
                std::istringstream fields(line);
                for (std::string col; std::getline(fields, col, '\t');) cols.push_back(col);
                if (cols.size() >= 3 && !cols[0].empty() && !cols[1].empty()) {
                    result.push_back({cols[0], cols[1], cols[2], cols.size() > 3 ? cols[3] : "",
                                      cols.size() > 6 ? cols[6] : ""});
                }
            }
        }
        for (FontRow& row : builtInRows()) result.push_back(std::move(row));
        return result;
    }();
    return table;
}

const FontRow* rowNamed(std::string_view name) {
    const std::string key = lower(name);
    for (const FontRow& row : rows()) {
        if (lower(row.name) == key) return &row;
    }
    return nullptr;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string packageFile(const std::string& fileName) {
    if (fileName.empty() || !FileUtils::isSafeRelativeName(fileName)) return {};
    for (const std::string& candidate : {fileName, "fonts/" + fileName}) {
        std::string path = FileUtils::instance().fullPathForFilename(candidate);
        if (isFile(path)) return path;
    }
    return {};
}

std::string firstExisting(std::initializer_list<std::string> paths) {
    for (const std::string& p : paths) {
        if (isFile(p)) return p;
    }
    return {};
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The package copy of a row's file, else the Debian font it was made from.
std::string pathOfRow(const FontRow& row) {
    if (std::string path = packageFile(row.file); !path.empty()) return path;
    return isFile(row.source) ? row.source : std::string();
}

}  // namespace

std::string FontCatalog::findFontFile(const std::string& fileName) {
    if (fileName.empty()) return {};
    if (std::string path = packageFile(fileName); !path.empty()) return path;
    if (fileName.front() == '/' && isFile(fileName)) return fileName;
    if (const FontRow* row = rowNamed(fileName)) return pathOfRow(*row);
    return {};
}

std::string FontCatalog::systemFontPath(std::string_view fontName) {
    if (const FontRow* row = rowNamed(fontName)) {
        if (std::string path = pathOfRow(*row); !path.empty()) return path;
    }
    // A font name that is itself a file ("arial.ttf") is honoured too.
    if (std::string path = findFontFile(std::string(fontName)); !path.empty()) return path;
    return defaultSansPath();
}

std::string FontCatalog::defaultSansPath() {
    if (std::string path = findFontFile("arial.ttf"); !path.empty()) return path;
    const std::string t = kTt;
    return firstExisting({t + "dejavu/DejaVuSans.ttf", t + "freefont/FreeSans.ttf", t + "noto/NotoSans-Regular.ttf"});
}

std::string FontCatalog::devanagariPathFor(const std::string& fontPath, bool bold) {
    const std::string base = baseName(fontPath);
    for (const FontRow& row : rows()) {
        if (row.devanagari.empty() || (row.file != base && baseName(row.source) != base)) continue;
        if (const FontRow* partner = rowNamed(row.devanagari)) {
            if (std::string path = pathOfRow(*partner); !path.empty()) return path;
        }
        break;
    }
    // Fonts outside the table: the bold cut for a bold face, else Noto's regular cut.
    const std::string t = kTt;
    if (bold) {
        if (std::string path = findFontFile("NotoSansDevanagari-Bold.ttf"); !path.empty()) return path;
    }
    return firstExisting({t + "noto/NotoSansDevanagari-Regular.ttf", t + "noto/NotoSansDevanagari-Bold.ttf",
                          t + "lohit-devanagari/Lohit-Devanagari.ttf", t + "freefont/FreeSans.ttf"});
}

}  // namespace zv
