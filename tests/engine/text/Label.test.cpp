/*
 * Renders labels with real fonts and checks their size, texture pixels, draw commands and log
 * lines. The fixture sends the log into m_logs, so a test can demand silence or exactly one
 * complaint, and inkOf reduces a texture to the bounds and count of its inked texels, which the
 * tests compare instead of exact bitmaps. Setters change what a label should look like, and
 * getTexture then supplies the matching pixels. The log sink, the autorelease pool and the
 * FileUtils settings are shared by the whole process, so whatever a test changes there must be put
 * back before the next one runs.
 */
#include "engine/text/Label.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/FontCatalog.hpp"
#include "tests/engine/text/TextTestFonts.hpp"

namespace zv {
namespace {

// Bounds of the inked texels, texture rows top to bottom.
struct Ink { int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1; int count = 0; };

// Texels that are less than half opaque are skipped, so the faint antialiased rim does not widen
// the bounds. Without a texture or ink the result keeps its defaults, where the minimum lies above
// the maximum, so callers must check count before they trust the bounds.
Ink inkOf(Label* label) {
    Ink ink;
    Texture* t = label->getTexture();
    if (!t) return ink;
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            // Texels are four bytes with alpha last. In a texture 10 wide, the alpha of texel (2,
            // 1) is byte (1 * 10 + 2) * 4 + 3 = 51.
            if (t->pixels()[(size_t(y) * t->width() + x) * 4 + 3] < 128) continue;
            ink = {std::min(ink.minX, x), std::min(ink.minY, y), std::max(ink.maxX, x), std::max(ink.maxY, y),
                   ink.count + 1};
        }
    }
    return ink;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be replaced in TearDown, before the fixture and its
        // vector are gone.
        setLogSink([this](const std::string& line) { m_logs.push_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogSink(nullptr);
        setLogToStderr(true);
        // The tests hold labels as plain pointers and do not delete them. Draining after the test
        // body means that a label pointer must not be kept from one test to the next.
        AutoreleasePool::current().drain();
    }
    std::vector<std::string> m_logs;
};

TEST_F(LabelTest, EnglishAndHindiRenderAtTheirSize) {
    struct Case { const char* name; const char* text; float size; };
    const Case cases[] = {{"English", "Farewell", 32.0f}, {"Hindi", "विदाई", 32.0f}, {"mixed", "Level 1: विदाई", 24.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF(c.text, testfonts::kSans, c.size);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->typeName(), "Label");
        EXPECT_EQ(label->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        const Size size = label->getContentSize();
        EXPECT_GT(size.width, c.size);           // several letters
        EXPECT_GE(size.height, c.size);          // one line: about the font's full height
        EXPECT_LE(size.height, c.size * 2.0f);
        Texture* texture = label->getTexture();
        ASSERT_NE(texture, nullptr);
        // A texture has whole columns and rows, so a fractional size is rounded up: a width of
        // 130.2 needs 131 columns.
        EXPECT_EQ(texture->width(), int(std::ceil(size.width)));
        EXPECT_EQ(texture->height(), int(std::ceil(size.height)));
        const Ink ink = inkOf(label);
        EXPECT_GT(ink.count, 50);
        EXPECT_GT(ink.maxX - ink.minX, size.width * 0.7f) << "ink should span the text";
    }
    // A font that cannot be found logs a line, so an empty log shows that kSans itself was loaded
    // and that drawing Hindi with it raises no complaint.
    EXPECT_TRUE(m_logs.empty());
}

TEST_F(LabelTest, DrawsOneQuadOverItsBox) {
    Label* label = Label::createWithSystemFont("Play", "Arial", 30.0f);
    Renderer renderer;
    renderer.beginFrame();
    label->setGlobalZOrder(3.0f);
    label->draw(renderer, Mat4::identity());
    ASSERT_EQ(renderer.commands().size(), 1u);
    const DrawCommand& cmd = renderer.commands()[0];
    EXPECT_EQ(cmd.texture, label->getTexture());
    ASSERT_EQ(cmd.vertices.size(), 4u);
    EXPECT_EQ(cmd.globalZ, 3.0f);
    // Under the identity matrix the last vertex is the corner opposite the origin, so its position
    // equals the texture size and one texel covers one unit.
    EXPECT_EQ(cmd.vertices[3].x, float(label->getTexture()->width()));
    EXPECT_EQ(cmd.vertices[3].y, float(label->getTexture()->height()));

    // An empty label has no box and draws nothing.
    Label* empty = Label::createWithSystemFont("", "Arial", 30.0f);
    EXPECT_EQ(empty->getContentSize(), (Size{0, 0}));
    // A new frame must start with an empty command list, otherwise the quad drawn above would
    // still be counted below.
    renderer.beginFrame();
    empty->draw(renderer, Mat4::identity());
    EXPECT_TRUE(renderer.commands().empty());
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextOrStyleChanges) {
    Label* label = Label::createWithTTF("Ring", testfonts::kSans, 28.0f);
    (void)label->getTexture();
    // Asking for the texture is what renders the label, and the counter records it. The checks
    // that follow measure against this 1.
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Setting a value equal to the current one must not mark the label as changed, so the count
    // stays where it is.
    label->setString("Ring");
    label->setTextColor({255, 255, 255, 255});  // the default already
    (void)label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 1u);

    const Size before = label->getContentSize();
    label->setString("Ring finding");
    // The size is read before the texture is asked for again. As the count below reaches just 2,
    // measuring the new text must not count as a render.
    EXPECT_GT(label->getContentSize().width, before.width) << "size follows the text at once";
    label->setTextColor({255, 0, 0, 255});
    (void)label->getTexture();
    (void)label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 2u) << "changes between draws render once";
    // The pointer stays usable through the loop because nothing changes the label meanwhile, so
    // the repeated getTexture calls have no reason to render again.
    const uint8_t* p = label->getTexture()->pixels();
    bool red = false;
    for (int i = 0; i < label->getTexture()->width() * label->getTexture()->height(); ++i) {
        // Red, green and alpha are bytes 0, 1 and 3 of a texel. Leftover white text would have as
        // much green as red, so one nearly opaque texel with strong red and no green proves that
        // the new colour was used.
        red = red || (p[i * 4] > 200 && p[i * 4 + 1] == 0 && p[i * 4 + 3] > 200);
    }
    EXPECT_TRUE(red);
}

TEST_F(LabelTest, OutlineAndBoldWidenTheText) {
    Label* plain = Label::createWithTTF("Reception", testfonts::kSans, 30.0f);
    Label* outlined = Label::createWithTTF("Reception", testfonts::kSans, 30.0f);
    outlined->enableOutline({0, 0, 0, 255}, 3.0f);
    // The outline adds its width on both sides of the text: 2 * 3 = 6, across as well as down.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6.0f);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6.0f);
    EXPECT_GT(inkOf(outlined).count, inkOf(plain).count);

    Label* bold = Label::createWithTTF("Reception", testfonts::kSans, 30.0f);
    bold->enableBold();
    EXPECT_GT(bold->getContentSize().width, plain->getContentSize().width);
    EXPECT_GT(inkOf(bold).count, inkOf(plain).count);
}

TEST_F(LabelTest, AlignsInsideItsDimensions) {
    struct Case { const char* name; TextHAlignment h; TextVAlignment v; float expectX; float expectY; };
    // Expected centre of the ink as a fraction of the box, y from the top.
    const Case cases[] = {{"left top", TextHAlignment::Left, TextVAlignment::Top, 0.1f, 0.15f},
                          {"centre centre", TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
                          {"right bottom", TextHAlignment::Right, TextVAlignment::Bottom, 0.9f, 0.85f}};
    const Size box{400, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF("Okay", testfonts::kSans, 40.0f, box, c.h, c.v);
        // With dimensions given, the content size is the box and not the text, so the position of
        // the ink can be judged as a fraction of it.
        EXPECT_EQ(label->getContentSize(), box);
        const Ink ink = inkOf(label);
        // Without ink the bounds hold their start values and the fractions below would mean
        // nothing, so the test stops here.
        ASSERT_GT(ink.count, 0);
        // This is the midpoint of the ink divided by the box. Ink from column 10 to 110 gives 60 /
        // 400 = 0.15, which is within 0.08 of the expected 0.1.
        EXPECT_NEAR((ink.minX + ink.maxX) * 0.5f / box.width, c.expectX, 0.08f);
        EXPECT_NEAR((ink.minY + ink.maxY) * 0.5f / box.height, c.expectY, 0.1f);
    }
}

TEST_F(LabelTest, ShrinkKeepsTheBoxAndLowersTheFontSize) {
    Label* label = Label::createWithTTF("Decorate the stage for the reception", testfonts::kSans, 40.0f);
    label->setDimensions(200, 50);
    label->setOverflow(TextOverflow::Shrink);
    EXPECT_EQ(label->getContentSize(), (Size{200, 50}));
    // Shrinking lowers the size used for rendering and leaves the requested size alone. That is
    // what lets a shorter text return to 40 further down.
    EXPECT_LT(label->getRenderedFontSize(), 40.0f);
    EXPECT_EQ(label->getFontSize(), 40.0f);
    const Ink ink = inkOf(label);
    EXPECT_GT(ink.count, 0);
    EXPECT_GT(ink.minY, 0) << "nothing cut at the top";
    // The box has rows 0 to 49. Ink in either border row could be a glyph that was cut off, so
    // both have to stay empty.
    EXPECT_LT(ink.maxY, 49) << "nothing cut at the bottom";

    label->setString("Go");
    // The fit must start again from the requested size, not from the last shrunken one, or the
    // label could only ever get smaller.
    EXPECT_EQ(label->getRenderedFontSize(), 40.0f) << "short text grows back";
}

TEST_F(LabelTest, LineSpacingMovesLinesApart) {
    Label* tight = Label::createWithTTF("one\ntwo", testfonts::kSans, 20.0f);
    Label* loose = Label::createWithTTF("one\ntwo", testfonts::kSans, 20.0f);
    loose->setLineSpacing(10.0f);
    EXPECT_EQ(tight->getLineCount(), 2);
    // Spacing goes between lines, so two lines gain it once: 10, not 20.
    EXPECT_FLOAT_EQ(loose->getContentSize().height, tight->getContentSize().height + 10.0f);
}

TEST_F(LabelTest, MissingFontLogsAndFallsBack) {
    Label* label = Label::createWithTTF("Hello विदाई", "no_such_font.ttf", 30.0f);
    ASSERT_NE(label, nullptr);
    // One missing font gives one line, although the text needs two scripts. This is an ASSERT
    // because m_logs[0] is read next.
    ASSERT_EQ(m_logs.size(), 1u);
    EXPECT_NE(m_logs[0].find("no_such_font.ttf"), std::string::npos);
    // The path reported is that of the font really in use, not the name that was asked for.
    EXPECT_EQ(label->getFontPath(), FontCatalog::defaultSansPath());
    EXPECT_GT(inkOf(label).count, 50);

    // A file that is there but is not a font also falls back.
    Label* junk = Label::createWithTTF("Hello", ZV_SOURCE_DIR "/tests/engine/text/CMakeLists.txt", 30.0f);
    // Here the path does exist, so finding the file is not enough: the fallback has to follow from
    // its content.
    EXPECT_EQ(junk->getFontPath(), FontCatalog::defaultSansPath());
    EXPECT_GT(inkOf(junk).count, 20);
}

TEST_F(LabelTest, FontFilesComeFromThePackageSearchPaths) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("zv_fonts_" + std::to_string(::getpid()));
    fs::create_directories(root / "Ombrel");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", root / "Ombrel" / "nyala.ttf");
    FileUtils& files = FileUtils::instance();
    const std::string oldRoot = files.assetRoot();
    const std::vector<std::string> oldPaths = files.searchPaths();
    files.setAssetRoot(root.string());
    // The search path is relative to the asset root, so "nyala.ttf" is looked up as
    // root/Ombrel/nyala.ttf.
    files.setSearchPaths({"Ombrel"});

    Label* label = Label::createWithTTF("Nyala विदाई", "nyala.ttf", 30.0f);
    // Comparing as fs::path goes element by element, so a doubled separator in the reported string
    // does no harm.
    EXPECT_EQ(fs::path(label->getFontPath()), root / "Ombrel" / "nyala.ttf");
    EXPECT_GT(inkOf(label).count, 50);
    EXPECT_TRUE(m_logs.empty());

    // The checks above are EXPECTs, which carry on after a failure, so this restore is still
    // reached. An ASSERT there would return early and leave later tests with the temporary root.
    files.setAssetRoot(oldRoot);
    files.setSearchPaths(oldPaths);
    fs::remove_all(root);
}

TEST(FontCatalog, SystemFontNamesMapToBundledFonts) {
    const std::string fallback = FontCatalog::defaultSansPath();
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(FontCatalog::systemFontPath("No Such Face"), fallback);
    EXPECT_EQ(FontCatalog::systemFontPath(""), fallback);
    // Known names resolve case-insensitively to a real file, whatever the machine has.
    for (const char* name : {"Arial", "ARIAL ROUNDED MT BOLD", "Nyala", "Constantia"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FontCatalog::systemFontPath(name).empty());
    }
    // The search text leaves out the first letter, so it matches "Devanagari" and "devanagari"
    // alike.
    EXPECT_NE(FontCatalog::devanagariPathFor("", false).find("evanagari"), std::string::npos);
    // The second argument is false in both calls, so the bold cut has to be chosen from the font
    // path alone.
    EXPECT_NE(FontCatalog::devanagariPathFor("/package/Ombrel/arialbd.ttf", false).find("Bold"),
              std::string::npos)
        << "a bold font gets the bold Devanagari cut";
}

}  // namespace
}  // namespace zv
