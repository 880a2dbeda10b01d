// The accessible names of the controls of both screens and the status panel's text, as code
// page 932 bytes; each line carries its text in a comment, and a test holds every literal
// against its comment.
#pragma once

// Entry screen
inline constexpr char name_self_player[] = "\x8e\xa9\x95\xaa\x82\xcc\x96\xbc\x91O";  // 自分の名前
inline constexpr char name_opponent_player[] = "\x91\x8a\x8e\xe8\x82\xcc\x96\xbc\x91O";  // 相手の名前
inline constexpr char name_self_creature[] = "\x8e\xa9\x95\xaa\x82\xcc%d\x95" "C\x96\xda";  // 自分の%d匹目
inline constexpr char name_self_item[] = "\x8e\xa9\x95\xaa\x82\xcc%d\x95" "C\x96\xda\x82\xcc\x8e\x9d\x82\xbf\x95\xa8";  // 自分の%d匹目の持ち物
inline constexpr char name_opponent_creature[] = "\x91\x8a\x8e\xe8\x82\xcc%d\x95" "C\x96\xda";  // 相手の%d匹目
inline constexpr char name_pick[] = "\x8e\xa9\x95\xaa\x82\xcc%d\x95" "C\x96\xda\x82\xf0\x91I\x8fo: %s";  // 自分の%d匹目を選出: %s
inline constexpr char name_not_picked[] = "\x8dT\x82\xa6";  // 控え
inline constexpr char name_picked[] = "%d\x94\xd4\x96\xda";  // %d番目
inline constexpr char name_lead[] = "\x91\x8a\x8e\xe8\x82\xcc%d\x95" "C\x96\xda\x82\xf0\x90\xe6\x94\xad\x82\xc9%s";  // 相手の%d匹目を先発に%s
inline constexpr char name_is_lead[] = ": \x90\xe6\x94\xad";  // : 先発
inline constexpr char name_selection_comment[] = "\x91I\x8fo\x83R\x83\x81\x83\x93\x83g";  // 選出コメント

// Turn screen
inline constexpr char name_weather[] = "\x93V\x8b" "C";  // 天気
inline constexpr char name_first_row_side[] = "\x90\xe6\x8dU: %s";  // 先攻: %s
inline constexpr char name_second_row_side[] = "\x8c\xe3\x8dU: %s";  // 後攻: %s
inline constexpr char name_first_action[] = "\x90\xe6\x8dU\x82\xcc\x8ds\x93\xae (%s)";  // 先攻の行動 (%s)
inline constexpr char name_second_action[] = "\x8c\xe3\x8dU\x82\xcc\x8ds\x93\xae (%s)";  // 後攻の行動 (%s)
inline constexpr char name_self_active[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x8e\xa9\x95\xaa\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf";  // 行動後の自分の手持ち
inline constexpr char name_self_status[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x8e\xa9\x95\xaa\x82\xcc\x8f\xf3\x91\xd4";  // 行動後の自分の状態
inline constexpr char name_self_other_status[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x8e\xa9\x95\xaa\x82\xcc\x82\xbb\x82\xcc\x91\xbc\x82\xcc\x8f\xf3\x91\xd4";  // 行動後の自分のその他の状態
inline constexpr char name_self_hp[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x8e\xa9\x95\xaa\x82\xccHP";  // 行動後の自分のHP
inline constexpr char name_opponent_active[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x91\x8a\x8e\xe8\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf";  // 行動後の相手の手持ち
inline constexpr char name_opponent_status[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x91\x8a\x8e\xe8\x82\xcc\x8f\xf3\x91\xd4";  // 行動後の相手の状態
inline constexpr char name_opponent_other_status[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x91\x8a\x8e\xe8\x82\xcc\x82\xbb\x82\xcc\x91\xbc\x82\xcc\x8f\xf3\x91\xd4";  // 行動後の相手のその他の状態
inline constexpr char name_opponent_hp[] = "\x8ds\x93\xae\x8c\xe3\x82\xcc\x91\x8a\x8e\xe8\x82\xccHP";  // 行動後の相手のHP
inline constexpr char name_turn_comment[] = "\x83R\x83\x81\x83\x93\x83g";  // コメント
inline constexpr char name_preset_move[] = "\x8bZ: %s";  // 技: %s
inline constexpr char name_no_preset_move[] = "\x8bZ%d: \x96\xa2\x90\xdd\x92\xe8";  // 技%d: 未設定
inline constexpr char name_first_switch[] = "\x90\xe6\x8dU\x82\xcc\x8ds\x93\xae\x82\xc9\x8c\xf0\x8a\xb7";  // 先攻の行動に交換
inline constexpr char name_second_switch[] = "\x8c\xe3\x8dU\x82\xcc\x8ds\x93\xae\x82\xc9\x8c\xf0\x8a\xb7";  // 後攻の行動に交換
inline constexpr char name_first_failure[] = "\x90\xe6\x8dU\x82\xcc\x8ds\x93\xae\x82\xf0\x8e\xb8\x94s\x82\xc9";  // 先攻の行動を失敗に
inline constexpr char name_second_failure[] = "\x8c\xe3\x8dU\x82\xcc\x8ds\x93\xae\x82\xf0\x8e\xb8\x94s\x82\xc9";  // 後攻の行動を失敗に
