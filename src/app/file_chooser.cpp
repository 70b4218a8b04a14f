/*
 * Holds the state of an open-file chooser: one folder's entries, the selection, the scroll
 * position, a typed name, a notice and the outcome. Changing the folder or the filter rebuilds the
 * entries through list_folder, which also resets selection and scroll. Typing moves the selection
 * to the first entry starting with the name, and activate decides whether the name or the
 * selection counts. That leads into a folder, to a notice, or to chosen_path_ with kChosen;
 * otherwise outcome_ is returned unchanged.
 */
#include "app/file_chooser.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

char lower(char c) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool glob_matches(std::string_view pattern, std::string_view name) {
    // iterative match with one back-tracking point for the last '*'
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; resume remembers where in the name it began.
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes in one more character and matching restarts behind
            // it. With "*.raw" and "a.raw.raw" the first ".raw" fits but leaves text over, so the
            // star grows until the second one ends the name.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Orders without regard to case, then by exact bytes, so "A.obj" and "a.obj" still have a fixed
// order.
bool name_less(const ChooserEntry& a, const ChooserEntry& b) {
    const auto by_lower = [](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     by_lower))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     by_lower))
        return false;
    return a.name < b.name;
}

fs::path absolute_folder(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::weakly_canonical(fs::absolute(folder, error), error);
    // A folder that cannot be resolved is replaced by the root, so there is a folder to show.
    if (error || absolute.empty()) return fs::path("/");
    return absolute;
}

} // namespace

bool filter_matches(std::string_view pattern, std::string_view name) {
    while (true) {
        const size_t split = pattern.find(';');
        const std::string_view one = pattern.substr(0, split);
        // "*.*" takes names without a dot as well, such as "README", which the glob match would
        // refuse.
        if (one == "*.*" || glob_matches(one, name)) return true;
        if (split == std::string_view::npos) return false;
        pattern.remove_prefix(split + 1);
    }
}

FileChooser::FileChooser(std::span<const FileFilter> filters, const fs::path& folder)
    : filters_(filters) {
    show_folder(folder);
}

void FileChooser::show_folder(const fs::path& folder) {
    folder_ = absolute_folder(folder);
    list_folder();
}

void FileChooser::list_folder() {
    entries_.clear();
    std::vector<ChooserEntry> folders, files;
    std::error_code error;
    fs::directory_iterator it(folder_, error);
    // The loop below is then skipped, but ".." is still added, so the user can leave the folder.
    if (error) notice_ = "This folder cannot be read.";
    const std::string_view pattern =
        filter_index_ < filters_.size() ? std::string_view(filters_[filter_index_].pattern) : "*";
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A separate error code, so that an entry whose kind cannot be read is passed over without
        // ending the loop.
        std::error_code kind_error;
        if (it->is_directory(kind_error)) {
            folders.push_back({std::move(name), true});
        } else if (it->is_regular_file(kind_error) && filter_matches(pattern, name)) {
            files.push_back({std::move(name), false});
        }
    }
    std::sort(folders.begin(), folders.end(), name_less);
    std::sort(files.begin(), files.end(), name_less);
    // The root has no relative part and gets no "..". Elsewhere it goes in ahead of the sorted
    // names and stays first.
    if (folder_.has_relative_path()) entries_.push_back({"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    selected_ = entries_.empty() ? -1 : 0;
    top_ = 0;
}

void FileChooser::set_visible_rows(int rows) {
    visible_rows_ = std::max(rows, 1);
    keep_selection_visible();
}

void FileChooser::keep_selection_visible() {
    const int count = int(entries_.size());
    if (selected_ >= 0) {
        if (selected_ < top_) top_ = selected_;
        // With 10 visible rows and top_ 0, selecting entry 12 gives top_ 3, which puts it on the
        // last row.
        if (selected_ >= top_ + visible_rows_) top_ = selected_ - visible_rows_ + 1;
    }
    top_ = std::clamp(top_, 0, std::max(count - visible_rows_, 0));
}

void FileChooser::move_selection(int delta) {
    if (entries_.empty()) return;
    // Drops the typed name, which activate would otherwise prefer to the selection.
    name_.clear();
    const int last = int(entries_.size()) - 1;
    select(std::clamp(std::max(selected_, 0) + delta, 0, last));
}

void FileChooser::select(int index) {
    if (index < 0 || index >= int(entries_.size())) return;
    selected_ = index;
    keep_selection_visible();
}

void FileChooser::scroll(int rows) {
    // The selection stays where it is and may scroll out of view until the next selection brings
    // it back.
    top_ += rows;
    const int count = int(entries_.size());
    top_ = std::clamp(top_, 0, std::max(count - visible_rows_, 0));
}

void FileChooser::next_filter() {
    if (!filters_.empty()) set_filter((filter_index_ + 1) % filters_.size());
}

void FileChooser::set_filter(size_t index) {
    if (index >= filters_.size()) return;
    filter_index_ = index;
    list_folder();
}

void FileChooser::type(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) continue;
        // Stops at kChooserNameLimit - 1 bytes, the longest full path that open_path accepts.
        if (name_.size() + 1 >= kChooserNameLimit) break;
        name_.push_back(c);
    }
    notice_.clear();
    const int previous = selected_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // selection_starts_with_name reads selected_, so each entry is selected in turn for the
        // test; the old selection is put back when none fits. An empty name fits the first entry.
        selected_ = int(i);
        if (selection_starts_with_name()) {
            select(int(i));
            return;
        }
    }
    selected_ = previous;
}

bool FileChooser::selection_starts_with_name() const {
    if (selected_ < 0) return false;
    const std::string& entry = entries_[size_t(selected_)].name;
    return entry.size() >= name_.size() &&
           std::equal(name_.begin(), name_.end(), entry.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

void FileChooser::erase() {
    notice_.clear();
    if (name_.empty()) {
        enter_parent();
    } else {
        name_.pop_back();
    }
}

void FileChooser::enter_parent() {
    if (folder_.has_relative_path()) show_folder(folder_.parent_path());
}

ChooserOutcome FileChooser::activate() {
    notice_.clear();
    if (!name_.empty()) {
        const fs::path typed(name_);
        // A relative name is taken from the folder on show, not from the process's working
        // directory.
        const fs::path path = typed.is_absolute() ? typed : folder_ / typed;
        std::error_code error;
        // a name that is only the start of the selected entry's opens that entry
        if (fs::exists(path, error) || !selection_starts_with_name()) return open_path(path, true);
        // Typing "cu" with "cube.obj" selected and no file "cu" arrives here and goes on to open
        // "cube.obj".
        name_.clear();
    }
    if (selected_ < 0) return outcome_;
    const ChooserEntry& entry = entries_[size_t(selected_)];
    if (entry.name == "..") {
        enter_parent();
        return outcome_;
    }
    return open_path(folder_ / entry.name, false);
}

ChooserOutcome FileChooser::open_path(const fs::path& path, bool typed) {
    std::error_code error;
    // With an error code, a missing path gives a status that is neither folder nor file instead of
    // throwing.
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        name_.clear();
        show_folder(path);
        return outcome_;
    }
    if (!fs::is_regular_file(status)) {
        const bool folder_exists = fs::is_directory(path.parent_path(), error);
        notice_ = folder_exists ? "File not found." : "Path not found.";
        return outcome_;
    }
    // Folds "." and ".." away, so "/a/b/../c.obj" is measured and stored as "/a/c.obj".
    const std::string full = fs::absolute(path, error).lexically_normal().string();
    if (full.size() >= kChooserNameLimit) {
        notice_ = "The name is too long.";
        return outcome_;
    }
    // Cleared only once the file is accepted; after a notice the typed name stays for the user to
    // correct.
    if (typed) name_.clear();
    chosen_path_ = full;
    outcome_ = ChooserOutcome::kChosen;
    return outcome_;
}

ChooserOutcome FileChooser::cancel() {
    outcome_ = ChooserOutcome::kCancelled;
    return outcome_;
}
