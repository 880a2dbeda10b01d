// The line-break conversions of comments.
#include "logs/line_breaks.h"

#include "logs/log_output.h"
#include "logs/log_texts.h"

namespace {

// Appends to destination without clearing it: each piece reported is copied as it is, and each
// break becomes break_length bytes of line_break, in the order they are reported.
void replace_breaks(std::string_view source, std::string& destination, const char* line_break,
                    std::size_t break_length) {
    // Which bytes count as a break is decided by for_each_piece_between_breaks, not here.
    for_each_piece_between_breaks(
        source.data(), source.size(),
        [&](const char* text, std::size_t length) { destination.append(text, length); },
        [&] { destination.append(line_break, break_length); });
}

}  // namespace

void strip_cr(std::string_view source, std::string& destination) {
    for_each_piece_without_cr(source.data(), source.size(),
                              [&](const char* text, std::size_t length) {
                                  destination.append(text, length);
                              });
}

void cr_to_wiki_break(std::string_view source, std::string& destination) {
    // sizeof less one leaves out the array's terminating zero.
    replace_breaks(source, destination, wiki_line_break, sizeof wiki_line_break - 1);
}

void cr_to_html_break(std::string_view source, std::string& destination) {
    replace_breaks(source, destination, html_line_break, sizeof html_line_break - 1);
}
