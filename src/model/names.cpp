// Lookups in the status condition and weather name tables.
#include "model/names.h"

const char* status_name(int index) {
    return index >= 0 && index < kStatusCount ? StatusNames[index] : text_normal;
}

const char* weather_name(int index) {
    return index >= 0 && index < kWeatherCount ? WeatherNames[index] : text_normal;
}
