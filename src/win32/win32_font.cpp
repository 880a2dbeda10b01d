// The font of the controls and the painted panel: the layout's widths were made for a
// Japanese font 16 pixels high (full-width characters 16 wide, the others 8).
#include "win32/win32_font.h"

#include "win32/win32_dpi.h"

namespace {

// Windows' own Japanese UI faces first, then faces common on other systems (for Wine).
constexpr const wchar_t* kPreferredFaces[] = {
    L"MS UI Gothic", L"MS Gothic", L"Yu Gothic UI", L"Meiryo UI", L"Meiryo", L"Yu Gothic",
    L"IPAGothic", L"IPAPGothic", L"Noto Sans CJK JP", L"TakaoGothic", L"VL Gothic",
};

struct FaceSearch {
    wchar_t face[LF_FACESIZE];
    bool found;
};

int CALLBACK note_face(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto* search = reinterpret_cast<FaceSearch*>(data);
    // Faces beginning with '@' are the vertical-writing variants.
    if (font->lfFaceName[0] == L'@') return 1;
    lstrcpynW(search->face, font->lfFaceName, LF_FACESIZE);
    search->found = true;
    return 0;
}

bool find_japanese_face(HDC dc, const wchar_t* wanted, FaceSearch& search) {
    LOGFONTW query{};
    query.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynW(query.lfFaceName, wanted, LF_FACESIZE);
    search.found = false;
    EnumFontFamiliesExW(dc, &query, note_face, reinterpret_cast<LPARAM>(&search), 0);
    return search.found;
}

}  // namespace

HFONT create_japanese_font(int dpi) {
    HDC dc = GetDC(nullptr);
    FaceSearch search{};
    bool found = false;
    for (const wchar_t* face : kPreferredFaces) {
        if (find_japanese_face(dc, face, search)) {
            found = true;
            break;
        }
    }
    if (!found) found = find_japanese_face(dc, L"", search);
    ReleaseDC(nullptr, dc);
    if (!found) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT font = CreateFontW(-scale_to_dpi(16, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, search.face);
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}
