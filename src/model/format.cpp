// Bounded formatting of texts with "%s" and "%d", cut at a character boundary.
#include "model/format.h"

#include <cstring>

#include "model/sjis.h"

std::size_t decimal_text(std::int64_t n, char* out) {
    char digits[20];
    std::size_t count = 0;
    // Work on the negative side so that the smallest value needs no special case.
    std::int64_t v = n < 0 ? n : -n;
    do {
        digits[count++] = static_cast<char>('0' - v % 10);
        v /= 10;
    } while (v != 0);
    std::size_t length = 0;
    if (n < 0) out[length++] = '-';
    while (count > 0) out[length++] = digits[--count];
    out[length] = '\0';
    return length;
}

namespace {

// Collects bytes up to one past the room of the destination, so that the final cut can see
// whether a character straddles the limit.
struct Collector {
    char* buffer;
    std::size_t room;
    std::size_t used = 0;
    void put(const char* bytes, std::size_t n) {
        const std::size_t take = used + n > room ? room - used : n;
        std::memcpy(buffer + used, bytes, take);
        used += take;
    }
    bool full() const { return used == room; }
};

}  // namespace

std::size_t format_bounded(char* dest, std::size_t capacity, const char* format,
                           std::initializer_list<FormatArg> args) {
    if (capacity == 0) return 0;
    // The destination may be one of the inserted texts, so everything is read before it is
    // written: the result is collected apart and copied at the end.
    char scratch[10240 + 1];
    const std::size_t room = capacity < sizeof scratch ? capacity : sizeof scratch - 1;
    Collector out{scratch, room};
    const FormatArg* arg = args.begin();
    for (const char* p = format; *p != '\0' && !out.full(); ++p) {
        if (*p != '%') {
            const char* run = p;
            while (p[1] != '\0' && p[1] != '%') ++p;
            out.put(run, static_cast<std::size_t>(p - run + 1));
            continue;
        }
        const char conversion = p[1];
        if (conversion == 's' || conversion == 'd') {
            ++p;
            if (arg == args.end()) continue;
            if (conversion == 's' && arg->is_text && arg->text != nullptr) {
                out.put(arg->text, std::strlen(arg->text));
            } else if (conversion == 'd' && !arg->is_text) {
                char number[21];
                out.put(number, decimal_text(arg->number, number));
            }
            ++arg;
        } else if (conversion == '%') {
            ++p;
            out.put("%", 1);
        } else {
            out.put("%", 1);
        }
    }
    const std::size_t length = sjis_fit(scratch, out.used, capacity - 1);
    std::memcpy(dest, scratch, length);
    dest[length] = '\0';
    return length;
}

std::int32_t decimal_value(const char* p, const char* end) {
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::int64_t{INT32_MAX} + 1;
    for (;;) {
        int digit;
        if (p < end && *p >= '0' && *p <= '9') {
            digit = *p - '0';
            ++p;
        } else if (end - p >= 2 && static_cast<unsigned char>(p[0]) == 0x82 &&
                   static_cast<unsigned char>(p[1]) >= 0x4F && static_cast<unsigned char>(p[1]) <= 0x58) {
            digit = static_cast<unsigned char>(p[1]) - 0x4F;  // "０" to "９", as an input method types them
            p += 2;
        } else {
            break;
        }
        if (value < limit) value = value * 10 + digit;
    }
    if (value > limit) value = limit;
    if (negative) return static_cast<std::int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}
