// The fixed texts of the three log formats, as code page 932 bytes, each with its text in a
// comment. Every line feed is stored as CR LF when a piece is appended to a log.
#pragma once

// Shared by the three logs
inline constexpr char log_at[] = "\x81\x97";  // ＠
inline constexpr char log_percent[] = "\x81\x93";  // ％
inline constexpr char log_reserve[] = "\x8dT\x82\xa6\n";  // 控え\n
inline constexpr char log_turn_number[] = "\x83^\x81[\x83\x93\x96\xda(";  // ターン目(

// Text log
inline constexpr char text_log_first_line[] = "\x81y0\x83^\x81[\x83\x93\x96\xda\x81z\n";  // 【0ターン目】\n
inline constexpr char text_log_player_open[] = "\x81\x83";  // ＜
inline constexpr char text_log_self_player_close[] = "\x81\x84\n\x91I\x8fo\n";  // ＞\n選出\n
inline constexpr char text_log_opponent_player_close[] = "\x81\x84\n";  // ＞\n
inline constexpr char text_log_heading_open[] = "\n\x81y";  // \n【
inline constexpr char text_log_heading_close[] = ")\x81z\n";  // )】\n
inline constexpr char text_log_self_state[] = "\x8e\xa9\x95\xaa:";  // 自分:
inline constexpr char text_log_opponent_state[] = "\x91\x8a\x8e\xe8:";  // 相手:
inline constexpr char text_log_self_action[] = "\x8e\xa9\x95\xaa\x81\x84";  // 自分＞
inline constexpr char text_log_opponent_action[] = "\x91\x8a\x8e\xe8\x81\x84";  // 相手＞

// Wiki log
inline constexpr char wiki_self_player_open[] = "&color(blue){\x81\x83";  // &color(blue){＜
inline constexpr char wiki_self_player_close[] = "\x81\x84}\n\x91I\x8fo\n";  // ＞}\n選出\n
inline constexpr char wiki_opponent_player_open[] = "&color(red){\x81\x83";  // &color(red){＜
inline constexpr char wiki_opponent_player_close[] = "\x81\x84}\n";  // ＞}\n
inline constexpr char wiki_list_item[] = "-";  // -
inline constexpr char wiki_state_row_open[] = "|>|>|&color(blue){";  // |>|>|&color(blue){
inline constexpr char wiki_state_middle[] = "&br()&color(red){";  // &br()&color(red){
inline constexpr char wiki_name_close[] = "}";  // }
inline constexpr char wiki_cell[] = "|";  // |
inline constexpr char wiki_row_close[] = "|\n";  // |\n
inline constexpr char wiki_turn_cell_close[] = ")";  // )
inline constexpr char wiki_self_first[] = "|BGCOLOR(#aaf):";  // |BGCOLOR(#aaf):
inline constexpr char wiki_opponent_first[] = "|BGCOLOR(#faa):";  // |BGCOLOR(#faa):
inline constexpr char wiki_self_second[] = "|~|BGCOLOR(#aaf):";  // |~|BGCOLOR(#aaf):
inline constexpr char wiki_opponent_second[] = "|~|BGCOLOR(#faa):";  // |~|BGCOLOR(#faa):
inline constexpr char wiki_comment_row_open[] = "|>|>|";  // |>|>|
inline constexpr char wiki_line_break[] = "&br()";  // &br()
inline constexpr char wiki_bar[] = "&#124;";  // &#124;

// HTML log
inline constexpr char html_head[] = "<html>\n<head>\n<meta http-equiv=\x22" "Content-Type\x22 content=\x22text/html; charset=Shift_JIS\x22>\n<meta name=\x22viewport\x22 content=\x22width=device-width, initial-scale=1\x22>\n<title>\x91\xce\x90\xed\x83\x8d\x83O</title>\n</head>\n<body>\n";  // <html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\n<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>対戦ログ</title>\n</head>\n<body>\n
inline constexpr char html_self_player_open[] = "<font color=blue>\x81\x83";  // <font color=blue>＜
inline constexpr char html_self_player_close[] = "\x81\x84</font><br>\n\x91I\x8fo\n<ul>\n";  // ＞</font><br>\n選出\n<ul>\n
inline constexpr char html_list_item_open[] = "<li>";  // <li>
inline constexpr char html_list_item_close[] = "</li>\n";  // </li>\n
inline constexpr char html_reserve[] = "</ul>\n\x8dT\x82\xa6\n<ul>\n";  // </ul>\n控え\n<ul>\n
inline constexpr char html_opponent_player_open[] = "</ul>\n<font color=red>\x81\x83";  // </ul>\n<font color=red>＜
inline constexpr char html_opponent_player_close[] = "\x81\x84</font>\n<ul>\n";  // ＞</font>\n<ul>\n
inline constexpr char html_selection_comment_open[] = "</ul>\n<br>\n";  // </ul>\n<br>\n
inline constexpr char html_selection_comment_close[] = "<br>\n<table border=1>\n";  // <br>\n<table border=1>\n
inline constexpr char html_state_row_open[] = " <tr><td colspan=3><font color=blue>";  //  <tr><td colspan=3><font color=blue>
inline constexpr char html_font_close[] = "</font>";  // </font>
inline constexpr char html_state_middle[] = "<br><font color=red>";  // <br><font color=red>
inline constexpr char html_row_close[] = "</td></tr>\n";  // </td></tr>\n
inline constexpr char html_turn_cell_open[] = "<tr><td rowspan=2>";  // <tr><td rowspan=2>
inline constexpr char html_turn_cell_close[] = ")</td>";  // )</td>
inline constexpr char html_self_cell[] = "<td bgcolor=\x22#a0a0f0\x22>";  // <td bgcolor="#a0a0f0">
inline constexpr char html_opponent_cell[] = "<td bgcolor=\x22#f0a0a0\x22>";  // <td bgcolor="#f0a0a0">
inline constexpr char html_action_cell[] = "</td><td>";  // </td><td>
inline constexpr char html_comment_row_open[] = " <tr><td colspan=3>";  //  <tr><td colspan=3>
inline constexpr char html_line_break[] = "<br>";  // <br>
inline constexpr char html_amp[] = "&amp;";  // &amp;
inline constexpr char html_lt[] = "&lt;";  // &lt;
inline constexpr char html_gt[] = "&gt;";  // &gt;
inline constexpr char html_quot[] = "&quot;";  // &quot;

// Text log reader: a turn heading is 【, its number and ターン目, then nothing, 】 or (...)】; a
// player name ends at ＞, and the first action line of a turn in which the user acted first
// begins with 自分.
inline constexpr char reader_heading[] = "\x81y";  // 【
inline constexpr char reader_heading_word[] = "\x83^\x81[\x83\x93\x96\xda";  // ターン目
inline constexpr char reader_heading_close[] = "\x81z";  // 】
inline constexpr char reader_heading_weather_close[] = ")\x81z";  // )】
inline constexpr char reader_name_end[] = "\x81\x84";  // ＞
inline constexpr char reader_self_side[] = "\x8e\xa9\x95\xaa";  // 自分
