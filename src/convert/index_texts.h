// The fixed texts of the index page of converted logs, as code page 932 bytes, each with its text
// in a comment. Every line feed is stored as CR LF.
#pragma once

inline constexpr char index_head[] = "<html>\n<head>\n<meta http-equiv=\x22" "Content-Type\x22 content=\x22text/html; charset=Shift_JIS\x22>\n<title>\x91\xce\x90\xed\x83\x8d\x83O\x88\xea\x97\x97</title>\n</head>\n<body>\n";  // <html>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\n<title>対戦ログ一覧</title>\n</head>\n<body>\n
inline constexpr char index_table_head[] = "<table border=1>\n<tr><th>\x83\x8d\x83O</th><th>\x8e\xa9\x95\xaa</th><th>\x91\x8a\x8e\xe8</th><th colspan=3>\x91I\x8fo</th><th>\x91\x8a\x8e\xe8\x82\xcc\x90\xe6\x94\xad</th><th>\x83^\x81[\x83\x93\x90\x94</th></tr>\n";  // <table border=1>\n<tr><th>ログ</th><th>自分</th><th>相手</th><th colspan=3>選出</th><th>相手の先発</th><th>ターン数</th></tr>\n
inline constexpr char index_row_open[] = "<tr><td>";  // <tr><td>
inline constexpr char index_link_open[] = "<a href=\x22";  // <a href="
inline constexpr char index_link_middle[] = "\x22>";  // ">
inline constexpr char index_link_close[] = "</a>";  // </a>
inline constexpr char index_cell[] = "</td><td>";  // </td><td>
inline constexpr char index_reason_cell[] = "</td><td colspan=7>";  // </td><td colspan=7>
inline constexpr char index_row_close[] = "</td></tr>\n";  // </td></tr>\n
inline constexpr char index_end[] = "</table>\n</body>\n</html>\n";  // </table>\n</body>\n</html>\n
