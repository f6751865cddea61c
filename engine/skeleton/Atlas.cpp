/*
 * Turns packer text into an atlas whose regions carry ready texture coordinates. Loading a file
 * reads its text, derives the folder and hands both to the parser, which walks the lines through
 * three states: nothing, page, region. A blank line closes the open page, and the closing checks
 * guarantee a positive page size and regions that fit. Only after the whole text has passed are
 * page pictures loaded and coordinates computed, so malformed text never reaches the loader.
 * Lookups afterwards only read the result.
 */
#include "engine/skeleton/Atlas.hpp"

#include <charconv>
#include <optional>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"

namespace zv::skeleton {
namespace {

// Pages larger than this are not textures any device can hold; treat as corrupt.
constexpr int kMaxPageSide = 1 << 16;

// Dropping '\r' too lets files with Windows line endings parse like the others, since lines are
// cut at '\n' only.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits "a, b ,c" into at most `max` trimmed parts.
std::vector<std::string_view> splitTuple(std::string_view s, size_t max = 8) {
    std::vector<std::string_view> parts;
    // Yields at least one part: empty input gives one empty string, which parseInt later refuses.
    while (parts.size() < max) {
        const size_t comma = s.find(',');
        parts.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return parts;
}

std::optional<int> parseInt(std::string_view s) {
    int value = 0;
    // from_chars accepts a minus sign but no plus, so a leading plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole text: "12px", an empty string and a value too large for int
    // all give nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Parses exactly `count` integers in [minValue, kMaxPageSide].
bool parseInts(std::string_view value, int* out, size_t count, int minValue) {
    const auto parts = splitTuple(value);
    if (parts.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        const auto v = parseInt(parts[i]);
        // The upper bound also keeps later sums such as x + width far from int overflow.
        if (!v || *v < minValue || *v > kMaxPageSide) return false;
        out[i] = *v;
    }
    return true;
}

struct Parser {
    const std::string& fileName;
    std::string error;

    bool fail(std::string reason) {
        // The first error wins, so a follow-up failure in a closing check can't hide the real
        // cause.
        if (error.empty()) error = std::move(reason);
        return false;
    }
};

void computeUVs(AtlasRegion& r, const AtlasPage& page) {
    const float pw = float(page.width), ph = float(page.height);
    // Width and height describe the upright image, so a rotated one swaps them on the page: a
    // 30x10 region at (0, 0) of a 100x100 page covers 10x30 pixels, giving u2 = 0.1 and v2 = 0.3.
    const int onPageW = r.rotated ? r.height : r.width;
    const int onPageH = r.rotated ? r.width : r.height;
    r.u1 = float(r.x) / pw;
    r.v1 = float(r.y) / ph;
    r.u2 = float(r.x + onPageW) / pw;
    r.v2 = float(r.y + onPageH) / ph;
}

}  // namespace

Ref<Atlas> Atlas::parse(std::string_view text, const std::string& directory, const std::string& fileName,
                        const AtlasTextureLoader& loader) {
    Ref<Atlas> atlas = Ref<Atlas>::adopt(new Atlas());
    Parser p{fileName, {}};
    enum class In { Nothing, Page, Region } in = In::Nothing;
    int lineNumber = 0;
    // Left in place, the mark would become part of the first page's name, as trim doesn't remove
    // it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // byte-order mark of some editors
    bool haveSize = false, haveOrig = false;

    // Closes the open region, if there is one. It runs before the next region starts, at a blank
    // line and at the end of the text, because keys may come in any order and only then are all
    // known.
    auto finishRegion = [&]() -> bool {
        if (in != In::Region) return true;
        AtlasRegion& r = atlas->m_regions.back();
        if (!haveSize) return p.fail("region \"" + r.name + "\" has no size");
        // Without an original size the image counts as unstripped, so it equals the packed size.
        if (!haveOrig) { r.originalWidth = r.width; r.originalHeight = r.height; }
        const AtlasPage& page = atlas->m_pages[size_t(r.page)];
        const int onPageW = r.rotated ? r.height : r.width;
        const int onPageH = r.rotated ? r.width : r.height;
        if (r.x + onPageW > page.width || r.y + onPageH > page.height)
            return p.fail("region \"" + r.name + "\" lies outside its page");
        return true;
    };
    // Every page passes here before another can start, which is what makes the divisions in
    // computeUVs valid.
    auto finishPage = [&]() -> bool {
        if (in == In::Nothing) return true;
        AtlasPage& page = atlas->m_pages.back();
        if (page.width <= 0 || page.height <= 0) return p.fail("page \"" + page.name + "\" has no size");
        return true;
    };

    while (!text.empty() && p.error.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view raw = text.substr(0, eol);
        // A last line without '\n' consumes the rest; npos + 1 would wrap to 0 and the loop would
        // never advance.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        const std::string_view line = trim(raw);

        if (line.empty()) {
            // Leading or repeated blank lines are harmless, as both checks succeed when nothing is
            // open. On failure the state stays, and the loop condition ends the parse.
            if (finishRegion() && finishPage()) in = In::Nothing;
            continue;
        }
        const size_t colon = line.find(':');
        if (in == In::Nothing) {
            if (colon != std::string_view::npos) {
                p.fail("line " + std::to_string(lineNumber) + ": expected a page name");
                break;
            }
            AtlasPage page;
            page.name = std::string(line);
            atlas->m_pages.push_back(std::move(page));
            in = In::Page;
            continue;
        }
        // Inside a page, a line without a colon names a new region, so a second page needs a blank
        // line before it.
        if (colon == std::string_view::npos) {
            if (!finishRegion()) break;
            AtlasRegion region;
            region.name = std::string(line);
            region.page = int(atlas->m_pages.size()) - 1;
            atlas->m_regions.push_back(std::move(region));
            in = In::Region;
            // The flags are shared by all regions; without the reset a region lacking a size would
            // pass on its predecessor's.
            haveSize = haveOrig = false;
            continue;
        }

        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        const std::string where = "line " + std::to_string(lineNumber) + ": bad \"" + std::string(key) + "\"";
        if (in == In::Page) {
            AtlasPage& page = atlas->m_pages.back();
            if (key == "size") {
                int v[2];
                // A page side must be at least 1, while region sizes may be 0.
                if (!parseInts(value, v, 2, 1)) { p.fail(where); break; }
                page.width = v[0];
                page.height = v[1];
            } else if (key == "pma") {
                page.premultiplied = value == "true";
            }
            continue;  // format, filter, repeat, scale: not needed to draw
        }
        // Fetched anew for each line, since adding a region can reallocate the vector.
        AtlasRegion& r = atlas->m_regions.back();
        int v[4];
        if (key == "rotate") {
            if (value == "true" || value == "90") r.rotated = true;
            else if (value == "false" || value == "0") r.rotated = false;
            else { p.fail(where + " (only 0 and 90 degrees are supported)"); break; }
        } else if (key == "xy") {
            if (!parseInts(value, v, 2, 0)) { p.fail(where); break; }
            r.x = v[0]; r.y = v[1];
        } else if (key == "size") {
            if (!parseInts(value, v, 2, 0)) { p.fail(where); break; }
            r.width = v[0]; r.height = v[1];
            haveSize = true;
        } else if (key == "bounds") {
            // Combines "xy" and "size" in one key: x, y, width, height.
            if (!parseInts(value, v, 4, 0)) { p.fail(where); break; }
            r.x = v[0]; r.y = v[1]; r.width = v[2]; r.height = v[3];
            haveSize = true;
        } else if (key == "orig") {
            if (!parseInts(value, v, 2, 0)) { p.fail(where); break; }
            r.originalWidth = v[0]; r.originalHeight = v[1];
            haveOrig = true;
        } else if (key == "offset") {
            if (!parseInts(value, v, 2, 0)) { p.fail(where); break; }
            r.offsetX = v[0]; r.offsetY = v[1];
        } else if (key == "offsets") {
            // Combines "offset" and "orig": left, bottom, original width, original height.
            if (!parseInts(value, v, 4, 0)) { p.fail(where); break; }
            r.offsetX = v[0]; r.offsetY = v[1]; r.originalWidth = v[2]; r.originalHeight = v[3];
            haveOrig = true;
        } else if (key == "index") {
            // Negative numbers are allowed here, unlike in the other keys. Keys not matched by
            // this chain are ignored.
            const auto i = parseInt(value);
            if (!i) { p.fail(where); break; }
            r.index = *i;
        }
    }
    if (p.error.empty()) {
        // The text may end without a blank line, so the last region and page are closed here. The
        // results can be dropped because failures are recorded in the parser's error.
        finishRegion();
        finishPage();
    }
    if (p.error.empty() && atlas->m_pages.empty()) p.fail("no pages");
    if (!p.error.empty()) {
        log("SKELETON: %s: %s", fileName.c_str(), p.error.c_str());
        return {};
    }

    for (AtlasPage& page : atlas->m_pages) {
        // A missing picture is logged but doesn't fail the atlas; its regions keep their geometry
        // and have a null texture.
        Texture* texture = loader ? loader(directory + page.name) : nullptr;
        if (!texture) log("SKELETON: %s: page picture \"%s\" not found", fileName.c_str(), page.name.c_str());
        page.texture = texture;
    }
    for (AtlasRegion& r : atlas->m_regions) computeUVs(r, atlas->m_pages[size_t(r.page)]);
    return atlas;
}

Ref<Atlas> Atlas::loadFile(const std::string& fileName, const AtlasTextureLoader& loader) {
    const auto text = FileUtils::instance().getString(fileName);
    if (!text) {
        log("SKELETON: %s: atlas file not found", fileName.c_str());
        return {};
    }
    const size_t slash = fileName.find_last_of('/');
    // The slash is kept because parse joins folder and page name directly: "ui/hero.atlas" gives
    // "ui/", a bare file name gives "".
    const std::string directory = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    return parse(*text, directory, fileName, loader);
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    const AtlasRegion* found = nullptr;
    // A linear scan. The strict comparison keeps the earlier region on equal indices, and a region
    // without an index (-1) wins over frame 0.
    for (const AtlasRegion& r : m_regions)
        if (r.name == name && (!found || r.index < found->index)) found = &r;
    return found;
}

const Texture* Atlas::textureOf(const AtlasRegion& region) const {
    // The range check covers a region whose page number doesn't fit this atlas.
    if (region.page < 0 || size_t(region.page) >= m_pages.size()) return nullptr;
    return m_pages[size_t(region.page)].texture.get();
}

}  // namespace zv::skeleton
