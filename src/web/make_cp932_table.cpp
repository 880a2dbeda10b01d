// Builds the page's code page 932 encoding table from iconv's CP932 converter, the one the Qt
// backend converts with, so that the page stores the same bytes for the same text.
//
//   make_cp932_table TABLE.js [ROUND-TRIPS.json]
//
// TABLE.js defines battlenoteCp932Runs: every character iconv encodes, as runs of characters
// whose code page 932 codes follow one another, three numbers a run: the distance of its first
// character from the end of the run before it, the code of that character (one byte below
// 0x100, else lead byte * 256 + trail byte) and the run's length. The numbers are one text,
// separated by commas: a browser reads a text far faster than an array of 20,000 numbers, and
// the page splits it only when it first encodes, after its first frame.
// ROUND-TRIPS.json lists, for every code iconv decodes, [code, the code its character encodes
// back to]: what a text shown and read back again becomes, for the page's tests.
#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8_of(unsigned u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

// Converts one whole text; false when iconv refuses any of it.
bool convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string source = in;
    char buffer[16];
    char* src = source.data();
    char* dst = buffer;
    std::size_t left = source.size();
    std::size_t room = sizeof buffer;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) return false;
    out.assign(buffer, static_cast<std::size_t>(dst - buffer));
    return true;
}

unsigned code_of(const std::string& bytes) {
    unsigned code = 0;
    for (const char c : bytes) code = code * 256 + static_cast<unsigned char>(c);
    return code;
}

std::string bytes_of(unsigned code) {
    std::string s;
    if (code > 0xFF) s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
    return s;
}

bool write_table(iconv_t encoder, const char* file) {
    struct Run {
        unsigned first, code, length;
    };
    std::vector<Run> runs;
    for (unsigned u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        std::string bytes;
        if (!convert(encoder, utf8_of(u), bytes) || bytes.empty() || bytes.size() > 2) continue;
        const unsigned code = code_of(bytes);
        if (!runs.empty()) {
            Run& last = runs.back();
            if (last.first + last.length == u && last.code + last.length == code) {
                ++last.length;
                continue;
            }
        }
        runs.push_back({u, code, 1});
    }
    FILE* out = std::fopen(file, "w");
    if (!out) return false;
    std::fprintf(out,
                 "// The characters code page 932 holds and their codes, made from iconv's CP932 "
                 "when the page was built.\n// Runs of [distance from the run before, first code, "
                 "length], as one text; see make_cp932_table.cpp.\nvar battlenoteCp932Runs = \"");
    unsigned end = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::fprintf(out, "%s%u,%u,%u", i ? "," : "", runs[i].first - end, runs[i].code, runs[i].length);
        end = runs[i].first + runs[i].length;
    }
    std::fprintf(out, "\";\n");
    return std::fclose(out) == 0;
}

bool write_round_trips(iconv_t decoder, iconv_t encoder, const char* file) {
    std::vector<unsigned> codes;
    for (unsigned b = 0; b <= 0xFF; ++b) codes.push_back(b);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) codes.push_back(lead * 256 + trail);
    }
    FILE* out = std::fopen(file, "w");
    if (!out) return false;
    std::fprintf(out, "[");
    bool first = true;
    for (const unsigned code : codes) {
        std::string text;
        std::string back;
        if (!convert(decoder, bytes_of(code), text) || text.empty()) continue;
        const unsigned again = convert(encoder, text, back) ? code_of(back) : 0;
        std::fprintf(out, "%s[%u,%u]", first ? "" : ",\n", code, again);
        first = false;
    }
    std::fprintf(out, "]\n");
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_cp932_table TABLE.js [ROUND-TRIPS.json]\n");
        return 2;
    }
    const iconv_t encoder = iconv_open("CP932", "UTF-8");
    const iconv_t decoder = iconv_open("UTF-8", "CP932");
    if (encoder == reinterpret_cast<iconv_t>(-1) || decoder == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "make_cp932_table: iconv has no CP932\n");
        return 1;
    }
    if (!write_table(encoder, argv[1]) || (argc == 3 && !write_round_trips(decoder, encoder, argv[2]))) {
        std::fprintf(stderr, "make_cp932_table: cannot write the table\n");
        return 1;
    }
    return 0;
}
