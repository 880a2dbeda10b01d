// Bringing a text file in UTF-8 or UTF-16 to code page 932 with Windows' own conversions.
#pragma once

#include <string>
#include <string_view>

#include "logs/text_encoding.h"

// Decodes text (UTF-8 through MultiByteToWideChar, UTF-16 unit by unit) and encodes it to code
// page 932 with WideCharToMultiByte, taking no best-fit look-alikes: each character code page 932
// cannot hold, and each byte sequence that is no character, becomes "？". Returns whether any did.
bool cp932_from_encoded(TextEncoding from, std::string_view text, std::string& out);
