// Text logs re-saved in UTF-8 and UTF-16, and the program's way back from them.
#include "headless/encoded_logs.h"

#include <iconv.h>

#include <cerrno>

#include "headless/headless.h"
#include "headless/invariants.h"
#include "program/text_file_encoding.h"

namespace {

// A straight conversion that gives up at the first byte it cannot convert.
bool convert(std::string_view in, const char* to, const char* from, std::string& out) {
    // out is emptied first, so on false it holds just the bytes converted before iconv stopped,
    // and on true the whole converted text.
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    bool ok = true;
    // Each pass drains at most 4096 output bytes into out. A result of -1 with E2BIG only means
    // the buffer filled, so the loop goes on; any other error ends it with false.
    while (left > 0 && ok) {
        char buffer[4096];
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        ok = rc != static_cast<std::size_t>(-1) || errno == E2BIG;
    }
    iconv_close(cd);
    return ok;
}

// The byte-order mark written before a file of that encoding. Code page 932 has none, so it falls
// through to the empty text.
const char* mark_of(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf8:
        return "\xEF\xBB\xBF";
    case TextEncoding::utf16le:
        return "\xFF\xFE";
    case TextEncoding::utf16be:
        return "\xFE\xFF";
    case TextEncoding::code_page_932:
        break;
    }
    return "";
}

}  // namespace

// The conversion goes into a local text first, so out is left untouched when iconv fails.
bool encoded_with_iconv(std::string_view cp932, TextEncoding encoding, bool mark, std::string& out) {
    std::string text;
    if (!convert(cp932, encoding_name(encoding), "CP932", text)) return false;
    out = mark ? mark_of(encoding) : "";
    out += text;
    return true;
}

std::string encoded_log_fault(std::string_view written) {
    // One toolkit serves every call; it is static, so it is built once and lives on between calls.
    static HeadlessToolkit toolkit;
    std::string utf8_form;
    std::string back;
    // A log that iconv cannot take to UTF-8 and back to the very same bytes gives the empty
    // result. A later fault then comes from the program's own reading, not from how code page 932
    // maps to Unicode.
    if (!encoded_with_iconv(written, TextEncoding::utf8, false, utf8_form)) return {};
    if (!convert(utf8_form, "CP932", "UTF-8", back) || back != written) return {};
    const struct {
        TextEncoding encoding;
        bool mark;
        const char* name;
    } forms[] = {
        {TextEncoding::utf8, false, "UTF-8"},
        {TextEncoding::utf8, true, "UTF-8 with a mark"},
        {TextEncoding::utf16le, true, "UTF-16LE"},
        {TextEncoding::utf16be, true, "UTF-16BE"},
    };
    // One buffer is reused for each form in turn. The forms are tried in the listed order, and the
    // first failing one is reported.
    std::string file;
    for (const auto& form : forms) {
        if (!encoded_with_iconv(written, form.encoding, form.mark, file)) return std::string(form.name) + ": iconv failed";
        const DetectedEncoding found = detect_text_encoding(file, TextFileKind::text_log);
        if (found.encoding != form.encoding) return std::string(form.name) + ": not recognised";
        // A true result is reported as a replaced character. file is compared to the written bytes
        // just after, so the conversion's result is read from file itself.
        if (text_file_to_code_page_932(toolkit, file, TextFileKind::text_log))
            return std::string(form.name) + ": a character was replaced";
        if (file != written) return std::string(form.name) + ": brought back to other bytes: " + first_difference(written, file);
    }
    return {};
}
