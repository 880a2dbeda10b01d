// Making loaded bytes showable.
#include "model/showable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/sjis.h"

namespace {

inline constexpr char kMiddleDot[] = "\x81\x45";  // ・

constexpr bool is_never_shown(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// The width of the character at i of bytes when it is showable, 0 when it becomes "・".
std::size_t showable_width(const std::string& bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (is_sjis_lead(b)) {
        return i + 1 < bytes.size() && is_sjis_trail(static_cast<unsigned char>(bytes[i + 1])) ? 2 : 0;
    }
    return is_never_shown(b) ? 0 : 1;
}

// What each byte is where a character starts: 0 never shown, 1 shown alone, 2 the lead of a
// two-byte character; and which bytes may follow a lead. A file is read this way byte by byte, so
// the rules are looked up rather than worked out.
struct ByteRules {
    unsigned char start[256];
    bool trail[256];
};

constexpr ByteRules byte_rules() {
    ByteRules rules{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        rules.start[b] = is_sjis_lead(c) ? 2 : is_never_shown(c) ? 0 : 1;
        rules.trail[b] = is_sjis_trail(c);
    }
    return rules;
}

constexpr ByteRules kRules = byte_rules();

// The length of the longest start of bytes that is showable as it is.
std::size_t showable_prefix(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i + 1 < size) {
        const unsigned char rule = kRules.start[data[i]];
        if (data[i] < 0x80) {
            // A run of ASCII bytes, all shown alone, is skipped eight at a time.
            ++i;
            while (i + 8 <= size) {
                std::uint64_t word;
                std::memcpy(&word, data + i, 8);
                if ((word & 0x8080808080808080u) != 0) break;
                i += 8;
            }
            continue;
        }
        // One branch a character, which a text of mixed widths does not make hard to predict.
        const bool shown = (rule == 1) | ((rule == 2) & kRules.trail[data[i + 1]]);
        if (!shown) return i;
        i += rule;
    }
    // The last byte, alone: a lead without its trail is not shown.
    if (i + 1 == size && kRules.start[data[i]] == 1) ++i;
    return i;
}

}  // namespace

void make_showable(std::string& bytes) {
    // Most files need nothing: they are walked once and not copied.
    const std::size_t i = showable_prefix(bytes);
    if (i == bytes.size()) return;

    std::string shown(bytes, 0, i);
    std::size_t at = i;
    shown.reserve(bytes.size() + 16);
    while (at < bytes.size()) {
        const std::size_t width = showable_width(bytes, at);
        if (width == 0) {
            shown += kMiddleDot;
            ++at;
        } else {
            shown.append(bytes, at, width);
            at += width;
        }
    }
    bytes.swap(shown);
}
