// Writes the converter's manual page from its template: the line that marks the options is
// replaced with them, made from the table the converter reads its arguments by, so that the page
// lists every option as the program takes it.
//   make_convert_manual TEMPLATE PAGE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "convert/convert_options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_convert_manual TEMPLATE PAGE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string mark = ".\\\" The options, made from the converter's own table\n";
    const std::size_t at = page.find(mark);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "make_convert_manual: %s has no line marking the options\n", argv[1]);
        return 1;
    }
    page.replace(at, mark.size(), convert_manual_options());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_convert_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
