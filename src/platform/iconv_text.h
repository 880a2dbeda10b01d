// Converting whole texts between character sets with iconv, for the programs that run on a POSIX
// system: bringing a UTF-8 or UTF-16 file to code page 932, and publishing in UTF-8.
#pragma once

#include <string>
#include <string_view>

// Converts in from the character set from into to (iconv's names, such as "UTF-8", "UTF-16LE",
// "CP932"), into out. Each character that to cannot hold, and each byte sequence that is no
// character of from, becomes replacement. Returns how many replacements were made, or -1 when
// iconv knows one of the two character sets not (out is then empty).
long iconv_convert(const char* from, const char* to, std::string_view in, std::string& out,
                   std::string_view replacement);
