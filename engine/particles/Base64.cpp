/*
 * Turns base64 text into bytes. Each symbol adds six bits to an accumulator, which is emptied as
 * three bytes after every fourth symbol, and what remains at the end is settled by how many
 * symbols are left.
 */
#include "engine/particles/Base64.hpp"

namespace zv {
namespace {

int symbolValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') { padding = true; continue; }
        const int value = symbolValue(c);
        if (value < 0 || padding) return std::nullopt;  // data after '=' is as foreign as '*'
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // One symbol holds six bits, too few for a byte.
    if (count == 1) return std::nullopt;
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    // Three symbols hold 18 bits, of which the low two are filler. "QUI=" gives 16, 20, 8, which
    // pack to 66824 and come out as the bytes 65 and 66.
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return out;
}

}  // namespace zv
