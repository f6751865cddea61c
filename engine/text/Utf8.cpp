/*
 * Turns UTF-8 bytes into code points, reading each sequence's length from its lead byte and
 * putting U+FFFD where the bytes are malformed.
 */
#include "engine/text/Utf8.hpp"

namespace zv {

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) { out.push_back(lead); ++i; continue; }
        if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
        else { out.push_back(kReplacement); ++i; continue; }
        if (i + extra >= text.size()) {  // truncated sequence at the end
            out.push_back(kReplacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms and surrogates are as malformed as a broken continuation byte.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, so it is rejected. Only the lead
        // is skipped; AF is then read as a lead and replaced too.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace zv
