// The status condition and weather names. A list position in the turn screen's comboboxes is
// the index into these tables.
#pragma once

inline constexpr int kStatusCount = 7;
inline constexpr int kWeatherCount = 5;

inline constexpr char text_normal[] = "\x95\x81\x92\xca";  // 普通
inline constexpr char text_asleep[] = "\x96\xb0\x82\xe8";  // 眠り
inline constexpr char text_poisoned[] = "\x93\xc5";  // 毒
inline constexpr char text_paralysed[] = "\x96\x83\xe1\x83";  // 麻痺
inline constexpr char text_burned[] = "\x89\xce\x8f\x9d";  // 火傷
inline constexpr char text_frozen[] = "\x93\x80\x82\xe8";  // 凍り
inline constexpr char text_badly_poisoned[] = "\x93\xc5\x81X";  // 毒々
inline constexpr char text_sunny[] = "\x90\xb0\x82\xea";  // 晴れ
inline constexpr char text_rain[] = "\x89J";  // 雨
inline constexpr char text_hail[] = "\xe8\xc5";  // 霰
inline constexpr char text_sandstorm[] = "\x8d\xbb\x97\x92";  // 砂嵐

inline constexpr const char* StatusNames[kStatusCount] = {
    text_normal, text_asleep, text_poisoned, text_paralysed,
    text_burned, text_frozen, text_badly_poisoned,
};

inline constexpr const char* WeatherNames[kWeatherCount] = {
    text_normal, text_sunny, text_rain, text_hail, text_sandstorm,
};

// The name of an index, or "普通" for one outside the table: a name is always printed.
const char* status_name(int index);
const char* weather_name(int index);
