// Files as other editors save them: the program's code page 932 bytes re-saved in UTF-8 or UTF-16
// with iconv, and the check that such a text log comes back to the program byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "logs/text_encoding.h"

// cp932 converted with iconv into encoding, with its byte-order mark in front when mark. False
// when iconv cannot convert every byte.
bool encoded_with_iconv(std::string_view cp932, TextEncoding encoding, bool mark, std::string& out);

// A text log written by the program, re-saved in UTF-8 (with and without a mark) and in UTF-16LE
// and UTF-16BE (with a mark), must each be recognised and brought back by the program to the very
// bytes written, without a replaced character. A log without a Unicode form, or with characters
// that code page 932 holds twice and gives back in their other form, is not checked. Returns a
// description of the first fault, or an empty text.
std::string encoded_log_fault(std::string_view written);
