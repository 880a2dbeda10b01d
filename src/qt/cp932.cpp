// Code page 932 conversions for the Qt backend, through iconv.
#include "qt/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace {

// The two converters are opened once and kept: every text that crosses the seam passes here.
iconv_t decoder() {
    static const iconv_t cd = iconv_open("UTF-8", "CP932");
    return cd;
}

iconv_t encoder() {
    static const iconv_t cd = iconv_open("CP932", "UTF-8");
    return cd;
}

// Converts with iconv; on a sequence the target cannot hold, skip(in, left) says how many
// input bytes to drop and replacement what to write in its place.
std::string convert(iconv_t cd, const char* in, size_t left, size_t (*skip)(const char*, size_t),
                    const char* replacement) {
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char* src = const_cast<char*>(in);
    char buffer[4096];
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a cut sequence at the end): drop it and go on.
        const size_t n = skip(src, left);
        src += n;
        left -= n;
        out += replacement;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the next text starts in the initial state
    return out;
}

size_t one_byte(const char*, size_t) { return 1; }

// The length of the UTF-8 sequence that starts at text.
size_t utf8_sequence(const char* text, size_t left) {
    const unsigned char b = static_cast<unsigned char>(text[0]);
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return n < left ? n : left;
}

int cp932_width(QChar c) {
    const std::string bytes = to_cp932(QString(c));
    return static_cast<int>(bytes.size());
}

}  // namespace

QString from_cp932(const char* bytes, int length) {
    if (length <= 0) return QString();
    const std::string utf8 = convert(decoder(), bytes, static_cast<size_t>(length), one_byte,
                                     "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString from_cp932(const char* text) {
    int length = 0;
    while (text[length] != '\0') ++length;
    return from_cp932(text, length);
}

std::string to_cp932(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return convert(encoder(), utf8.constData(), static_cast<size_t>(utf8.size()), utf8_sequence,
                   "");
}

QString cp932_only(const QString& text) {
    const std::string bytes = to_cp932(text);
    return from_cp932(bytes.data(), static_cast<int>(bytes.size()));
}

int cp932_position(const QString& text, int bytes, bool crlf_lines) {
    int counted = 0;
    int position = 0;
    while (position < text.size() && counted < bytes) {
        const QChar c = text[position];
        if (crlf_lines && (c == QChar::ParagraphSeparator || c == QLatin1Char('\n'))) {
            counted += 2;
        } else if (c.unicode() < 0x80) {
            counted += 1;
        } else {
            counted += cp932_width(c);
        }
        ++position;
    }
    return position;
}
