#pragma once
// Whole-token number parsing for the command line and scripts.

#include <cstdint>
#include <optional>
#include <string_view>

// The decimal integer that is the whole of `text` (an optional "-", then
// digits), if it lies in [low, high]; nothing otherwise.
std::optional<int64_t> parse_integer(std::string_view text, int64_t low, int64_t high);
