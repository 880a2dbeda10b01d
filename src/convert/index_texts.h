// The fixed texts of the index page of converted logs, as code page 932 bytes, each with its text
// in a comment. Every line feed is stored as CR LF.
#pragma once

// Holds the byte texts of the converted logs' index page, its statistics tables and the reasons an
// input is refused, as char arrays. The structural texts pair up. Each table head opens a tbody
// that its matching end text closes, and index_head leaves the head element open for index_style
// to close. Each "\n" here is a single LF byte; CrLfLiteral, given such an array, builds its CR LF
// form at compile time. The title bytes here are the same as those of the h1 in index_style.
inline constexpr char index_head[] = "<!DOCTYPE html>\n<html lang=ja>\n<head>\n<meta http-equiv=\x22" "Content-Type\x22 content=\x22text/html; charset=Shift_JIS\x22>\n<meta name=\x22viewport\x22 content=\x22width=device-width, initial-scale=1\x22>\n<title>\x91\xce\x90\xed\x83\x8d\x83O\x88\xea\x97\x97</title>\n";  // <!DOCTYPE html>\n<html lang=ja>\n<head>\n<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\n<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>対戦ログ一覧</title>\n
// A hex escape takes every hex digit after it, so "\x81F" would be read as one escape of value
// 0x81F, too large for a char. Ending the literal after "\x81" and starting "F" in a new one keeps
// them as two bytes. The same split recurs before A, C, b, e and f throughout this file, and after
// the \x22 before Content-Type.
inline constexpr char index_folder[] = "<p>\x83t\x83H\x83\x8b\x83_\x81" "F";  // <p>フォルダ：
inline constexpr char index_folder_separator[] = "\x81" "A";  // 、
// index_read_count, index_refused_count and index_period_count all begin with the two bytes of
// index_list_separator, so each count label brings its own gap from the text before it.
inline constexpr char index_read_count[] = "\x81@\x93\xc7\x82\xdd\x8d\x9e\x82\xf1\x82\xbe\x8e\x8e\x8d\x87\x81" "F";  // 　読み込んだ試合：
inline constexpr char index_refused_count[] = "\x81@\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x83t\x83@\x83" "C\x83\x8b\x81" "F";  // 　読み込めなかったファイル：
// index_folder and index_period open a paragraph they leave open, and this is the only plain
// paragraph close in the file.
inline constexpr char index_summary_end[] = "</p>\n";  // </p>\n
inline constexpr char index_link_open[] = "<a href=\x22";  // <a href="
inline constexpr char index_link_middle[] = "\x22>";  // ">
inline constexpr char index_link_close[] = "</a>";  // </a>
// Closes the cell being written and opens the next, so a row of n cells takes n − 1 of these
// between its opening and index_row_close.
inline constexpr char index_cell[] = "</td><td>";  // </td><td>
// With a colspan of 8, a reason written after two cells fills the ten columns of index_rows_head:
// date, log, self, opponent, the three selection columns, lead, turns and HP. A change to that
// header's column count changes this number.
inline constexpr char index_reason_cell[] = "</td><td colspan=8>";  // </td><td colspan=8>
inline constexpr char index_row_close[] = "</td></tr>\n";  // </td></tr>\n
inline constexpr char index_detail_open[] = "\x81i";  // （
inline constexpr char index_detail_close[] = "\x81j";  // ）
// The reason_ texts hold no markup, quote or line feed, so each can stand as it is inside a table
// cell or a message line.
inline constexpr char reason_folder[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x82\xcd\x82\xc8\x82\xad\x83t\x83H\x83\x8b\x83_\x82\xc5\x82\xb7";  // ファイルではなくフォルダです
inline constexpr char reason_named_pipe[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x82\xcd\x82\xc8\x82\xad\x96\xbc\x91O\x95t\x82\xab\x83p\x83" "C\x83v\x82\xc5\x82\xb7";  // ファイルではなく名前付きパイプです
inline constexpr char reason_device[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x82\xcd\x82\xc8\x82\xad\x83" "f\x83o\x83" "C\x83X\x82\xc5\x82\xb7";  // ファイルではなくデバイスです
// The byte 0x5C is also the ASCII backslash, and here it is the second byte of a two-byte
// character. Written as \x5c, it cannot be taken for the start of an escape.
inline constexpr char reason_socket[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xc5\x82\xcd\x82\xc8\x82\xad\x83\x5c\x83P\x83" "b\x83g\x82\xc5\x82\xb7";  // ファイルではなくソケットです
inline constexpr char reason_too_large[] = "\x83" "e\x83L\x83X\x83g\x83\x8d\x83O\x82\xc9\x82\xb5\x82\xc4\x82\xcd\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xdc\x82\xb7";  // テキストログにしては大きすぎます
inline constexpr char reason_missing[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // ファイルがありません
inline constexpr char reason_no_permission[] = "\x93\xc7\x82\xde\x8c\xa0\x8c\xc0\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // 読む権限がありません
inline constexpr char reason_cannot_read[] = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1";  // 読み込めません
inline constexpr char reason_encoding[] = "\x95\xb6\x8e\x9a\x83R\x81[\x83h\x82\xf0Shift_JIS\x82\xc9\x95\xcf\x8a\xb7\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // 文字コードをShift_JISに変換できません
inline constexpr char reason_not_a_log[] = "\x83" "e\x83L\x83X\x83g\x83\x8d\x83O\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81i1\x83^\x81[\x83\x93\x96\xda\x82\xcc\x8c\xa9\x8fo\x82\xb5\x82\xe6\x82\xe8\x91O\x82\xc5\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81j";  // テキストログではありません（1ターン目の見出しより前で終わっています）
inline constexpr char reason_utf8[] = "\x8fo\x97\xcd\x82\xf0UTF-8\x82\xc9\x95\xcf\x8a\xb7\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // 出力をUTF-8に変換できません
inline constexpr char reason_cannot_write[] = "\x83y\x81[\x83W\x82\xf0\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1";  // ページを書き込めません
// Ends the head and opens the body that index_end closes, so it must come after index_head. The
// colours of .s and .o equal those of .key and .key.o, the legend spans in index_rows_head, and
// the dark scheme changes both alike, so a colour changed in one place must change in the other.
// vector-effect keeps stroke width fixed however an svg is scaled.
inline constexpr char index_style[] = "<style>\n:root{color-scheme:light dark}\n.bar{display:inline-block;height:.8em;margin-right:.3em;background:#4a7fb5;vertical-align:middle}\ntable.stats th,table.rows th[data-k]{cursor:pointer}\ntd.n{text-align:right}\nsvg{vertical-align:middle;fill:none;stroke-width:2;stroke-linecap:round;stroke-linejoin:round}\nsvg path{vector-effect:non-scaling-stroke}.m{stroke-width:6}\n.s{stroke:#1f5fbf}.o{stroke:#c2410c}\n.key{display:inline-block;width:1em;height:.25em;vertical-align:middle;background:#1f5fbf}.key.o{background:#c2410c}\n@media (prefers-color-scheme:dark){.s{stroke:#7fb0ff}.o{stroke:#ff9966}.key{background:#7fb0ff}.key.o{background:#ff9966}.bar{background:#7fb0ff}}\n</style>\n</head>\n<body>\n<h1>\x91\xce\x90\xed\x83\x8d\x83O\x88\xea\x97\x97</h1>\n";  // <style>\n:root{color-scheme:light dark}\n.bar{display:inline-block;height:.8em;margin-right:.3em;background:#4a7fb5;vertical-align:middle}\ntable.stats th,table.rows th[data-k]{cursor:pointer}\ntd.n{text-align:right}\nsvg{vertical-align:middle;fill:none;stroke-width:2;stroke-linecap:round;stroke-linejoin:round}\nsvg path{vector-effect:non-scaling-stroke}.m{stroke-width:6}\n.s{stroke:#1f5fbf}.o{stroke:#c2410c}\n.key{display:inline-block;width:1em;height:.25em;vertical-align:middle;background:#1f5fbf}.key.o{background:#c2410c}\n@media (prefers-color-scheme:dark){.s{stroke:#7fb0ff}.o{stroke:#ff9966}.key{background:#7fb0ff}.key.o{background:#ff9966}.bar{background:#7fb0ff}}\n</style>\n</head>\n<body>\n<h1>対戦ログ一覧</h1>\n
inline constexpr char index_period[] = "<p>\x93\x9d\x8cv\x82\xcc\x8a\xfa\x8a\xd4\x81" "F";  // <p>統計の期間：
inline constexpr char index_period_to[] = "\x81`";  // ～
inline constexpr char index_period_count[] = "\x81@\x82\xb1\x82\xcc\x8a\xfa\x8a\xd4\x82\xcc\x8e\x8e\x8d\x87\x81" "F";  // 　この期間の試合：
inline constexpr char index_rows_head[] = "<table border=1 class=rows>\n<thead><tr><th data-k=d>\x93\xfa\x95t</th><th data-k=n>\x83\x8d\x83O</th><th>\x8e\xa9\x95\xaa</th><th data-k=p>\x91\x8a\x8e\xe8</th><th colspan=3>\x91I\x8fo</th><th>\x91\x8a\x8e\xe8\x82\xcc\x90\xe6\x94\xad</th><th data-k=t>\x83^\x81[\x83\x93\x90\x94</th><th>HP\x82\xcc\x90\x84\x88\xda\x81i<span class=key></span>\x8e\xa9\x95\xaa\x81" "A<span class=\x22key o\x22></span>\x91\x8a\x8e\xe8\x81j</th></tr></thead>\n<tbody>\n";  // <table border=1 class=rows>\n<thead><tr><th data-k=d>日付</th><th data-k=n>ログ</th><th>自分</th><th data-k=p>相手</th><th colspan=3>選出</th><th>相手の先発</th><th data-k=t>ターン数</th><th>HPの推移（<span class=key></span>自分、<span class="key o"></span>相手）</th></tr></thead>\n<tbody>\n
inline constexpr char index_rows_end[] = "</tbody>\n</table>\n";  // </tbody>\n</table>\n
inline constexpr char index_pages[] = "<nav><p>\x83y\x81[\x83W\x81" "F";  // <nav><p>ページ：
inline constexpr char index_pages_gap[] = " \x81" "c";  //  …
inline constexpr char index_pages_end[] = "</p></nav>\n";  // </p></nav>\n
inline constexpr char index_back[] = "<p><a href=\x22../index.html\x22>\x91\xce\x90\xed\x83\x8d\x83O\x88\xea\x97\x97\x82\xc9\x96\xdf\x82\xe9</a></p>\n";  // <p><a href="../index.html">対戦ログ一覧に戻る</a></p>\n
// Opens an h2 and a two-byte bracket that index_rows_page_end closes, in that order.
inline constexpr char index_rows_page[] = "<h2>\x8e\x8e\x8d\x87\x81i";  // <h2>試合（
inline constexpr char index_rows_page_end[] = "\x81j</h2>\n";  // ）</h2>\n
inline constexpr char index_all_rows[] = "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x8ds";  // すべての行
inline constexpr char index_no_date[] = "\x93\xfa\x95t\x82\xc8\x82\xb5";  // 日付なし
inline constexpr char picture_self[] = "\x8e\xa9\x95\xaa";  // 自分
inline constexpr char picture_to[] = "\x81\xa8";  // →
// Begins with the same four bytes that make up the whole of picture_turns, and goes on with more
// after them.
inline constexpr char picture_opponent[] = "\x81\x93\x81" "A\x91\x8a\x8e\xe8";  // ％、相手
inline constexpr char picture_turns[] = "\x81\x93\x81" "A";  // ％、
inline constexpr char picture_turns_end[] = "\x83^\x81[\x83\x93";  // ターン
inline constexpr char index_list_separator[] = "\x81@";  //
inline constexpr char stats_head[] = "<h2>\x93\x9d\x8cv</h2>\n";  // <h2>統計</h2>\n
// Both creature tables have seven columns, a name and then three count-and-percent pairs. Like
// every stats_ head, they leave their tbody for stats_table_end to close.
inline constexpr char stats_opponent_creatures[] = "<h3>\x91\x8a\x8e\xe8\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf</h3>\n<table border=1 class=stats>\n<thead><tr><th>\x96\xbc\x91O</th><th>\x8e\xe8\x8e\x9d\x82\xbf\x82\xc9\x82\xa2\x82\xbd</th><th>%</th><th>\x90\xe6\x94\xad</th><th>%</th><th>\x8f\xea\x82\xc9\x8fo\x82\xbd</th><th>%</th></tr></thead>\n<tbody>\n";  // <h3>相手の手持ち</h3>\n<table border=1 class=stats>\n<thead><tr><th>名前</th><th>手持ちにいた</th><th>%</th><th>先発</th><th>%</th><th>場に出た</th><th>%</th></tr></thead>\n<tbody>\n
inline constexpr char stats_self_creatures[] = "<h3>\x8e\xa9\x95\xaa\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf</h3>\n<table border=1 class=stats>\n<thead><tr><th>\x96\xbc\x91O</th><th>\x91I\x8fo</th><th>%</th><th>\x90\xe6\x94\xad</th><th>%</th><th>\x91I\x8fo\x82\xb5\x82\xc8\x82\xa9\x82\xc1\x82\xbd</th><th>%</th></tr></thead>\n<tbody>\n";  // <h3>自分の手持ち</h3>\n<table border=1 class=stats>\n<thead><tr><th>名前</th><th>選出</th><th>%</th><th>先発</th><th>%</th><th>選出しなかった</th><th>%</th></tr></thead>\n<tbody>\n
// stats_opponents and stats_turns have three columns each: a label, a match count and its percent.
inline constexpr char stats_opponents[] = "<h3>\x91\xce\x90\xed\x91\x8a\x8e\xe8</h3>\n<table border=1 class=stats>\n<thead><tr><th>\x91\x8a\x8e\xe8</th><th>\x8e\x8e\x8d\x87\x90\x94</th><th>%</th></tr></thead>\n<tbody>\n";  // <h3>対戦相手</h3>\n<table border=1 class=stats>\n<thead><tr><th>相手</th><th>試合数</th><th>%</th></tr></thead>\n<tbody>\n
inline constexpr char stats_turns[] = "<h3>\x8e\x8e\x8d\x87\x82\xcc\x92\xb7\x82\xb3</h3>\n<table border=1 class=stats>\n<thead><tr><th>\x83^\x81[\x83\x93\x90\x94</th><th>\x8e\x8e\x8d\x87\x90\x94</th><th>%</th></tr></thead>\n<tbody>\n";  // <h3>試合の長さ</h3>\n<table border=1 class=stats>\n<thead><tr><th>ターン数</th><th>試合数</th><th>%</th></tr></thead>\n<tbody>\n
inline constexpr char stats_table_end[] = "</tbody>\n</table>\n";  // </tbody>\n</table>\n
// Wrapped in the same two-byte pair as index_detail_open and index_detail_close.
inline constexpr char stats_no_name[] = "\x81i\x96\xbc\x91O\x82\xc8\x82\xb5\x81j";  // （名前なし）
inline constexpr char stats_lists_head[] = "<h2>\x8e\x8e\x8d\x87\x82\xcc\x88\xea\x97\x97</h2>\n";  // <h2>試合の一覧</h2>\n
// Every list_ text except list_turns starts with the same two bytes that end index_folder.
inline constexpr char list_opponent_six[] = "\x81" "F\x91\x8a\x8e\xe8\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf\x82\xc9\x82\xa2\x82\xbd\x8e\x8e\x8d\x87";  // ：相手の手持ちにいた試合
inline constexpr char list_opponent_lead[] = "\x81" "F\x91\x8a\x8e\xe8\x82\xcc\x90\xe6\x94\xad\x82\xbe\x82\xc1\x82\xbd\x8e\x8e\x8d\x87";  // ：相手の先発だった試合
inline constexpr char list_opponent_play[] = "\x81" "F\x91\x8a\x8e\xe8\x82\xcc\x8f\xea\x82\xc9\x8fo\x82\xbd\x8e\x8e\x8d\x87";  // ：相手の場に出た試合
inline constexpr char list_self_picked[] = "\x81" "F\x91I\x8fo\x82\xb5\x82\xbd\x8e\x8e\x8d\x87";  // ：選出した試合
inline constexpr char list_self_first[] = "\x81" "F\x90\xe6\x94\xad\x82\xc9\x82\xb5\x82\xbd\x8e\x8e\x8d\x87";  // ：先発にした試合
inline constexpr char list_self_unpicked[] = "\x81" "F\x91I\x8fo\x82\xb5\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x8e\x8e\x8d\x87";  // ：選出しなかった試合
inline constexpr char list_opponent[] = "\x81" "F\x91\xce\x90\xed\x91\x8a\x8e\xe8\x82\xbe\x82\xc1\x82\xbd\x8e\x8e\x8d\x87";  // ：対戦相手だった試合
inline constexpr char list_turns[] = "\x83^\x81[\x83\x93\x82\xcc\x8e\x8e\x8d\x87";  // ターンの試合
// Closes the body opened in index_style and the html element opened in index_head.
inline constexpr char index_end[] = "</body>\n</html>\n";  // </body>\n</html>\n
