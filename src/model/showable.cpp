// Making loaded bytes showable.
#include "model/showable.h"

#include <cstddef>

#include "model/sjis.h"

namespace {

inline constexpr char kMiddleDot[] = "\x81\x45";  // ・

bool is_sjis_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool is_never_shown(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// The width of the character at i of bytes when it is showable, 0 when it becomes "・".
std::size_t showable_width(const std::string& bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (is_sjis_lead(b)) {
        return i + 1 < bytes.size() && is_sjis_trail(static_cast<unsigned char>(bytes[i + 1])) ? 2 : 0;
    }
    return is_never_shown(b) ? 0 : 1;
}

}  // namespace

void make_showable(std::string& bytes) {
    // Most files need nothing: they are walked once and not copied.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t width = showable_width(bytes, i);
        if (width == 0) break;
        i += width;
    }
    if (i == bytes.size()) return;

    std::string shown(bytes, 0, i);
    shown.reserve(bytes.size() + 16);
    while (i < bytes.size()) {
        const std::size_t width = showable_width(bytes, i);
        if (width == 0) {
            shown += kMiddleDot;
            ++i;
        } else {
            shown.append(bytes, i, width);
            i += width;
        }
    }
    bytes.swap(shown);
}
