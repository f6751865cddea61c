/*
 * Keeps typed values in memory and mirrors them to one checksummed file. The first access loads
 * the file into m_entries and copies that to m_flushed, the picture of what is on disk; setters
 * change m_entries alone, and a flush writes when the two differ. With deferral on, a flush marks
 * the store pending and puts an object in the autorelease pool whose destructor does the write.
 * Rereading the file or changing the directory must commit a pending flush first, because
 * m_entries is then thrown away.
 */
#include "engine/storage/UserDefault.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/Log.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/AtomicFile.hpp"
#include "engine/files/FileUtils.hpp"

namespace zv {

// Store file, little-endian:
//   "ZVUD"  u32 version  u32 payload size  u32 CRC-32 of the payload  payload
//   payload: u32 count, then per entry: u8 type, u32 key length, key bytes, value
//   value: bool u8 (0 or 1) | int i32 | float u32 bits | string u32 length + bytes
// The size and checksum make a cut or damaged file detectable as a whole, so a load yields
// either every entry of one flush or none.

namespace {

constexpr char kMagic[4] = {'Z', 'V', 'U', 'D'};
constexpr uint32_t kVersion = 1;
// Magic, version, payload size and checksum, four bytes each.
constexpr size_t kHeaderSize = 16;
constexpr size_t kMaxFileSize = 64u << 20;  // far beyond any real store; guards the allocation

// The numbers are both the type bytes in the file and the indexes of the Value variant's
// alternatives: encode() writes value.index() and decode() reads it back as a Tag. Reordering
// either one would make existing files decode as the wrong types.
enum class Tag : uint8_t { Bool = 0, Int = 1, Float = 2, String = 3 };

// Each element is one byte value taken through eight shift steps, lowest bit first, so that
// crc32() can handle a whole byte per lookup. The table is built at compile time.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// Starting from all ones makes leading zero bytes count towards the result. Empty input gives 0.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Shifting instead of copying memory fixes the byte order whatever the CPU: 0x01020304 is stored
// as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putBytes(std::vector<uint8_t>& out, const std::string& s) {
    putU32(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// A bounds-checked cursor over bytes it does not own, so the buffer must outlive it. m_pos never
// passes m_size, which keeps the subtraction in each check from wrapping below zero.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool u8(uint8_t& v) {
        if (m_size - m_pos < 1) return false;
        v = m_data[m_pos++];
        return true;
    }
    bool u32(uint32_t& v) {
        if (m_size - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool bytes(std::string& s) {
        uint32_t n = 0;
        // The length is compared with what remains, not added to m_pos, so a huge length in
        // damaged data is refused before anything is allocated.
        if (!u32(n) || m_size - m_pos < n) return false;
        s.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return true;
    }
    [[nodiscard]] bool atEnd() const { return m_pos == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Gives the file's bytes, or nothing on failure. `absent` tells a missing file from an unreadable
// one, so that the caller can stay silent when there is no store yet.
std::optional<std::vector<uint8_t>> readFile(const std::string& path, bool& absent) {
    absent = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        absent = errno == ENOENT;
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    uint8_t buffer[8192];
    size_t n = 0;
    // Stops once the limit is passed, by at most one buffer. The caller then sees a size above
    // kMaxFileSize and can tell an oversized file from one that just fits.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && out.size() <= kMaxFileSize)
        out.insert(out.end(), buffer, buffer + n);
    // A short read can mean an error or the end of the file; only the stream knows which, so it is
    // asked before being closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return out;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<file>.tmp-<pid>-<n>", the temporary name an atomic write uses (see atomicTempPrefix).
bool isLeftoverOfAtomicWrite(const std::string& name) {
    // Derived from atomicTempPrefix() so that both keep the same pattern; "x" is a one-letter file
    // name that substr(1) cuts off again.
    const std::string marker = fileNameOf(atomicTempPrefix("x")).substr(1);  // ".tmp-"
    const size_t at = name.rfind(marker);
    if (at == std::string::npos || at == 0) return false;
    const std::string tail = name.substr(at + marker.size());
    const size_t dash = tail.find('-');
    // Both numbers must be there: "a.png.tmp-120-3" leaves the tail "120-3" and matches, while
    // "a.png.tmp-120" and "a.png.tmp-120-" do not, and such files are left alone.
    if (dash == std::string::npos || dash == 0 || dash + 1 == tail.size()) return false;
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

// Set once the store is gone (process exit): an end-of-frame write still queued then does nothing.
bool g_storeDestroyed = false;

// Lives in the autorelease pool for the rest of the frame; its end writes the frame's flushes.
class EndOfFrameWrite : public RefCounted {
public:
    // Tying the write to the destructor makes it happen when the pool lets go of the object. If
    // the flush was already committed earlier in the frame, nothing is pending and the call writes
    // nothing.
    ~EndOfFrameWrite() override {
        if (!g_storeDestroyed) UserDefault::instance().commitPendingFlush();
    }
};

}  // namespace

// Last chance for a pending deferred flush; values set with no flush pending are not written. The
// flag goes up afterwards, since an object still in the pool would otherwise call into a destroyed
// store.
UserDefault::~UserDefault() {
    commitPendingFlush();
    g_storeDestroyed = true;
}

// Built on first use without touching the disk; the file is read at the first key access or flush.
UserDefault& UserDefault::instance() {
    static UserDefault store;
    return store;
}

// The map iterates in key order, so equal entries give equal bytes. A store holding only "a" =
// true has a payload of 4 + 1 + 4 + 1 + 1 = 11 bytes and a file of 27.
std::vector<uint8_t> UserDefault::encode(const std::map<std::string, Value>& entries) {
    std::vector<uint8_t> payload;
    putU32(payload, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        payload.push_back(static_cast<uint8_t>(value.index()));
        putBytes(payload, key);
        if (const bool* b = std::get_if<bool>(&value)) {
            payload.push_back(*b ? 1 : 0);
        } else if (const int* i = std::get_if<int>(&value)) {
            // The cast keeps the bit pattern, so -1 is stored as FF FF FF FF and decode() casts it
            // back.
            putU32(payload, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            uint32_t bits = 0;
            // Copying the bits brings the float back exactly, with no rounding through text.
            std::memcpy(&bits, f, sizeof bits);
            putU32(payload, bits);
        } else {
            putBytes(payload, std::get<std::string>(value));
        }
    }
    // The header comes second because it needs the finished payload's size and checksum.
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(payload.size()));
    putU32(out, crc32(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Returns entries only when the whole file passes: header, exact size, checksum, then the bounds
// of each entry up to the last byte. `error` may be null.
std::optional<std::map<std::string, UserDefault::Value>> UserDefault::decode(const std::vector<uint8_t>& bytes,
                                                                             std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize) return fail("shorter than its header");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not a store file");
    // The length test above guarantees these 12 bytes, so the results of the three reads are not
    // checked.
    Reader header(bytes.data() + 4, kHeaderSize - 4);
    uint32_t version = 0, size = 0, checksum = 0;
    header.u32(version);
    header.u32(size);
    header.u32(checksum);
    if (version != kVersion) return fail("unknown version");
    if (bytes.size() - kHeaderSize != size) return fail("size does not match its header");
    const uint8_t* payload = bytes.data() + kHeaderSize;
    if (crc32(payload, size) != checksum) return fail("checksum mismatch");

    Reader in(payload, size);
    uint32_t count = 0;
    if (!in.u32(count)) return fail("no entry count");
    std::map<std::string, Value> entries;
    // The count is not used to reserve memory; one that is too large simply runs out of input and
    // fails. If a key appears twice, the later value wins.
    for (uint32_t n = 0; n < count; ++n) {
        uint8_t tag = 0;
        std::string key;
        if (!in.u8(tag) || !in.bytes(key)) return fail("entry cut short");
        uint32_t word = 0;
        uint8_t byte = 0;
        switch (static_cast<Tag>(tag)) {
            case Tag::Bool:
                if (!in.u8(byte) || byte > 1) return fail("bad bool");
                entries[key] = byte == 1;
                break;
            case Tag::Int:
                if (!in.u32(word)) return fail("entry cut short");
                entries[key] = static_cast<int>(word);
                break;
            case Tag::Float: {
                if (!in.u32(word)) return fail("entry cut short");
                float f = 0.0f;
                std::memcpy(&f, &word, sizeof f);
                entries[key] = f;
                break;
            }
            case Tag::String: {
                std::string s;
                if (!in.bytes(s)) return fail("entry cut short");
                entries[key] = std::move(s);
                break;
            }
            default: return fail("unknown value type");
        }
    }
    // A count that is too small would otherwise drop the remaining entries silently.
    if (!in.atEnd()) return fail("trailing bytes");
    return entries;
}

// Worked out on each call, so a changed m_directory takes effect at once. The slash is added only
// where it is missing.
std::string UserDefault::storePath() const {
    std::string dir = m_directory.empty() ? FileUtils::instance().getWritablePath() : m_directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + kFileName;
}

void UserDefault::ensureLoaded() {
    if (!m_loaded) reload();
}

// m_flushed is copied after the load, so the store starts out equal to the file and a flush with
// no new values writes nothing. If the load fails, both maps are empty.
void UserDefault::reload() {
    commitPendingFlush();  // what was flushed is kept, as a synchronous flush would have
    m_entries.clear();
    m_loaded = true;
    loadFromDisk();
    m_flushed = m_entries;
}

// The commit must come before m_directory changes, as storePath() reads it at write time. The
// commit inside reload() then finds nothing pending and cannot write the old values into the new
// directory.
void UserDefault::setDirectory(std::string directory) {
    commitPendingFlush();  // into the directory it was flushed for
    m_directory = std::move(directory);
    if (!m_directory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_directory, ec);
    }
    reload();
}

// Marks the store as loaded, so the next access does not read the disk.
void UserDefault::reset() {
    m_entries.clear();
    m_flushed.clear();
    m_loaded = true;
    // Cancels a waiting flush, but leaves m_commitQueued alone: an object may still sit in the
    // pool, and it will serve a flush made later in the same frame.
    m_pending = false;
    ::unlink(storePath().c_str());
}

void UserDefault::loadFromDisk() {
    const std::string path = storePath();
    // A write killed before its rename leaves a temporary file beside its target, which is still
    // whole: a flush of this store, or a photo the game was saving. The store loads at launch,
    // before anything is written, so whatever is left then is such a leftover.
    std::error_code ec;
    // Cutting the file name off the path leaves the directory to scan. With the error code
    // overload a directory that cannot be opened gives an empty loop, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(path.substr(0, path.size() - std::strlen(kFileName)), ec)) {
        const std::string name = entry.path().filename().string();
        if (isLeftoverOfAtomicWrite(name)) std::filesystem::remove(entry.path(), ec);
    }

    // A missing file is the normal first start and is not logged.
    bool absent = false;
    const std::optional<std::vector<uint8_t>> bytes = readFile(path, absent);
    if (!bytes) {
        if (!absent) log("USERDEFAULT: %s: cannot read (%s); starting from defaults", kFileName, std::strerror(errno));
        return;
    }
    std::string error;
    if (bytes->size() > kMaxFileSize) {
        setAsideDamagedFile("too large");
        return;
    }
    std::optional<std::map<std::string, Value>> entries = decode(*bytes, &error);
    if (!entries) {
        setAsideDamagedFile(error);
        return;
    }
    // Reached only after a full decode, so a damaged file never leaves part of its entries in
    // memory.
    m_entries = std::move(*entries);
}

// Renaming keeps the damaged bytes and frees the store's name for the next flush. With "-1" and
// "-2" taken, the file becomes "-3"; numbers up to 999 are tried.
void UserDefault::setAsideDamagedFile(const std::string& reason) {
    const std::string path = storePath();
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // rename() would replace an existing file, so a name that is taken, or cannot be checked,
        // is skipped.
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            log("USERDEFAULT: %s: damaged (%s); set aside as %s, starting from defaults", kFileName, reason.c_str(),
                fileNameOf(aside).c_str());
            return;
        }
        // A rename that fails for a free name is not retried under other numbers.
        break;
    }
    log("USERDEFAULT: %s: damaged (%s) and cannot be set aside; starting from defaults", kFileName, reason.c_str());
}

// The pointer leads into m_entries and must not be kept across a reload or reset, which clear the
// map.
const UserDefault::Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Any nonzero number is true, so 0.5 reads as true here though getIntegerForKey() gives 0 for it.
// NaN counts as no value.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (const bool* b = std::get_if<bool>(v)) return *b;
    if (const int* i = std::get_if<int>(v)) return *i != 0;
    if (const float* f = std::get_if<float>(v)) return std::isnan(*f) ? defaultValue : *f != 0.0f;
    return defaultValue;
}

// Converting a float outside the int range is undefined in C++, so NaN and both ends are dealt
// with before the cast: 3e9 gives 2147483647, and -2.9 gives -2.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (const int* i = std::get_if<int>(v)) return *i;
    if (const bool* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (const float* f = std::get_if<float>(v)) {
        if (std::isnan(*f)) return defaultValue;
        constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
        if (*f >= kMax) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    return defaultValue;
}

// A stored NaN is returned as it is, unlike in the bool and integer getters. Large ints are
// rounded to the nearest float: 16777217 reads as 16777216.
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    if (const bool* b = std::get_if<bool>(v)) return *b ? 1.0f : 0.0f;
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key);
    if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return defaultValue;
}

// Loading first matters: a later load would clear the map and lose the new value. The order of
// kTypeNames must follow the variant's alternatives, because it is indexed by value.index().
void UserDefault::store(const std::string& key, Value value) {
    ensureLoaded();
    static constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};
    TraceValue shown = std::visit(
        [](const auto& v) -> TraceValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return TraceValue(v);
            else if constexpr (std::is_same_v<T, int>) return TraceValue(static_cast<int64_t>(v));
            else if constexpr (std::is_same_v<T, float>) return TraceValue(static_cast<double>(v));
            else return TraceValue(v);
        },
        value);
    Trace::instance().emit("store", {{"key", std::string_view(key)},
                                     {"type", kTypeNames[value.index()]},
                                     {"value", std::move(shown)}});
    // The move comes last, as the trace above still reads the value.
    m_entries[key] = std::move(value);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, Value(value)); }

// m_flushed advances only after a successful write, so after a failure the maps still differ and
// the next flush tries again. The trace event is sent even when nothing had to be written, with ok
// true.
bool UserDefault::writeIfChanged() {
    bool ok = true;
    // The game flushes after every write, mostly of values it already holds: only a store that
    // differs from the file is written (each write is an fsync and a rename).
    if (m_entries != m_flushed) {
        const std::vector<uint8_t> bytes = encode(m_entries);
        std::string error;
        ok = replaceFileAtomically(storePath(), bytes.data(), bytes.size(), &error);
        if (ok) m_flushed = m_entries;
        else log("USERDEFAULT: %s: cannot write (%s); values kept in memory", storePath().c_str(), error.c_str());
    }
    Trace::instance().emit("flush", {{"ok", TraceValue(ok)}});
    return ok;
}

bool UserDefault::flush() {
    ensureLoaded();
    if (!m_deferred) return writeIfChanged();
    // With no changes, this call only sends the flush report. Once a flush is pending, later ones
    // join it even if the values have gone back to those on disk.
    if (!m_pending && m_entries == m_flushed) return writeIfChanged();  // nothing to wait for
    m_pending = true;
    // One pool object serves all flushes until the commit, which writes m_entries as they are
    // then, including values set after the flush.
    if (!m_commitQueued) {
        m_commitQueued = true;
        makeAutoreleased<EndOfFrameWrite>();
    }
    // The new write has not happened yet, so this is the outcome of the last deferred one.
    return m_lastWriteOk;
}

// m_commitQueued is cleared even with nothing pending, so that the next flush queues a new object.
// m_pending is cleared before the write; after a failure another flush has to ask again.
bool UserDefault::commitPendingFlush() {
    m_commitQueued = false;
    if (!m_pending) return true;
    m_pending = false;
    m_lastWriteOk = writeIfChanged();
    return m_lastWriteOk;
}

void UserDefault::setFlushesDeferred(bool deferred) {
    if (!deferred) commitPendingFlush();
    m_deferred = deferred;
}

}  // namespace zv
