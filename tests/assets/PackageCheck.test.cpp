// The asset package the build made: every file the game names is there under its exact name and
// loads with the engine's own loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/audio/Mp3Decoder.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Image.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/text/FontCache.hpp"
#include "engine/text/FontCatalog.hpp"
#include "engine/text/FontFace.hpp"
#include "engine/text/Label.hpp"
#include "engine/text/TextShaper.hpp"
#include "engine/text/Utf8.hpp"
#include "engine/testing/Harness.hpp"

namespace fs = std::filesystem;

namespace {
// The build writes kPackage; kSources holds the tables that say what should be in it. The tests
// take names from the second and open files in the first.
const fs::path kPackage = ZV_PACKAGE_DIR;
const fs::path kSources = ZV_SOURCE_DIR "/assets";

using Row = std::vector<std::string>;

// A tab-separated table with a header line.
std::vector<Row> readTable(const fs::path& path) {
    // A file that cannot be opened gives no rows. A trailing empty cell is not kept: "a", tab,
    // "b", tab yields two cells, so callers check the row's size before they read a late column.
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    // Drops the header line.
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Row row;
        std::string cell;
        std::istringstream cells(line);
        while (std::getline(cells, cell, '\t')) row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

// Empty items are left out: "Idle,,Wave" gives Idle and Wave, and an empty cell gives an empty
// list, which means there is nothing to check.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// A missing file gives an empty vector, the same as an empty file, so a comparison of two results
// needs a check that they hold something.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One line of manifest.tsv; required is true only when the third column is exactly "yes".
struct ManifestRow {
    std::string file, kind;
    bool required;
};

// Picks the rows of the given kinds in the table's order and skips rows with fewer than three
// cells.
std::vector<ManifestRow> manifest(const std::set<std::string>& kinds) {
    std::vector<ManifestRow> out;
    for (const Row& row : readTable(kSources / "manifest.tsv"))
        if (row.size() >= 3 && kinds.count(row[1])) out.push_back({row[0], row[1], row[2] == "yes"});
    return out;
}

// The kind alone decides the folder: a row of kind "voice" is looked for in MP3, one of kind
// "picture" in Ombrel.
fs::path packaged(const ManifestRow& row) {
    const bool sound = row.kind == "voice" || row.kind == "effect" || row.kind == "music";
    return kPackage / (sound ? "MP3" : "Ombrel") / row.file;
}

// Points the engine's file lookup at the built package, so that loaders which take a bare file
// name find it there.
class PackageCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a tree without built assets
        // reports skipped tests, not failed ones.
        if (!fs::exists(kPackage / "Ombrel")) GTEST_SKIP() << "no asset package at " << kPackage << " (build the assets target)";
        zv::FileUtils::instance().setAssetRoot(kPackage.string());
        zv::FileUtils::instance().setSearchPaths({"Ombrel", "MP3"});
    }
};
}  // namespace

TEST_F(PackageCheck, EveryPictureFrameAndParticleFileIsThereAndLoads) {
    zv::Harness harness;
    for (const ManifestRow& row : manifest({"picture", "frame", "particle"})) {
        SCOPED_TRACE(row.file);
        if (!fs::exists(packaged(row))) {
            // An optional file may be absent. A required one fails here, but the loop goes on, so
            // one run can name several missing files.
            EXPECT_FALSE(row.required) << "missing";
            continue;
        }
        if (row.kind == "particle") {
            zv::Ref<zv::ParticleSystem> particles = zv::ParticleSystem::create(row.file);
            ASSERT_TRUE(particles);
            // Each effect gets a new scene of its own and 0.3 seconds of running time, because
            // particles can only be counted once the emitter has been updated.
            harness.run(zv::Scene::create());
            harness.runningScene()->addChild(particles.get());
            harness.advanceSeconds(0.3);
            EXPECT_GT(particles->getParticleCount(), 0u) << "emits nothing";
            particles->removeFromParent();
        } else {
            // Read from the exact packaged path and not through the search paths, so a file of the
            // same name elsewhere cannot stand for it.
            const std::optional<zv::Image> image = zv::decodePng(bytesOf(packaged(row)), row.file);
            ASSERT_TRUE(image) << "does not decode";
            EXPECT_GT(image->width, 0);
        }
    }
}

TEST_F(PackageCheck, EverySkeletonLoadsWithItsAnimationsSlotsAndBones) {
    std::map<std::string, Row> listed;
    for (const Row& row : readTable(kSources / "skeletons.tsv")) listed[row[0]] = row;
    for (const ManifestRow& row : manifest({"skeleton-json"})) {
        SCOPED_TRACE(row.file);
        // The atlas shares the json file's stem: Figure.json is loaded with Figure.atlas, and
        // Figure is also the key into the table.
        const std::string name = fs::path(row.file).stem().string();
        zv::Ref<zv::SkeletonAnimation> node = zv::SkeletonAnimation::createWithJsonFile(row.file, name + ".atlas", 1.0f);
        ASSERT_TRUE(node) << "does not load";
        const auto it = listed.find(name);
        // A skeleton without a row in the table only has to load.
        if (it == listed.end()) continue;
        const Row& expected = it->second;
        // Columns 1, 2 and 3 list animations, slots and bones. A row that ends early leaves the
        // later lists empty instead of being read past its end.
        for (const std::string& animation : split(expected.size() > 1 ? expected[1] : "")) {
            const zv::skeleton::Animation* a = node->findAnimation(animation);
            // An assertion, because the next line dereferences the pointer.
            ASSERT_NE(a, nullptr) << "animation " << animation;
            EXPECT_GT(a->duration(), 0.0f) << "animation " << animation << " has no length";
        }
        for (const std::string& slot : split(expected.size() > 2 ? expected[2] : ""))
            EXPECT_NE(node->findSlot(slot), nullptr) << "slot " << slot;
        for (const std::string& bone : split(expected.size() > 3 ? expected[3] : ""))
            EXPECT_NE(node->findBone(bone), nullptr) << "bone " << bone;
    }
}

TEST_F(PackageCheck, EverySoundDecodesAndEveryStoryPartEndsInTime) {
    for (const ManifestRow& row : manifest({"voice", "effect", "music"})) {
        SCOPED_TRACE(row.file);
        if (!fs::exists(packaged(row))) {
            EXPECT_FALSE(row.required) << "missing";
            continue;
        }
        std::string error;
        // The test needs the duration and no samples, so LengthOnly is enough.
        const std::optional<zv::Sound> sound = zv::decodeMp3(bytesOf(packaged(row)), zv::DecodeMode::LengthOnly, &error);
        ASSERT_TRUE(sound) << error;
        EXPECT_GT(sound->duration(), 0.05);
    }
    // level, language, part, file, max_seconds, text
    for (const Row& part : readTable(kSources / "text" / "stories.tsv")) {
        // Guards the reads of columns 3 and 4 below. A row whose last cell, the text, is empty has
        // only five cells and fails here too.
        ASSERT_GE(part.size(), 6u);
        SCOPED_TRACE(part[3]);
        const std::optional<zv::Sound> sound =
            zv::decodeMp3(bytesOf(kPackage / "MP3" / part[3]), zv::DecodeMode::LengthOnly);
        ASSERT_TRUE(sound);
        // The limit comes from the table's max_seconds column; a cell that holds no number makes
        // stod throw, which fails the test.
        EXPECT_LE(sound->duration(), std::stod(part[4])) << "longer than its listed seconds";
    }
}

TEST_F(PackageCheck, EveryFontLoadsAndShapesHindi) {
    const std::u32string vidaai = zv::decodeUtf8("विदाई");
    for (const Row& row : readTable(kSources / "fonts" / "fonts.tsv")) {
        ASSERT_GE(row.size(), 2u);
        SCOPED_TRACE(row[1]);
        zv::FontFace* face = zv::FontCache::instance().face((kPackage / "Ombrel" / row[1]).string());
        ASSERT_NE(face, nullptr) << "does not load";
        // A face that shapes Devanagari serves as its own partner; otherwise column 6 must name a
        // second font file that is loaded for it.
        zv::FontFace* devanagari = face->shapesDevanagari() ? face : nullptr;
        if (!devanagari && row.size() > 6 && !row[6].empty())
            devanagari = zv::FontCache::instance().face((kPackage / "Ombrel" / row[6]).string());
        ASSERT_NE(devanagari, nullptr) << "no Devanagari face for it";
        // Both faces go in together, so a Latin-only face passes as long as its partner can draw
        // the word.
        const std::vector<zv::ShapedGlyph> glyphs = zv::shapeLine(vidaai, {face, devanagari}, 32.0f);
        ASSERT_FALSE(glyphs.empty());
        // Glyph 0 is a font's mark for a character it does not have.
        for (const zv::ShapedGlyph& g : glyphs) EXPECT_NE(g.glyphId, 0u) << "a missing glyph";
    }
}

// One type family: whatever name a scene asks for, Latin comes from the one rounded bold face
// and Hindi from the one bold Devanagari face.
TEST_F(PackageCheck, EveryFontNameResolvesToTheTwoFaces) {
    zv::Harness harness;
    // Faces are compared by their bytes and not by path, so a copy of the same font under another
    // file name counts as the same face.
    const std::vector<uint8_t> latin = bytesOf(kPackage / "Ombrel" / "ArialRoundedMTBold.ttf");
    const std::vector<uint8_t> devanagari = bytesOf(kPackage / "Ombrel" / "NotoSansDevanagari-Bold.ttf");
    // Without these two checks, two files that could not be read would compare as equal.
    ASSERT_FALSE(latin.empty());
    ASSERT_FALSE(devanagari.empty());
    std::vector<std::pair<std::string, bool>> names;  // name, asked for as a system font
    for (const ManifestRow& row : manifest({"font", "system-font"})) names.push_back({row.file, row.kind == "system-font"});
    // Tested whether or not the manifest lists them.
    for (const char* system : {"Arial", "Arial Bold", "Helvetica"}) names.push_back({system, true});
    for (const auto& [name, system] : names) {
        SCOPED_TRACE(name);
        zv::Ref<zv::Label> label(system ? zv::Label::createWithSystemFont("Zorvelle विदाई", name, 30.0f)
                                        : zv::Label::createWithTTF("Zorvelle विदाई", name, 30.0f));
        ASSERT_TRUE(label);
        // EXPECT_TRUE on the comparison keeps a failure from printing whole font files; the
        // message gives the path instead.
        EXPECT_TRUE(bytesOf(label->getFontPath()) == latin) << "Latin face " << label->getFontPath();
        zv::FontFace* face = zv::FontCache::instance().face(label->getFontPath());
        ASSERT_NE(face, nullptr);
        // The Devanagari partner is looked up from the Latin file's path and weight, so this
        // checks the choice made for the label's own face.
        const std::string deva = zv::FontCatalog::devanagariPathFor(label->getFontPath(), face->isBold());
        EXPECT_TRUE(bytesOf(deva) == devanagari) << "Devanagari face " << deva;
    }
}
