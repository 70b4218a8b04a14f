/*
 * Relies on std::from_chars, which accepts neither leading spaces nor a plus sign.
 */
#include "app/parse_numbers.h"

#include <charconv>

std::optional<int64_t> parse_integer(std::string_view text, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // "12x" stops at the x, short of end, and is rejected.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}
