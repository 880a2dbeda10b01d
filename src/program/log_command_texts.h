// The texts of the save and load commands: their file dialogs and the notices of a failed load
// or save, as code page 932 bytes, each with its text in a comment.
#pragma once

inline constexpr char text_save_dialog_title[] = "\x95\xdb\x91\xb6";  // 保存
inline constexpr char text_load_dialog_title[] = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd";  // 読み込み
inline constexpr char text_text_log_filter[] = "txt\x8c`\x8e\xae\x83\x8d\x83O(*.txt)";  // txt形式ログ(*.txt)
inline constexpr char text_wiki_log_filter[] = "wiki\x8c`\x8e\xae\x83\x8d\x83O(*.txt)";  // wiki形式ログ(*.txt)
inline constexpr char text_html_log_filter[] = "html\x8c`\x8e\xae\x83\x8d\x83O(*.htm)";  // html形式ログ(*.htm)
inline constexpr char text_cannot_read_file[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";  // ファイルを読み込めませんでした
inline constexpr char text_not_a_text_log[] = "1\x83^\x81[\x83\x93\x96\xda\x82\xaa\x82\xc8\x82\xa2\x82\xbd\x82\xdf\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1";  // 1ターン目がないため読み込めません
inline constexpr char text_cannot_write_file[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";  // ファイルに書き込めませんでした
