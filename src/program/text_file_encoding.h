// Text files brought to the program from elsewhere (a text log, "player.txt") in UTF-8 or UTF-16:
// brought to code page 932, the program's one encoding, before anything reads them.
#pragma once

#include <string>

#include "logs/text_encoding.h"
#include "program/toolkit.h"

// The notice after a file in which some character had no code page 932 form.
inline constexpr char text_characters_replaced[] = "\x88\xea\x95\x94\x82\xcc\x95\xb6\x8e\x9a\x82\xcd\x95\xcf\x8a\xb7\x82\xc5\x82\xab\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x81u\x81H\x81v\x82\xc9\x92u\x82\xab\x8a\xb7\x82\xa6\x82\xdc\x82\xb5\x82\xbd";  // 一部の文字は変換できないため「？」に置き換えました

// Replaces bytes by their code page 932 form when detect_text_encoding finds them in UTF-8 or
// UTF-16, converted by the toolkit; code page 932 stays as it is. Returns whether a character
// code page 932 cannot hold became "？".
bool text_file_to_code_page_932(Toolkit& toolkit, std::string& bytes, TextFileKind kind);

// A loaded file as the program reads it: brought to code page 932 as above, then with the bytes
// no window can show made "・", so that every window shows what is stored. Returns whether a
// character became "？".
bool prepare_loaded_text(Toolkit& toolkit, std::string& bytes, TextFileKind kind);
