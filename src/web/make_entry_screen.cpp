// Writes the entry screen into the page, so that the browser shows it from the HTML alone,
// before any script runs: the program itself builds the screen on a backend that records it,
// and every control, its caption, place, Tab stop and name, the panel's painted texts and the
// window's description go into the page as the page's script would make them.
//
//   make_entry_screen TEMPLATE.html PAGE.html
//
// TEMPLATE.html holds the marks the screen replaces: <!--@status--> (the panel's lines, one
// <div> each), <!--@panel--> (the painted texts, where they are painted), <!--@controls-->, and
// <!--@title--> twice (the page's title and the window's name, the title the program gives at
// start).
// The program starts as on a page with no player.txt and no recovery copy; the page's script
// adopts these elements when the program starts in the browser.
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program/copy_store.h"
#include "program/program.h"
#include "program/ui_texts.h"

namespace {

// The page's own sizes (battlenote-page.js): a drop-down list is one line high closed.
constexpr int kClosedListHeight = 24;

struct Recorded {
    ControlRequest request;
    std::string text;  // code page 932
    std::string name;  // code page 932
    std::vector<std::string> items;
    int choice = -1;
    bool live = true;
};

struct PaintedText {
    int x, y;
    std::string text;
};

ControlHandle handle_of(std::size_t index) { return reinterpret_cast<ControlHandle>(index + 1); }

class RecordingToolkit final : public Toolkit {
public:
    std::vector<Recorded> controls;
    std::string description;
    int dialogs = 0;

    Recorded* find(ControlHandle handle) {
        const auto index = reinterpret_cast<std::uintptr_t>(handle);
        return index >= 1 && index <= controls.size() ? &controls[index - 1] : nullptr;
    }

    ControlHandle create_control(const ControlRequest& request) override {
        Recorded r{request, request.caption ? request.caption : "", "", {}, -1, true};
        r.request.caption = nullptr;
        controls.push_back(r);
        return handle_of(controls.size() - 1);
    }
    void destroy_control(ControlHandle control) override {
        if (Recorded* r = find(control)) r->live = false;
    }
    void set_text(ControlHandle control, const char* text) override {
        if (Recorded* r = find(control)) r->text = text;
    }
    void get_text(ControlHandle control, char* out, int capacity) override {
        if (capacity <= 0) return;
        const Recorded* r = find(control);
        const std::string text = r ? r->text.substr(0, static_cast<std::size_t>(capacity - 1)) : "";
        std::memcpy(out, text.c_str(), text.size() + 1);
    }
    void set_focus(ControlHandle) override {}
    void select_range(ControlHandle, int, int) override {}
    void add_item(ControlHandle combobox, const char* text) override {
        if (Recorded* r = find(combobox)) r->items.push_back(text);
    }
    void choose_item(ControlHandle combobox, int index) override {
        if (Recorded* r = find(combobox))
            r->choice = index >= 0 && index < static_cast<int>(r->items.size()) ? index : -1;
    }
    int read_choice(ControlHandle combobox) override {
        const Recorded* r = find(combobox);
        return r ? r->choice : -1;
    }
    void repaint() override {}
    // Nothing the first screen of a fresh page shows may ask or tell anything.
    void show_message(const char*, const char*) override { ++dialogs; }
    bool file_dialog(const FileDialogRequest&, char*, int, char*, int) override {
        ++dialogs;
        return false;
    }
    bool read_file(const char*, std::string&) override { return false; }
    WriteFailure write_file(const char*, const std::string&) override { return WriteFailure::other; }
    void set_accessible_name(ControlHandle control, const char* name) override {
        if (Recorded* r = find(control)) r->name = name;
    }
    void set_window_title(const char*, const char*, const char*) override {}
    void set_window_description(const char* text) override { description = text; }
    bool to_code_page_932(TextEncoding, std::string_view text, std::string& out) override {
        out.assign(text);
        return false;
    }
    void start_copy_timer() override {}
    bool ask_yes_no(const char*, const char*) override {
        ++dialogs;
        return false;
    }
};

// A store that keeps copies but holds none: a first visit's.
class EmptyCopyStore final : public CopyStore {
public:
    bool list_ended(std::vector<std::string>& names) override {
        names.clear();
        return true;
    }
    bool read(const std::string&, std::size_t, std::string&) override { return false; }
    bool adopt(const std::string&) override { return false; }
    bool discard(const std::string&) override { return false; }
    void discard_own() override {}
    bool write(const std::string&) override { return true; }
    void remove() override {}
    bool read_record(const char*, std::size_t, std::string&) override { return false; }
    bool write_record(const char*, const std::string&) override { return false; }
};

class RecordingPainter final : public Painter {
public:
    std::vector<PaintedText> texts;
    void rectangle(int, int, int, int) override {}
    void text(int x, int y, const char* text, int length) override {
        texts.push_back({x, y, std::string(text, static_cast<std::size_t>(length))});
    }
};

iconv_t to_utf8 = reinterpret_cast<iconv_t>(-1);

// A code page 932 text as UTF-8; false when iconv refuses any of it.
bool utf8(const std::string& text, std::string& out) {
    iconv(to_utf8, nullptr, nullptr, nullptr, nullptr);
    std::string source = text;
    std::string buffer(text.size() * 3 + 4, '\0');
    char* src = source.data();
    char* dst = buffer.data();
    std::size_t left = source.size();
    std::size_t room = buffer.size();
    if (iconv(to_utf8, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) return false;
    out.assign(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
    return true;
}

bool failed = false;

// A code page 932 text for the page, with what HTML holds special escaped.
std::string html(const std::string& text) {
    std::string decoded;
    if (!utf8(text, decoded)) {
        std::fprintf(stderr, "make_entry_screen: a text is no code page 932\n");
        failed = true;
    }
    std::string out;
    for (const char c : decoded) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string without_cr(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// One control as the page's script makes it (create_control of battlenote-page.js).
std::string element(const Recorded& r) {
    const ControlRequest& s = r.request;
    const bool lines = s.kind == ControlKind::multi_line_edit;
    const bool edit = lines || s.kind == ControlKind::single_line_edit;
    const bool button = s.kind == ControlKind::push_button;
    const bool list = s.kind == ControlKind::drop_down_list;
    const int height = list ? std::min(s.height, kClosedListHeight) : s.height;
    std::ostringstream attributes;
    attributes << " data-id=\"" << s.id << "\" tabindex=\"" << ((s.flags & kControlTabStop) ? 0 : -1)
               << "\" style=\"left: " << s.x << "px; top: " << s.y << "px; width: " << s.width
               << "px; height: " << height << "px;\"";
    if (!(s.flags & kControlVisible)) attributes << " hidden";
    if (!r.name.empty()) attributes << " aria-label=\"" << html(r.name) << "\"";
    std::ostringstream e;
    if (lines) {
        e << "<textarea spellcheck=\"false\"" << attributes.str() << ">\n" << html(without_cr(r.text))
          << "</textarea>";
    } else if (edit) {
        e << "<input type=\"text\" autocomplete=\"off\" spellcheck=\"false\""
          << ((s.flags & kControlDigits) ? " inputmode=\"numeric\"" : "") << " value=\"" << html(r.text)
          << "\"" << attributes.str() << ">";
    } else if (button) {
        e << "<button type=\"button\"" << attributes.str() << ">" << html(r.text) << "</button>";
    } else if (list) {
        e << "<select" << attributes.str() << ">";
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            // Spaces drawn as no-break spaces, the value the text itself, as the page adds items.
            std::string shown = html(r.items[i]);
            std::string drawn;
            for (const char c : shown) drawn += c == ' ' ? std::string("&nbsp;") : std::string(1, c);
            e << "<option value=\"" << shown << "\""
              << (static_cast<int>(i) == r.choice ? " selected" : "") << ">" << drawn << "</option>";
        }
        e << "</select>";
    } else {
        std::fprintf(stderr, "make_entry_screen: control %d is of no kind the page makes\n", s.id);
        failed = true;
    }
    return e.str();
}

bool replace(std::string& page, const std::string& mark, const std::string& with) {
    const std::size_t at = page.find(mark);
    if (at == std::string::npos) {
        std::fprintf(stderr, "make_entry_screen: the template has no %s\n", mark.c_str());
        return false;
    }
    page.replace(at, mark.size(), with);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_entry_screen TEMPLATE.html PAGE.html\n");
        return 2;
    }
    to_utf8 = iconv_open("UTF-8", "CP932");
    if (to_utf8 == reinterpret_cast<iconv_t>(-1)) {
        std::perror("make_entry_screen: iconv_open");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        std::perror(argv[1]);
        return 1;
    }

    static Program program;
    RecordingToolkit toolkit;
    EmptyCopyStore copies;
    RecordingPainter painter;
    program_init(program, toolkit, copies);
    program_create(program);
    program_paint(program, painter);
    if (toolkit.dialogs != 0) {
        std::fprintf(stderr, "make_entry_screen: the start asked or told something\n");
        return 1;
    }

    std::string status;
    std::size_t start = 0;
    while (start <= toolkit.description.size()) {
        std::size_t end = toolkit.description.find('\n', start);
        if (end == std::string::npos) end = toolkit.description.size();
        status += "<div>" + html(toolkit.description.substr(start, end - start)) + "</div>";
        start = end + 1;
    }
    std::string panel;
    for (const PaintedText& t : painter.texts) {
        panel += "<span style=\"left: " + std::to_string(t.x) + "px; top: " + std::to_string(t.y) + "px;\">" +
                 html(t.text) + "</span>";
    }
    std::string controls;
    for (const Recorded& r : toolkit.controls) {
        if (r.live) controls += "\n" + element(r);
    }
    const std::string title = html(text_window_title);
    if (!replace(page, "<!--@status-->", status) || !replace(page, "<!--@panel-->", panel) ||
        !replace(page, "<!--@controls-->", controls) || !replace(page, "<!--@title-->", title) ||
        !replace(page, "<!--@title-->", title) || failed)
        return 1;

    std::ofstream out(argv[2], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
