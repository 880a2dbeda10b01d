// The line-break conversions of comments on their way into a log: the text and wiki logs drop
// the CR bytes of the edits' CR LF, the wiki and HTML logs turn each CR LF into their own break.
#pragma once

#include <string>
#include <string_view>

// Appends source to destination without any CR byte (13); every other byte is kept.
void strip_cr(std::string_view source, std::string& destination);

// Appends source to destination with every CR and the byte after it (the LF of a CR LF) replaced
// by "&br()"; a CR that is the last byte is dropped.
void cr_to_wiki_break(std::string_view source, std::string& destination);

// The same with "<br>" as the break.
void cr_to_html_break(std::string_view source, std::string& destination);
