// The toolkit seam's operations as calls into the page's script (battlenote-page.js), which
// owns the page elements. Texts go out as code page 932 bytes and come back the same way; a
// text, file or path coming back is written by the script straight into the calling
// operation's own string (web_result_room), so nothing waits anywhere between calls.
#include "web/web_backend.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/read_limit.h"
#include "model/showable.h"
#include "model/sjis.h"

// Makes *result length bytes long and returns where the script writes them. The script calls
// it (as _web_result_room) from inside the call that returns the result; the room may move
// the program's memory, so the script takes HEAPU8 only after it.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_result_room(std::string* result, int length) {
    result->assign(static_cast<std::size_t>(length), '\0');
    return result->data();
}

namespace {

int handle_number(ControlHandle control) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(control));
}

}  // namespace

EM_JS(int, web_create_control, (int kind, const char* caption, int caption_length, int tab_stop,
                                int visible, int digits, int x, int y, int width, int height, int id), {
    return battlenotePage.createControl(kind, HEAPU8.slice(caption, caption + caption_length),
                                        tab_stop !== 0, visible !== 0, digits !== 0, x, y, width, height, id);
});

EM_JS(void, web_destroy_control, (int control), { battlenotePage.destroyControl(control); });

EM_JS(void, web_set_text, (int control, const char* text, int length), {
    battlenotePage.setText(control, HEAPU8.slice(text, text + length));
});

// The control's text into *text.
EM_JS(void, web_get_text, (int control, std::string* text), {
    const bytes = battlenotePage.textBytes(control);
    const room = _web_result_room(text, bytes.length);
    HEAPU8.set(bytes, room);
});

EM_JS(void, web_set_focus, (int control), { battlenotePage.setFocus(control); });

EM_JS(void, web_select_range, (int control, int start, int end), {
    battlenotePage.selectRange(control, start, end);
});

EM_JS(void, web_add_item, (int control, const char* text, int length), {
    battlenotePage.addItem(control, HEAPU8.slice(text, text + length));
});

EM_JS(void, web_choose_item, (int control, int index), { battlenotePage.chooseItem(control, index); });

EM_JS(int, web_read_choice, (int control), { return battlenotePage.readChoice(control); });

EM_JS(void, web_repaint, (), { battlenotePage.repaint(); });

EM_ASYNC_JS(void, web_show_message, (const char* text, int text_length, const char* caption,
                                     int caption_length), {
    await battlenotePage.showMessage(HEAPU8.slice(text, text + text_length),
                                     HEAPU8.slice(caption, caption + caption_length));
});

// The chosen path (UTF-8) into *chosen; false when cancelled.
EM_ASYNC_JS(int, web_file_dialog, (const char* title, int title_length, const char* description,
                                   int description_length, const char* patterns,
                                   int must_exist, const char* initial, std::string* chosen), {
    const path = await battlenotePage.fileDialog({
        title: HEAPU8.slice(title, title + title_length),
        description: HEAPU8.slice(description, description + description_length),
        patterns: UTF8ToString(patterns),
        mustExist: must_exist !== 0,
        initial: UTF8ToString(initial),
    });
    if (path === null) return 0;
    const bytes = new TextEncoder().encode(path);
    const room = _web_result_room(chosen, bytes.length);
    HEAPU8.set(bytes, room);
    return 1;
});

// The file's bytes into *bytes when there are at most limit of them; returns their count, -1
// when there is no such file.
EM_JS(int, web_read_file, (const char* path, int limit, std::string* out), {
    const bytes = battlenotePage.readFile(UTF8ToString(path));
    if (bytes === null) return -1;
    if (bytes.length <= limit) {
        const room = _web_result_room(out, bytes.length);
        HEAPU8.set(bytes, room);
    }
    return bytes.length;
});

EM_JS(int, web_write_file, (const char* path, const char* bytes, int length), {
    return battlenotePage.writeFile(UTF8ToString(path), HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});

// The code page 932 form of a file's text into *out; true when a character became ？.
EM_JS(int, web_to_code_page_932, (const char* encoding, const char* text, int length, std::string* out), {
    const converted = battlenotePage.toCodePage932(UTF8ToString(encoding), HEAPU8.slice(text, text + length));
    const room = _web_result_room(out, converted.bytes.length);
    HEAPU8.set(converted.bytes, room);
    return converted.replaced ? 1 : 0;
});

EM_JS(void, web_set_accessible_name, (int control, const char* name, int length), {
    battlenotePage.setAccessibleName(control, HEAPU8.slice(name, name + length));
});

EM_JS(void, web_set_window_title, (const char* before, int before_length, const char* file_name,
                                   const char* after, int after_length), {
    battlenotePage.setTitle(HEAPU8.slice(before, before + before_length), UTF8ToString(file_name),
                            HEAPU8.slice(after, after + after_length));
});

EM_JS(void, web_set_window_description, (const char* text, int length), {
    battlenotePage.setWindowDescription(HEAPU8.slice(text, text + length));
});

EM_JS(void, web_paint_rectangle, (int left, int top, int right, int bottom), {
    battlenotePage.paintRectangle(left, top, right, bottom);
});

EM_JS(void, web_paint_text, (int x, int y, const char* text, int length), {
    battlenotePage.paintText(x, y, HEAPU8.slice(text, text + length));
});

EM_JS(void, web_start_copy_timer, (), { battlenotePage.startCopyTimer(); });

EM_ASYNC_JS(int, web_ask_yes_no, (const char* text, int text_length, const char* caption, int caption_length), {
    return await battlenotePage.askYesNo(HEAPU8.slice(text, text + text_length),
                                         HEAPU8.slice(caption, caption + caption_length)) ? 1 : 0;
});

namespace {

int text_length(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

ControlHandle WebToolkit::create_control(const ControlRequest& request) {
    // The page knows the kinds by the numbers the program told it at start.
    const char* caption = request.caption ? request.caption : "";
    const int number = web_create_control(static_cast<int>(request.kind), caption, text_length(caption),
                                          (request.flags & kControlTabStop) != 0,
                                          (request.flags & kControlVisible) != 0,
                                          (request.flags & kControlDigits) != 0, request.x, request.y,
                                          request.width, request.height, request.id);
    if (request.kind == ControlKind::multi_line_edit) multi_line_.insert(number);
    return reinterpret_cast<ControlHandle>(static_cast<std::uintptr_t>(number));
}

void WebToolkit::destroy_control(ControlHandle control) {
    if (!control) return;
    multi_line_.erase(handle_number(control));
    web_destroy_control(handle_number(control));
}

void WebToolkit::set_text(ControlHandle control, const char* text) {
    if (control) web_set_text(handle_number(control), text, text_length(text));
}

void WebToolkit::get_text(ControlHandle control, char* out, int capacity) {
    if (capacity <= 0) return;
    if (!control) {
        out[0] = '\0';
        return;
    }
    std::string bytes;
    web_get_text(handle_number(control), &bytes);
    // A paste may bring control characters, which the program does not hold.
    copy_held_text(out, static_cast<std::size_t>(capacity), bytes.data(), bytes.size(),
                   multi_line_.count(handle_number(control)) != 0);
}

void WebToolkit::set_focus(ControlHandle control) {
    if (control) web_set_focus(handle_number(control));
}

void WebToolkit::select_range(ControlHandle control, int start, int end) {
    if (control) web_select_range(handle_number(control), start, end);
}

void WebToolkit::add_item(ControlHandle combobox, const char* text) {
    if (combobox) web_add_item(handle_number(combobox), text, text_length(text));
}

void WebToolkit::choose_item(ControlHandle combobox, int index) {
    if (combobox) web_choose_item(handle_number(combobox), index);
}

int WebToolkit::read_choice(ControlHandle combobox) {
    return combobox ? web_read_choice(handle_number(combobox)) : -1;
}

void WebToolkit::repaint() { web_repaint(); }

void WebToolkit::show_message(const char* text, const char* caption) {
    web_show_message(text, text_length(text), caption, text_length(caption));
}

bool WebToolkit::file_dialog(const FileDialogRequest& request, char* path, int path_capacity,
                             char* title, int title_capacity) {
    std::string chosen;
    if (!web_file_dialog(request.title, text_length(request.title), request.filter_description,
                         text_length(request.filter_description),
                         request.filter_patterns ? request.filter_patterns : "", request.must_exist,
                         path, &chosen))
        return false;
    // A name that does not fit is refused whole: the program keeps what it had.
    const std::size_t slash = chosen.find_last_of('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    if (chosen.empty() || chosen.size() >= static_cast<std::size_t>(path_capacity) ||
        static_cast<int>(name.size()) >= title_capacity)
        return false;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return true;
}

bool WebToolkit::read_file(const char* path, std::string& bytes) {
    // A file larger than any log is refused as the other backends refuse it.
    const int length = web_read_file(path, static_cast<int>(kLargestFileRead), &bytes);
    return length >= 0 && static_cast<std::size_t>(length) <= kLargestFileRead;
}

WriteFailure WebToolkit::write_file(const char* path, const std::string& bytes) {
    // The browser says no more than that the file was not kept.
    return web_write_file(path, bytes.data(), static_cast<int>(bytes.size())) != 0 ? WriteFailure::none
                                                                                   : WriteFailure::other;
}

bool WebToolkit::to_code_page_932(TextEncoding from, std::string_view text, std::string& out) {
    return web_to_code_page_932(encoding_name(from), text.data(), static_cast<int>(text.size()), &out) != 0;
}

void WebToolkit::set_accessible_name(ControlHandle control, const char* name) {
    if (control) web_set_accessible_name(handle_number(control), name, text_length(name));
}

void WebToolkit::set_window_title(const char* before, const char* file_name, const char* after) {
    web_set_window_title(before, text_length(before), file_name, after, text_length(after));
}

void WebToolkit::set_window_description(const char* text) {
    web_set_window_description(text, text_length(text));
}

void WebPainter::rectangle(int left, int top, int right, int bottom) {
    web_paint_rectangle(left, top, right, bottom);
}

void WebPainter::text(int x, int y, const char* text, int length) { web_paint_text(x, y, text, length); }

void WebToolkit::start_copy_timer() { web_start_copy_timer(); }

bool WebToolkit::ask_yes_no(const char* text, const char* caption) {
    return web_ask_yes_no(text, text_length(text), caption, text_length(caption)) != 0;
}
