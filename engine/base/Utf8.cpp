/*
 * Converts between UTF-8 bytes and code points. Decoding reads the lead byte for the sequence
 * length, gathers six bits from each continuation byte, then checks the result; malformed input is
 * replaced or dropped, and decoding goes on.
 */
#include "engine/base/Utf8.h"

namespace engine {

std::u32string decodeUtf8(const std::string& text, char32_t replacement) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    auto invalid = [&out, replacement] {
        // A replacement of 0 means that malformed input is dropped without a trace.
        if (replacement) out.push_back(replacement);
    };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t length = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length; anything lower is an overlong form.
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            ++i;
            invalid();
            continue;
        }
        size_t k = 1;
        // Stops at the first byte that isn't a continuation, so E2 82 41 gives one replacement and
        // then a normal 'A'. The full E2 82 AC gives 0x20AC.
        for (; k < length && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        if (k < length) {
            i += k;  // a cut sequence: what there is of it counts as one
            invalid();
            continue;
        }
        i += length;
        // Also refuses surrogates and values past the Unicode range. The whole sequence is already
        // consumed, so C0 AF yields one replacement, not two.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            invalid();
            continue;
        }
        out.push_back(cp);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // The lead byte carries the top bits and each later byte six more: 0x20AC becomes E2 82
        // AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
