#pragma once
// The open-file chooser's logic: the folder being shown, its entries under
// the selected filter, the selection, the typed name and what Enter does.
// Drawing and events live elsewhere (file_chooser_view, the window backend).

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform.h"

// Names, typed or chosen, and the whole chosen path stay below this length,
// the size of the name buffer with its NUL.
inline constexpr size_t kChooserNameLimit = 260;

struct ChooserEntry {
    std::string name;
    bool folder = false; // ".." is the folder above
};

enum class ChooserOutcome {
    kOpen,      // still asking
    kChosen,    // chosen_path() names an existing file
    kCancelled, // nothing chosen
};

// True if a file name matches a filter pattern: '*' any run, '?' any one
// character, letters in either case; "*.*" matches every name; several
// patterns may be separated by ';'.
bool filter_matches(std::string_view pattern, std::string_view name);

class FileChooser {
  public:
    // Shows `folder` (made absolute) with the first filter selected.
    FileChooser(std::span<const FileFilter> filters, const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    // ".." first unless the folder is the root, then folders, then the files
    // that match the filter, each group sorted by name; hidden names left out.
    const std::vector<ChooserEntry>& entries() const { return entries_; }
    int selected() const { return selected_; } // -1 when the list is empty
    int top() const { return top_; }           // first entry in view
    size_t filter_index() const { return filter_index_; }
    std::span<const FileFilter> filters() const { return filters_; }
    const std::string& name() const { return name_; }     // the typed name
    const std::string& notice() const { return notice_; } // last problem, or empty
    const std::string& chosen_path() const { return chosen_path_; }
    ChooserOutcome outcome() const { return outcome_; }

    // How many entries the view shows at once; the selection is kept in view.
    void set_visible_rows(int rows);
    // Moves the selection by `delta` entries, clamped to the list; clears the
    // typed name so that Enter opens the selection.
    void move_selection(int delta);
    void select(int index);
    void scroll(int rows);
    void next_filter();
    void set_filter(size_t index);
    // Appends printable characters to the typed name (up to 259) and selects
    // the first entry whose name starts with it.
    void type(std::string_view text);
    // Backspace: removes the last typed character, or with none typed shows
    // the folder above.
    void erase();
    void enter_parent();
    // Enter: the typed name if there is one (relative to the folder or
    // absolute), else the selection; a typed name that names nothing but
    // begins the selected entry's name stands for that entry. A folder is
    // entered, an existing file is chosen; anything else leaves a notice and
    // keeps asking.
    ChooserOutcome activate();
    ChooserOutcome cancel();

  private:
    void show_folder(const std::filesystem::path& folder);
    void list_folder();
    ChooserOutcome open_path(const std::filesystem::path& path, bool typed);
    void keep_selection_visible();
    bool selection_starts_with_name() const;

    std::span<const FileFilter> filters_;
    size_t filter_index_ = 0;
    std::filesystem::path folder_;
    std::vector<ChooserEntry> entries_;
    int selected_ = -1;
    int top_ = 0;
    int visible_rows_ = 1;
    std::string name_;
    std::string notice_;
    std::string chosen_path_;
    ChooserOutcome outcome_ = ChooserOutcome::kOpen;
};
