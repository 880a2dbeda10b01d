// The recovery copies through the page's script. A text coming back is written by the script
// straight into the calling operation's own string (web_result_room, web_toolkit.cpp).
#include "web/web_copy_store.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <string>

// The slots of ended pages' copies, one per line, into *list; false when the browser keeps no
// storage for the page.
EM_ASYNC_JS(int, web_list_ended_copies, (std::string* list), {
    const slots = await battlenotePage.listEndedCopies();
    if (slots === null) return 0;
    const bytes = new TextEncoder().encode(slots.join('\n'));
    const room = _web_result_room(list, bytes.length);
    HEAPU8.set(bytes, room);
    return 1;
});

// A copy's bytes into *out when there are at most limit of them; returns their count, -1 when
// there is no such copy.
EM_JS(int, web_read_copy, (const char* slot, int limit, std::string* out), {
    const bytes = battlenotePage.readCopy(UTF8ToString(slot));
    if (bytes === null) return -1;
    if (bytes.length <= limit) {
        const room = _web_result_room(out, bytes.length);
        HEAPU8.set(bytes, room);
    }
    return bytes.length;
});

EM_JS(int, web_adopt_copy, (const char* slot), { return battlenotePage.adoptCopy(UTF8ToString(slot)) ? 1 : 0; });

EM_JS(int, web_discard_copy, (const char* slot), { return battlenotePage.discardCopy(UTF8ToString(slot)) ? 1 : 0; });

EM_JS(void, web_discard_own_copy, (), { battlenotePage.discardOwnCopy(); });

EM_JS(int, web_write_own_copy, (const char* bytes, int length), {
    return battlenotePage.writeOwnCopy(HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});

EM_JS(void, web_remove_own_copy, (), { battlenotePage.removeOwnCopy(); });

// A record's bytes into out (up to capacity bytes); returns its length, -1 when there is none.
EM_JS(int, web_read_record, (const char* name, char* out, int capacity), {
    const bytes = battlenotePage.readRecord(UTF8ToString(name));
    if (bytes === null) return -1;
    HEAPU8.set(bytes.subarray(0, capacity), out);
    return bytes.length;
});

EM_JS(int, web_write_record, (const char* name, const char* bytes, int length), {
    return battlenotePage.writeRecord(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});

bool WebCopyStore::list_ended(std::vector<std::string>& names) {
    names.clear();
    std::string slots;
    if (!web_list_ended_copies(&slots)) return false;
    std::size_t start = 0;
    while (start < slots.size()) {
        std::size_t end = slots.find('\n', start);
        if (end == std::string::npos) end = slots.size();
        names.push_back(slots.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool WebCopyStore::read(const std::string& name, std::size_t limit, std::string& bytes) {
    const int room = static_cast<int>(std::min<std::size_t>(limit, INT_MAX));
    const int length = web_read_copy(name.c_str(), room, &bytes);
    return length >= 0 && length <= room;
}

bool WebCopyStore::adopt(const std::string& name) { return web_adopt_copy(name.c_str()) != 0; }

bool WebCopyStore::discard(const std::string& name) { return web_discard_copy(name.c_str()) != 0; }

void WebCopyStore::discard_own() { web_discard_own_copy(); }

bool WebCopyStore::write(const std::string& bytes) {
    return web_write_own_copy(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void WebCopyStore::remove() { web_remove_own_copy(); }

bool WebCopyStore::read_record(const char* name, std::size_t limit, std::string& bytes) {
    const int length = web_read_record(name, nullptr, 0);
    if (length < 0 || static_cast<std::size_t>(length) > limit) return false;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    return web_read_record(name, bytes.data(), length) == length;
}

bool WebCopyStore::write_record(const char* name, const std::string& bytes) {
    return web_write_record(name, bytes.data(), static_cast<int>(bytes.size())) != 0;
}
