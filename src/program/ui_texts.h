// The texts of the main window and its two screens, as code page 932 bytes; each line carries
// its text in a comment, and a test holds every literal against its comment.
#pragma once

// Main window
inline constexpr char text_window_title[] = "\x82\xbd\x82\xa2\x82\xb9\x82\xf1\x82\xab ver0.05";  // たいせんき ver0.05
inline constexpr char text_no_three_picks[] = "3\x95" "C\x91I\x8fo\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // 3匹選出されていません

// Entry screen
inline constexpr char text_self[] = "\x8e\xa9\x95\xaa";  // 自分
inline constexpr char text_opponent[] = "\x91\x8a\x8e\xe8";  // 相手
inline constexpr char text_at[] = "\x81\x97";  // ＠
inline constexpr char text_selection_comment_label[] = "\x91I\x8fo\x83R\x83\x81\x83\x93\x83g";  // 選出コメント
inline constexpr char text_reserve[] = "\x8dT";  // 控
inline constexpr char text_pick_1[] = "\x82P";  // １
inline constexpr char text_pick_2[] = "\x82Q";  // ２
inline constexpr char text_pick_3[] = "\x82R";  // ３
inline constexpr char text_lead[] = "\x90\xe6\x94\xad";  // 先発
inline constexpr char text_start_match[] = "\x8f\x9f\x95\x89\x8aJ\x8en";  // 勝負開始
inline constexpr char text_load_from_file[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xa9\x82\xe7\x93\xc7\x82\xdd\x8d\x9e\x82\xdd";  // ファイルから読み込み

// Status panel
inline constexpr char text_turn_line[] = "%d\x83^\x81[\x83\x93\x96\xda";  // %dターン目
inline constexpr char text_before_actions[] = "\x8ds\x93\xae\x91O";  // 行動前
inline constexpr char text_weather_label[] = "\x93V\x8b" "C:";  // 天気:
inline constexpr char text_self_state_line[] = "\x8e\xa9\x95\xaa:%s\x81\x97%s %d\x81\x93 %s %s";  // 自分:%s＠%s %d％ %s %s
inline constexpr char text_opponent_state_line[] = "\x91\x8a\x8e\xe8:%s %d\x81\x93 %s %s";  // 相手:%s %d％ %s %s
inline constexpr char text_actions_label[] = "\x8ds\x93\xae";  // 行動
inline constexpr char text_first_mover_label[] = "\x90\xe6\x8dU";  // 先攻
inline constexpr char text_second_mover_label[] = "\x8c\xe3\x8dU";  // 後攻
inline constexpr char text_after_actions[] = "\x8ds\x93\xae\x8c\xe3";  // 行動後
inline constexpr char text_self_label[] = "\x8e\xa9\x95\xaa:";  // 自分:
inline constexpr char text_opponent_label[] = "\x91\x8a\x8e\xe8:";  // 相手:
inline constexpr char text_comment_label[] = "\x83R\x83\x81\x83\x93\x83g:";  // コメント:
inline constexpr char text_status_label[] = "\x8f\xf3\x91\xd4:";  // 状態:
inline constexpr char text_other_status_label[] = "\x82\xbb\x82\xcc\x91\xbc\x82\xcc\x8f\xf3\x91\xd4:";  // その他の状態:
inline constexpr char text_hp_label[] = "HP:";  // HP:

// Turn screen
inline constexpr char text_own_creature_item[] = "%s\x81\x97%s";  // %s＠%s
inline constexpr char text_next_turn[] = "\x83^\x81[\x83\x93\x82\xf0\x90i\x82\xdf\x82\xe9";  // ターンを進める
inline constexpr char text_previous_turn[] = "\x83^\x81[\x83\x93\x82\xf0\x96\xdf\x82\xb7";  // ターンを戻す
inline constexpr char text_save_text_log[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc9\x8fo\x97\xcd";  // ファイルに出力
inline constexpr char text_save_wiki_log[] = "wiki\x8c`\x8e\xae\x82\xc5\x8fo\x97\xcd";  // wiki形式で出力
inline constexpr char text_save_html_log[] = "html\x8c`\x8e\xae\x82\xc5\x8fo\x97\xcd";  // html形式で出力
inline constexpr char text_switch_mark[] = "\x8c\xf0\x8a\xb7\x81\xa8";  // 交換→
inline constexpr char text_failure_mark[] = "\x81\xa8\x8e\xb8\x94s";  // →失敗
inline constexpr char text_failure_format[] = "%s\x81\xa8\x8e\xb8\x94s";  // %s→失敗
inline constexpr char text_full_hp[] = "100";  // 100
