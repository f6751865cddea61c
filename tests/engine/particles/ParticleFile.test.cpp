// Reading particle files: the property list, embedded pictures and the faults real files have.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/particles/Base64.hpp"
#include "engine/particles/Gzip.hpp"
#include "engine/particles/ParticleConfig.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTexture.hpp"
#include "engine/particles/PropertyList.hpp"
#include "engine/particles/TiffDecoder.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"

namespace zv {
namespace {

// Packs with a gzip header, or with zlib's own (as some editors embed their pictures).
std::vector<uint8_t> gzip(const std::vector<uint8_t>& data, bool zlibHeader = false) {
    // Zeroing the stream leaves its allocator hooks null, which makes zlib use its own.
    z_stream s{};
    // zlib picks the wrapper by the window bits: 15 gives its own header, 15 + 16 = 31 a gzip one.
    deflateInit2(&s, 9, Z_DEFLATED, (zlibHeader ? 0 : 16) + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the init so that it fits these settings. The buffer must hold
    // the whole result, since deflate is called just once with Z_FINISH.
    std::vector<uint8_t> out(deflateBound(&s, data.size()) + 32);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // total_out is the number of bytes really written; it is read while the stream is still open.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string base64(const std::vector<uint8_t>& d) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < d.size(); i += 3) {
        // Three bytes form one 24-bit group, cut into four 6-bit digits. Bytes past the end count
        // as zero and their digits become '='. For "hi" the group is 0x686900, giving 26, 6, 36
        // and a pad: "aGk=".
        const uint32_t v = uint32_t(d[i]) << 16 | (i + 1 < d.size() ? d[i + 1] << 8 : 0) | (i + 2 < d.size() ? d[i + 2] : 0);
        out += k[v >> 18];
        out += k[(v >> 12) & 63];
        out += i + 1 < d.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < d.size() ? k[v & 63] : '=';
        // The test runs after a whole group of four, so a break never splits one. The first comes
        // after 76 characters, which is 57 input bytes, and makes the decoder skip both a newline
        // and a tab.
        if (out.size() % 77 == 76) out += "\n\t";  // tools wrap their lines
    }
    return out;
}

// A 2 x 1 picture: opaque red, half-transparent white (premultiplied).
const std::vector<uint8_t> kPixels = {255, 0, 0, 255, 128, 128, 128, 128};

// A big-endian uncompressed RGBA TIFF with unassociated alpha, as the tools write it.
std::vector<uint8_t> tiff2x1() {
    std::vector<uint8_t> t = {'M', 'M', 0, 42, 0, 0, 0, 8};
    struct Entry { uint16_t tag, type; uint32_t count, value; };
    // Pixels follow the 8-byte header, the 2-byte entry count, nine 12-byte entries and the 4-byte
    // link to a next directory: 8 + 2 + 108 + 4 = 122. Adding an entry means changing the 9 here
    // and in put16 below.
    const uint32_t dataOffset = 8 + 2 + 9 * 12 + 4;
    // Type 3 values are 16 bits wide and sit at the front of the 4-byte value field, which in
    // big-endian order is the upper half: 2 << 16 is written as 00 02 00 00. Type 4 values fill
    // the field, so they are not shifted. Tags must stay in ascending order.
    const Entry entries[] = {{256, 3, 1, 2u << 16}, {257, 3, 1, 1u << 16}, {259, 3, 1, 1u << 16},
                             {262, 3, 1, 2u << 16}, {273, 4, 1, dataOffset}, {277, 3, 1, 4u << 16},
                             {278, 3, 1, 1u << 16}, {279, 4, 1, 8},       {338, 3, 1, 2u << 16}};
    auto put16 = [&](uint32_t v) { t.push_back(uint8_t(v >> 8)); t.push_back(uint8_t(v)); };
    auto put32 = [&](uint32_t v) { put16(v >> 16); put16(v & 0xFFFF); };
    put16(9);
    for (const Entry& e : entries) { put16(e.tag); put16(e.type); put32(e.count); put32(e.value); }
    put32(0);
    // Straight alpha here, unlike kPixels: the second texel is full white at alpha 128, which
    // premultiplies to 255 * 128 / 255 = 128 and so matches the expected pixels.
    const uint8_t straight[] = {255, 0, 0, 255, 255, 255, 255, 128};
    t.insert(t.end(), straight, straight + 8);
    return t;
}

// Collects every log line in m_logs, so a test can demand silence or a certain message, and gives
// each process its own directory for the files it writes.
class ParticleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { m_logs.push_back(line); });
        setLogToStderr(false);
        m_dir = std::filesystem::temp_directory_path() / ("zv_particles_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // The sink captured this fixture, so it must be taken out before the fixture is destroyed.
        setLogSink(nullptr);
        setLogToStderr(true);
        std::filesystem::remove_all(m_dir);
        // Releases what the test left in the autorelease pool, so that nothing carries over into
        // the next test.
        AutoreleasePool::current().drain();
    }
    // Writing a name again replaces the earlier file, which lets table tests reuse one name. The
    // stream is closed before the path is returned, so the loader sees the complete body.
    std::string write(const std::string& name, const std::string& body) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path) << body;
        return path;
    }
    static std::string plist(const std::string& keys) {
        return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + keys + "</dict></plist>\n";
    }
    std::vector<std::string> m_logs;
    std::filesystem::path m_dir;
};

TEST_F(ParticleFileTest, EmbeddedPicturesDecode) {
    const std::vector<uint8_t> png = encodePng(2, 1, kPixels.data(), true);
    ASSERT_FALSE(png.empty());
    struct Case { const char* name; std::string data; };
    const Case cases[] = {{"gzip PNG", base64(gzip(png))},
                          {"zlib PNG", base64(gzip(png, true))},
                          {"zlib TIFF", base64(gzip(tiff2x1(), true))},
                          {"plain PNG", base64(png)},
                          {"gzip big-endian TIFF", base64(gzip(tiff2x1()))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("embedded.plist", plist("<key>maxParticles</key><integer>5</integer>"
                                                               "<key>textureFileName</key><string>gone.png</string>"
                                                               "<key>textureImageData</key><string>" + c.data + "</string>"));
        Texture* texture = decodeEmbeddedTexture(c.data, path);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->width(), 2);
        ASSERT_EQ(texture->height(), 1);
        // One step of tolerance per channel leaves room for rounding between straight and
        // premultiplied alpha.
        for (size_t i = 0; i < kPixels.size(); ++i) EXPECT_NEAR(texture->pixels()[i], kPixels[i], 1) << i;
    }
    // Through a file: the embedded picture is used when the named file does not exist.
    const std::string path = write("snowish.plist", plist("<key>maxParticles</key><integer>5</integer>"
                                                          "<key>textureFileName</key><string>gone.png</string>"
                                                          "<key>textureImageData</key><string>" +
                                                          base64(gzip(tiff2x1())) + "</string>"));
    ParticleSystem* system = ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture()->width(), 2);
    // The log must stay empty: a missing named picture is no cause for complaint while the
    // embedded one serves.
    EXPECT_TRUE(m_logs.empty()) << m_logs.front();
}

TEST_F(ParticleFileTest, FaultyFilesFailCleanly) {
    const std::vector<uint8_t> packed = gzip(encodePng(2, 1, kPixels.data(), true));
    // Half of the packed bytes keeps the gzip header but loses the end of the data, so the fault
    // shows only while unpacking.
    const std::vector<uint8_t> truncated(packed.begin(), packed.begin() + long(packed.size() / 2));
    const std::vector<uint8_t> tiff = tiff2x1();
    // The nine entries start at byte 10, so 60 bytes end two bytes into the fifth one (10 + 4 * 12
    // = 58), before the pixel data.
    const std::vector<uint8_t> shortTiff(tiff.begin(), tiff.begin() + 60);
    const std::vector<uint8_t> zlibPacked = gzip(encodePng(2, 1, kPixels.data(), true), true);
    const std::vector<uint8_t> zlibCut(zlibPacked.begin(), zlibPacked.begin() + 20);
    // loads tells whether create() must return a system; logged is text the first log line must
    // contain, or null when the log is not checked.
    struct Case { const char* name; std::string body; bool loads; const char* logged; };
    // Only a body that is not XML or has no top dictionary is refused outright. A bad value inside
    // a readable dictionary costs just that value, and the system still loads.
    const Case cases[] = {
        {"garbage", "this is <not xml", false, "not XML"},
        {"no dict", "<plist version=\"1.0\"><array/></plist>", false, "no <plist><dict>"},
        {"empty dict", plist(""), true, nullptr},
        {"bad base64", plist("<key>textureImageData</key><string>@@not*base64@@</string>"), true, "not base64"},
        {"truncated gzip", plist("<key>textureImageData</key><string>" + base64(truncated) + "</string>"), true,
         "damaged gzip"},
        {"truncated zlib",
         plist("<key>textureImageData</key><string>" + base64(zlibCut) + "</string>"),
         true, "damaged zlib"},
        {"not a picture", plist("<key>textureImageData</key><string>" + base64(gzip({1, 2, 3, 4, 5})) + "</string>"),
         true, "neither PNG nor TIFF"},
        {"damaged TIFF", plist("<key>textureImageData</key><string>" + base64(shortTiff) + "</string>"), true, "TIFF"},
        {"bad number", plist("<key>maxParticles</key><integer>lots</integer>"), true, "not a number"},
        {"unknown blend", plist("<key>blendFuncSource</key><integer>12345</integer>"), true, "blend factors"},
        {"blend factor beyond any number", plist("<key>blendFuncSource</key><real>2.2e78</real>"), true, "blend factors"},
        {"position type beyond any number", plist("<key>positionType</key><real>-1e300</real>"), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_logs.clear();
        ParticleSystem* system = ParticleSystem::create(write("bad.plist", c.body));
        EXPECT_EQ(system != nullptr, c.loads);
        if (c.logged) {
            ASSERT_FALSE(m_logs.empty());
            EXPECT_NE(m_logs[0].find(c.logged), std::string::npos) << m_logs[0];
            EXPECT_NE(m_logs[0].find("bad.plist"), std::string::npos) << "names the file";
        }
        if (system) {
            EXPECT_NE(system->getTexture(), nullptr) << "falls back to a dot";
            // Two seconds of frames show that a system built from faulty or missing values can
            // also run, not just load.
            for (int i = 0; i < 120; ++i) system->update(1.0f / 60.0f);
            EXPECT_EQ(system->getBlendFunc(), BlendFunc::normal());
        }
    }
    // Cleared so that the count of one below belongs to the missing file alone.
    m_logs.clear();
    EXPECT_EQ(ParticleSystem::create((m_dir / "missing.plist").string()), nullptr);
    ASSERT_EQ(m_logs.size(), 1u);
    EXPECT_NE(m_logs[0].find("missing.plist"), std::string::npos);
}

TEST_F(ParticleFileTest, AbsentKeysReadAsDefaults) {
    // Covers an empty number, a number with spaces around it, a flag given as an element, and a
    // last key with no value after it, which must not fail the parse.
    const auto list = PropertyList::parse(plist("<key>maxParticles</key><integer></integer>"
                                                "<key>speed</key><real> 12.5 </real>"
                                                "<key>rotationIsDir</key><true/>"
                                                "<key>orphan</key>"),
                                          "defaults.plist");
    ASSERT_TRUE(list);
    const ParticleConfig c = ParticleConfig::fromPropertyList(*list, "defaults.plist");
    EXPECT_EQ(c.maxParticles, 0u) << "empty <integer> is 0";
    EXPECT_FLOAT_EQ(c.speed, 12.5f);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_EQ(c.mode, ParticleMode::Gravity);
    EXPECT_EQ(c.duration, -1.0f) << "no duration: endless";
    EXPECT_EQ(c.life, 0.0f);
    EXPECT_EQ(c.fileBlend, (BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha}));
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);

    const auto additive = PropertyList::parse(plist("<key>blendAdditive</key><integer>1</integer>"), "a");
    // The file's factors are converted for premultiplied texels before comparing; the additive
    // flag alone must lead to the additive pair.
    EXPECT_EQ(premultipliedBlend(ParticleConfig::fromPropertyList(*additive, "a").fileBlend), BlendFunc::additive());
}

TEST_F(ParticleFileTest, OnlyMinusOneDurationRunsForever) {
    struct Case { const char* duration; float read; bool activeAfterASecond; };
    // Just -1 means endless, however it is spelled. Other negative values read as 0 and end the
    // emission like a plain 0, while 3 outlasts the one second that is run.
    const Case cases[] = {{"-1", -1.0f, true}, {"-1.0", -1.0f, true}, {"-2", 0.0f, false},
                          {"-0.5", 0.0f, false}, {"0", 0.0f, false}, {"0.5", 0.5f, false}, {"3", 3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        ParticleSystem* system = ParticleSystem::create(write(
            "d.plist", plist("<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
                             "<key>duration</key><real>" + std::string(c.duration) + "</real>")));
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getDuration(), c.read);
        for (int i = 0; i < 60; ++i) system->update(1.0f / 60.0f);
        EXPECT_EQ(system->isActive(), c.activeAfterASecond);
    }
}

TEST(ParticleCodecs, Base64AndGzipEdgeCases) {
    EXPECT_EQ(decodeBase64("aGk="), (std::vector<uint8_t>{'h', 'i'}));
    EXPECT_EQ(decodeBase64("aG k\n"), (std::vector<uint8_t>{'h', 'i'})) << "whitespace and missing padding";
    // Nothing may follow the padding, even if it is valid on its own.
    EXPECT_FALSE(decodeBase64("aGk=aGk="));
    // One digit carries 6 bits, too few for a byte.
    EXPECT_FALSE(decodeBase64("a"));
    // An empty input unpacks to an empty value, which is distinct from the missing value that
    // marks a failure.
    EXPECT_EQ(inflateGzip(gzip({})), std::vector<uint8_t>{});
    const std::vector<uint8_t> big(100000, 7);
    EXPECT_EQ(inflateGzip(gzip(big)), big);
    // The equal bytes pack to far less than 1000, so the limit has to be applied to the unpacked
    // size.
    EXPECT_FALSE(inflateGzip(gzip(big), 1000)) << "size limit";
    std::vector<uint8_t> corrupt = gzip(big);
    // One flip hits the packed data, the other the trailer behind it, so the damage is not
    // confined to either.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    corrupt[corrupt.size() - 3] ^= 0xFF;  // and the checksum
    EXPECT_FALSE(inflateGzip(corrupt));
}

}  // namespace
}  // namespace zv
