// The comments on their way into a log, appended to its bytes (every LF stored as CR LF): the
// text log drops the CR bytes of the edits' CR LF, the wiki and HTML logs turn each CR LF into
// their own break. Each is defined beside the writer whose break it writes.
#pragma once

#include <cstddef>
#include <string>

// The text without any CR byte (13); every other byte is kept. Line breaks stay line breaks.
void strip_cr(std::string& out, const char* text, std::size_t length);

// The text with every CR and the byte after it (the LF of a CR LF) written as "&br()"; a CR that
// is the last byte is dropped. Being a table cell, every "|" character is written "&#124;".
void cr_to_wiki_break(std::string& out, const char* text, std::size_t length);

// The same with "<br>" as the break, and everything between the breaks escaped for HTML.
void cr_to_html_break(std::string& out, const char* text, std::size_t length);
