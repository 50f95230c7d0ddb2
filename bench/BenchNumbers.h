#pragma once

// The benches' figures with a decimal point, whatever the desktop's language
// (printf's "%.1f" would follow the locale the application object sets).

#include <charconv>
#include <string>

inline std::string fixedText(double value, int decimals)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("?");
}
