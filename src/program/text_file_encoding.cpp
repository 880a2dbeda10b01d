// Bringing a text file in UTF-8 or UTF-16 to code page 932.
#include "program/text_file_encoding.h"

#include <string_view>

#include "model/showable.h"

bool text_file_to_code_page_932(Toolkit& toolkit, std::string& bytes, TextFileKind kind) {
    const DetectedEncoding found = detect_text_encoding(bytes, kind);
    // Code page 932 input is left untouched and reports no replacement.
    if (found.encoding == TextEncoding::code_page_932) return false;
    std::string converted;
    // The bytes that detection counted as the file's mark are skipped before conversion.
    std::string_view text = std::string_view(bytes).substr(found.mark_bytes);
    std::string mended;
    bool replaced = false;
    if (found.encoding == TextEncoding::utf8) {
        // A UTF-8 text is mended first. Any mended sequence counts as replaced, and text then
        // views mended, which outlives it.
        replaced = mend_utf8(text, mended) > 0;
        text = mended;
    }
    // The toolkit call is on the left of the ||, so conversion runs even when mending has already
    // replaced something.
    replaced = toolkit.to_code_page_932(found.encoding, text, converted) || replaced;
    bytes.swap(converted);
    return replaced;
}

bool prepare_loaded_text(Toolkit& toolkit, std::string& bytes, TextFileKind kind) {
    const bool replaced = text_file_to_code_page_932(toolkit, bytes, kind);
    // The result reports only the conversion's replacements, not what make_showable changed.
    make_showable(bytes);
    return replaced;
}
