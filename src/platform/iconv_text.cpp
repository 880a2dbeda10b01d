// Whole-text conversions through iconv. Most texts convert in one pass; a text that holds
// something iconv stops at is converted again through UTF-32, where a byte sequence that is no
// character of the source (stopped at while decoding) is told apart from a character the target
// lacks (found while encoding), so that each is dropped whole and replaced once. Either way the
// time is linear in the text, however many such characters it holds.
#include "platform/iconv_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// An open converter, closed at the end of its scope.
struct Converter {
    iconv_t cd;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (open()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool open() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

// How many bytes iconv is handed at a time. glibc's iconv, stopping at a character the target
// lacks, spends time in proportion to the input it was handed, so handing it the whole rest of a
// text at each stop makes a text full of such characters take quadratic time; a small window
// keeps each stop cheap and costs nothing measurable where there is no stop.
constexpr std::size_t kWindow = 64;

// Converts [src, src + left) onto the end of out, a window at a time, until the end (or, with
// one_window, the end of the first window) or until iconv stops at a sequence it cannot convert:
// then returns false with errno set and src, left at that sequence. A sequence cut by the end of
// a window is handed again whole with the next one.
bool run(iconv_t cd, const char*& src, std::size_t& left, std::string& out, bool one_window = false) {
    char buffer[4 * kWindow];
    while (left > 0) {
        const std::size_t before = left;
        std::size_t window = left < kWindow ? left : kWindow;
        const std::size_t handed = window;
        char* in = const_cast<char*>(src);
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &window, &dst, &room);
        const int error = errno;
        const std::size_t used = handed - window;
        src += used;
        left -= used;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc == static_cast<std::size_t>(-1) && error != E2BIG) {
            const bool cut_by_window = error == EINVAL && handed < before && used > 0;
            if (!cut_by_window) {
                errno = error;
                return false;
            }
        }
        if (one_window) break;
    }
    return true;
}

bool is_cp932_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_cp932_trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// How many bytes of a sequence that is no character of from to drop: a UTF-16 unit; a code page
// 932 character of two bytes; in UTF-8, the byte and the continuation bytes after it.
std::size_t invalid_length(const char* from, const char* at, std::size_t left) {
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    if (std::strncmp(from, "UTF-16", 6) == 0) return left < 2 ? left : 2;
    if (std::strcmp(from, "CP932") == 0) return left >= 2 && is_cp932_lead(p[0]) && is_cp932_trail(p[1]) ? 2 : 1;
    std::size_t n = 1;
    while (n < left && n < 4 && (p[n] & 0xC0) == 0x80) ++n;
    return n;
}

// The target forms of the characters of one text, each asked of iconv once: a text full of
// characters the target lacks would stop iconv at every one of them, and a stop costs far more
// than a look-up. A form of the Basic Multilingual Plane is held as its length in the top byte
// (0: not asked yet; kLacks: the target lacks it) and its one to three bytes below.
struct TargetForms {
    iconv_t cd;
    std::vector<std::uint32_t> of_bmp = std::vector<std::uint32_t>(0x10000, 0);
};

constexpr std::uint32_t kLacks = 0xFF;

// Converts the one UTF-32LE character at unit into bytes (room for 16); returns how many bytes it
// took, or -1 when the target lacks it.
int encode_one(iconv_t cd, const char* unit, char* bytes) {
    char* in = const_cast<char*>(unit);
    std::size_t left = 4;
    char* dst = bytes;
    std::size_t room = 16;
    if (iconv(cd, &in, &left, &dst, &room) == static_cast<std::size_t>(-1)) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return -1;
    }
    return static_cast<int>(dst - bytes);
}

// Encodes UTF-32LE text onto the end of out; each character to lacks becomes replacement.
long encode(TargetForms& forms, const std::string& wide, std::string& out, std::string_view replacement) {
    long replaced = 0;
    char bytes[16];
    for (std::size_t at = 0; at + 4 <= wide.size(); at += 4) {
        const char* unit = wide.data() + at;
        const auto* u = reinterpret_cast<const unsigned char*>(unit);
        const std::uint32_t code = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
        int length;
        if (code < 0x10000) {
            std::uint32_t& known = forms.of_bmp[code];
            if (known == 0) {
                length = encode_one(forms.cd, unit, bytes);
                if (length < 0) {
                    known = kLacks << 24;
                } else if (length >= 1 && length <= 3) {
                    known = static_cast<std::uint32_t>(length) << 24;
                    for (int i = 0; i < length; ++i) {
                        known |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (16 - 8 * i);
                    }
                }
            }
            if (known != 0) {
                length = (known >> 24) == kLacks ? -1 : static_cast<int>(known >> 24);
                for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>((known >> (16 - 8 * i)) & 0xFF);
            }
        } else {
            length = encode_one(forms.cd, unit, bytes);
        }
        if (length < 0) {
            out.append(replacement);
            ++replaced;
        } else {
            out.append(bytes, static_cast<std::size_t>(length));
        }
    }
    return replaced;
}

}  // namespace

long iconv_convert(const char* from, const char* to, std::string_view in, std::string& out,
                   std::string_view replacement) {
    out.clear();
    {
        Converter direct(to, from);
        if (!direct.open()) return -1;
        const char* src = in.data();
        std::size_t left = in.size();
        if (run(direct.cd, src, left, out)) return 0;
    }
    out.clear();
    Converter decoder("UTF-32LE", from);
    Converter encoder(to, "UTF-32LE");
    if (!decoder.open() || !encoder.open()) return -1;
    TargetForms forms{encoder.cd};
    long replaced = 0;
    std::string wide;
    const char* src = in.data();
    std::size_t left = in.size();
    // A window at a time: decoded to UTF-32, then encoded, so that the UTF-32 form of a large
    // text is never held whole.
    while (left > 0) {
        wide.clear();
        const bool decoded = run(decoder.cd, src, left, wide, true);
        const int error = errno;
        replaced += encode(forms, wide, out, replacement);
        if (decoded) continue;
        // EILSEQ, or EINVAL for a sequence cut off by the end of the text.
        const std::size_t n = error == EINVAL ? left : invalid_length(from, src, left);
        src += n;
        left -= n;
        out.append(replacement);
        ++replaced;
        iconv(decoder.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return replaced;
}
