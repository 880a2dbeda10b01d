// Every program text is kept as code page 932 byte literals with its text in a comment. This
// test converts each comment with iconv and compares it with the literal's bytes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string to_cp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 2 + 8, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t src_left = in.size();
    size_t dst_left = out.size();
    const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1)) << "cannot convert: " << utf8;
    out.resize(out.size() - dst_left);
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The bytes of one or more adjacent C++ string literals, as the compiler reads them.
std::string literal_bytes(const std::string& source) {
    std::string bytes;
    bool inside = false;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (!inside) {
            if (c == '"') inside = true;
            continue;
        }
        if (c == '"') {
            inside = false;
        } else if (c == '\\') {
            const char e = source[++i];
            if (e == 'x') {
                int value = 0;
                while (i + 1 < source.size() && std::isxdigit(static_cast<unsigned char>(source[i + 1])))
                    value = value * 16 + hex_value(source[++i]);
                bytes += static_cast<char>(value);
            } else if (e == 'n') {
                bytes += '\n';
            } else {
                bytes += e;
            }
        } else {
            bytes += c;
        }
    }
    return bytes;
}

std::string comment_text(std::string comment) {
    // Trailing blanks are not part of the text; a backslash-n stands for a line feed.
    while (!comment.empty() && (comment.back() == ' ' || comment.back() == '\r')) comment.pop_back();
    std::string text;
    for (size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] == '\\' && i + 1 < comment.size() && comment[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += comment[i];
        }
    }
    return text;
}

struct TextLine {
    std::string name, literal, comment;
};

// Recognises `constexpr char NAME[] = "...";  // TEXT`.
bool parse_text_line(const std::string& line, TextLine& out) {
    const std::string head = "constexpr char ";
    const std::size_t start = line.find(head);
    if (start == std::string::npos) return false;
    const std::size_t bracket = line.find("[] = \"", start);
    const std::size_t end = line.rfind("\";");
    if (bracket == std::string::npos || end == std::string::npos || end < bracket) return false;
    const std::size_t slashes = line.find("// ", end);
    if (slashes == std::string::npos) return false;
    out.name = line.substr(start + head.size(), bracket - start - head.size());
    out.literal = line.substr(bracket + 5, end + 1 - (bracket + 5));
    out.comment = line.substr(slashes + 3);
    return true;
}

TEST(ProgramTexts, EveryByteLiteralMatchesItsComment) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(BATTLENOTE_SOURCE_DIR) + "/src")) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            TextLine m;
            if (!parse_text_line(line, m)) continue;
            const std::string expected = to_cp932(comment_text(m.comment));
            EXPECT_EQ(literal_bytes(m.literal), expected)
                << entry.path().string() << ":" << number << " " << m.name << " // " << m.comment;
            ++checked;
        }
    }
    // The window title alone proves the scan found the text headers.
    EXPECT_GT(checked, 40);
}

}  // namespace
