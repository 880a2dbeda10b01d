// Conversions between the program's code page 932 texts and Qt's strings, made with iconv at
// the edge of the Qt backend and nowhere else.
#pragma once

#include <QString>

#include <string>

// Decodes code page 932 bytes. A byte that starts no valid character shows as U+FFFD.
QString from_cp932(const char* bytes, int length);
QString from_cp932(const char* text);

// Encodes to code page 932. Characters it cannot hold are left out; callers keep them from
// reaching an edit in the first place (see cp932_only).
std::string to_cp932(const QString& text);

// What text becomes once stored and shown again: characters code page 932 cannot hold are
// dropped, and look-alikes it folds together (a wave dash and a full-width tilde, ...) take the
// form it gives back, so that what an edit shows is exactly what the program stores.
QString cp932_only(const QString& text);

// The character position in text that stands after byte offset bytes of its code page 932
// form (a multi-line edit's text counted with CR LF line ends). Offsets beyond the end give
// the end; an offset inside a two-byte character gives the position after that character.
int cp932_position(const QString& text, int bytes, bool crlf_lines);
