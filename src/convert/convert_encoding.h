// The converter's encodings: text logs in UTF-8 or UTF-16 brought to code page 932 before they are
// read, and outputs published in UTF-8 when asked.
#pragma once

#include <string>

enum class OutputEncoding { cp932, utf8 };

// Replaces bytes by their code page 932 form when detect_text_encoding finds a text log in UTF-8
// or UTF-16, converted with iconv; code page 932 stays as it is. Returns how many characters
// became "？" for want of a code page 932 form, or -1 when iconv cannot convert from the file's
// encoding (bytes are then left as they were). scratch is reused between calls.
long text_log_to_code_page_932(std::string& bytes, std::string& scratch);

// Turns bytes written in code page 932 into encoding: in UTF-8 exactly what iconv makes of them,
// but for an HTML page (html) whose head's declaration of Shift_JIS then says UTF-8. A byte
// sequence code page 932 does not decode becomes U+FFFD. False when iconv cannot convert.
bool to_output_encoding(OutputEncoding encoding, bool html, std::string& bytes, std::string& scratch);
