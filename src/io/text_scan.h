#pragma once
// Line and word scanning for the text mesh formats (OBJ, OFF).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

// Hands out the lines of a text one by one, without their end ("\n", "\r\n"
// or "\r") and without anything from `comment` on.
class LineScanner {
  public:
    LineScanner(std::span<const uint8_t> file, char comment)
        : text_(reinterpret_cast<const char*>(file.data()), file.size()), comment_(comment) {}

    // The next line; false at the end of the text.
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        at_ = end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() &&
                      text_[end + 1] == '\n'
                  ? end + 2
                  : end + 1;
        const size_t cut = line.find(comment_);
        if (cut != std::string_view::npos) line = line.substr(0, cut);
        return true;
    }

  private:
    std::string_view text_;
    char comment_;
    size_t at_ = 0;
};

inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Takes the next blank-separated word off the front of `line`; false when
// only blanks are left.
inline bool next_word(std::string_view& line, std::string_view& word) {
    size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    if (start == line.size()) {
        line = {};
        return false;
    }
    size_t end = start;
    while (end < line.size() && !is_blank(line[end])) ++end;
    word = line.substr(start, end - start);
    line = line.substr(end);
    return true;
}

// The whole word as a finite f32 (a leading "+" allowed); false otherwise.
inline bool parse_float_word(std::string_view word, float& value) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && ptr == end && std::isfinite(value);
}

// The number at the front of the word as a finite f32, whatever follows it
// ("3.1+e2" gives 3.1); false when the word does not begin with one.
inline bool parse_float_prefix(std::string_view word, float& value) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    const auto [ptr, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && ptr != word.data() && std::isfinite(value);
}

// The whole word as a signed integer (a leading "+" allowed); false otherwise.
inline bool parse_int_word(std::string_view word, int64_t& value) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && ptr == end;
}
