// Shift_JIS-aware cutting of texts.
#include "model/sjis.h"

#include <cstring>

std::size_t sjis_fit(const char* text, std::size_t length, std::size_t limit) {
    if (length <= limit) {
        // Only the character that straddles the limit can be cut, and none does.
        return length;
    }
    std::size_t i = 0;
    while (i < limit) {
        const std::size_t width = is_sjis_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + width > limit) break;
        i += width;
    }
    return i;
}

std::size_t copy_text(char* dest, std::size_t capacity, const char* source, std::size_t length) {
    if (capacity == 0) return 0;
    const std::size_t n = sjis_fit(source, length, capacity - 1);
    if (dest != source) std::memmove(dest, source, n);
    dest[n] = '\0';
    return n;
}

std::size_t copy_text(char* dest, std::size_t capacity, const char* source) {
    return copy_text(dest, capacity, source, std::strlen(source));
}
