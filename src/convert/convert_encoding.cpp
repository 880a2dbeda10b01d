// The converter's input and output encodings, through iconv.
#include "convert/convert_encoding.h"

#include <string>
#include <string_view>

#include "logs/text_encoding.h"
#include "platform/iconv_text.h"

long text_log_to_code_page_932(std::string& bytes, std::string& scratch) {
    const DetectedEncoding found = detect_text_encoding(bytes, TextFileKind::text_log);
    if (found.encoding == TextEncoding::code_page_932) return 0;
    std::string_view text = std::string_view(bytes).substr(found.mark_bytes);
    // Each bad sequence becomes one "？", as in the program on every system.
    std::string mended;
    if (found.encoding == TextEncoding::utf8) {
        mend_utf8(text, mended);
        text = mended;
    }
    const long replaced = iconv_convert(encoding_name(found.encoding), "CP932", text, scratch,
                                        converted_replacement);
    if (replaced >= 0) bytes.swap(scratch);
    return replaced;
}

bool to_output_encoding(OutputEncoding encoding, bool html, std::string& bytes, std::string& scratch) {
    if (encoding == OutputEncoding::cp932) return true;
    if (html) {
        // Only the head: a text of the match that spells the same words stays as it is.
        constexpr std::string_view declared = "charset=Shift_JIS";
        const std::size_t head_end = bytes.find("</head>");
        const std::size_t at = bytes.find(declared);
        if (at != std::string::npos && at < head_end) bytes.replace(at, declared.size(), "charset=UTF-8");
    }
    if (iconv_convert("CP932", "UTF-8", bytes, scratch, "\xEF\xBF\xBD") < 0) return false;
    bytes.swap(scratch);
    return true;
}
