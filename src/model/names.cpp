// Lookups in the status condition and weather name tables.
#include "model/names.h"

#include "model/sjis.h"

void status_name(int index, char (&out)[256]) {
    if (index < 0 || index >= kStatusCount) return;
    copy_text(out, StatusNames[index]);
}

void weather_name(int index, char (&out)[256]) {
    if (index < 0 || index >= kWeatherCount) return;
    copy_text(out, WeatherNames[index]);
}

const char* status_name_or_normal(int index) {
    return index >= 0 && index < kStatusCount ? StatusNames[index] : text_normal;
}

const char* weather_name_or_normal(int index) {
    return index >= 0 && index < kWeatherCount ? WeatherNames[index] : text_normal;
}
