/*
 * Checks the file chooser without a window: the tests call its methods directly and read back
 * entries, selection, typed name, notice and folder. Most cases start a FileChooser on a scratch
 * folder with a fixed set of files, so the expected indices follow from that set and the filter in
 * force. Control turns on activate(), which answers kOpen after entering a folder or leaving a
 * notice, and kChosen once chosen_path() names a file.
 */
#include "app/file_chooser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "test_platform.h"

namespace {

// Tests pick filters by position here. A new chooser starts on index 0, so m.3ds is the one
// fixture file listed until the filter changes.
constexpr FileFilter kFilters[] = {
    {"3ds objects (*.3ds)", "*.3ds"},
    {"asc objects (*.asc)", "*.asc"},
    {"All files (*.*)", "*.*"},
};

std::vector<std::string> names(const FileChooser& chooser) {
    std::vector<std::string> out;
    for (const ChooserEntry& e : chooser.entries()) out.push_back(e.name + (e.folder ? "/" : ""));
    return out;
}

class Chooser : public ::testing::Test {
  protected:
    // The dot names must stay out of the listings. A_dir holds no 3ds or asc file and must still
    // appear, since the filter applies to files and not to folders.
    void SetUp() override {
        for (const char* file : {"z.asc", "Cube.ASC", "m.3ds", "notes.txt", ".hidden.asc",
                                 "b_dir/inner.asc", "A_dir/keep", ".dot_dir/x.asc"})
            dir.write(file, "x");
    }
    ScratchDir dir;
};

// A star may match nothing, so *.3ds accepts .3ds, and *.* accepts noext although it has no dot. A
// semicolon separates alternatives: q.asc passes by the second one.
TEST(FilterMatches, FollowsWildcardsInEitherCase) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.3ds", "a.3ds", true},   {"*.3ds", "A.3DS", true},       {"*.3ds", "a.3ds.bak", false},
        {"*.3ds", ".3ds", true},    {"*.asc", "a.3ds", false},      {"*.*", "noext", true},
        {"?.asc", "a.asc", true},   {"?.asc", "ab.asc", false},     {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false}, {"*.3ds;*.asc", "q.asc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter_matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(Chooser, ListsParentFoldersThenMatchingFilesSortedWithoutHiddenNames) {
    FileChooser chooser(kFilters, dir.path());
    EXPECT_EQ(names(chooser), (std::vector<std::string>{"../", "A_dir/", "b_dir/", "m.3ds"}));
    chooser.next_filter();
    EXPECT_EQ(names(chooser),
              (std::vector<std::string>{"../", "A_dir/", "b_dir/", "Cube.ASC", "z.asc"}));
    chooser.next_filter();
    EXPECT_EQ(names(chooser), (std::vector<std::string>{"../", "A_dir/", "b_dir/", "Cube.ASC",
                                                        "m.3ds", "notes.txt", "z.asc"}));
    chooser.next_filter(); // wraps to the first
    EXPECT_EQ(chooser.filter_index(), 0u);
}

TEST_F(Chooser, EntersFoldersAndLeavesThemWithBackspaceOrTheParentEntry) {
    FileChooser chooser(kFilters, dir.path());
    chooser.set_filter(1);
    // With the asc filter the entries are .., A_dir, b_dir, Cube.ASC and z.asc, so index 2 is
    // b_dir.
    chooser.select(2); // b_dir
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kOpen);
    EXPECT_EQ(chooser.folder(), std::filesystem::canonical(dir.path() / "b_dir"));
    EXPECT_EQ(names(chooser), (std::vector<std::string>{"../", "inner.asc"}));
    chooser.erase(); // nothing typed: up one folder
    EXPECT_EQ(chooser.folder(), std::filesystem::canonical(dir.path()));
    chooser.select(1);
    chooser.activate(); // A_dir
    chooser.select(0);
    chooser.activate(); // ".."
    EXPECT_EQ(chooser.folder(), std::filesystem::canonical(dir.path()));
}

TEST_F(Chooser, EnterOnAFileChoosesItsFullPath) {
    FileChooser chooser(kFilters, dir.path());
    chooser.move_selection(100); // clamped to the last entry
    EXPECT_EQ(chooser.selected(), 3);
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kChosen);
    EXPECT_EQ(chooser.chosen_path(), (std::filesystem::canonical(dir.path()) / "m.3ds").string());
}

TEST_F(Chooser, TypedNameSelectsAsYouTypeAndMustExist) {
    FileChooser chooser(kFilters, dir.path());
    chooser.set_filter(2);
    chooser.type("NO");
    EXPECT_EQ(chooser.entries()[size_t(chooser.selected())].name, "notes.txt");
    chooser.type("x");
    EXPECT_EQ(chooser.entries()[size_t(chooser.selected())].name, "notes.txt"); // no match: stays
    // No entry begins with the typed NOx, so activate() goes by the name and not by the selection
    // still standing on notes.txt.
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kOpen);
    EXPECT_EQ(chooser.notice(), "File not found.");
    chooser.erase();
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kChosen); // "NO" begins the selection
    EXPECT_EQ(chooser.chosen_path(),
              (std::filesystem::canonical(dir.path()) / "notes.txt").string());
}

TEST_F(Chooser, TypedFolderIsEnteredAndAMissingPathIsNamed) {
    FileChooser chooser(kFilters, dir.path());
    chooser.type("nowhere/x.asc");
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kOpen);
    EXPECT_EQ(chooser.notice(), "Path not found.");
    // nowhere/x.asc has 13 characters; one more erase() on the empty name would go up a folder
    // instead.
    for (int i = 0; i < 13; ++i) chooser.erase();
    EXPECT_EQ(chooser.name(), "");
    chooser.type((dir.path() / "b_dir").string()); // an absolute name
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kOpen);
    EXPECT_EQ(chooser.folder(), std::filesystem::canonical(dir.path() / "b_dir"));
    EXPECT_EQ(chooser.name(), "");
}

TEST_F(Chooser, NamesStopAtTheBufferLimit) {
    FileChooser chooser(kFilters, dir.path());
    chooser.type(std::string(300, 'a'));
    EXPECT_EQ(chooser.name().size(), kChooserNameLimit - 1);
    chooser.type("\x01\x7f");
    EXPECT_EQ(chooser.name().size(), kChooserNameLimit - 1);
}

TEST_F(Chooser, PathsAtTheLimitAreRefused) {
    const std::string base = std::filesystem::canonical(dir.path()).string() + "/";
    // Base and name together are exactly kChooserNameLimit long. The file is created, so the
    // refusal comes from the length and not from a missing file.
    const std::string name(kChooserNameLimit - base.size(), 'f'); // full path of 260
    dir.write(name, "x");
    FileChooser chooser(kFilters, dir.path());
    chooser.type(name);
    EXPECT_EQ(chooser.activate(), ChooserOutcome::kOpen);
    EXPECT_EQ(chooser.notice(), "The name is too long.");
}

TEST_F(Chooser, SelectionStaysInViewWhileMoving) {
    for (int i = 0; i < 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d.3ds", 100 + i);
        dir.write(name, "x");
    }
    // The entries are .., two folders, f100 to f119 and m.3ds: 24 in all.
    FileChooser chooser(kFilters, dir.path());
    chooser.set_visible_rows(5);
    // Row 12 becomes the last of the five visible rows: 12 - 5 + 1 = 8.
    chooser.move_selection(12);
    EXPECT_EQ(chooser.selected(), 12);
    EXPECT_EQ(chooser.top(), 8);
    // Selection 2 lies above the view, which moves up just far enough to make it the top row.
    chooser.move_selection(-10);
    EXPECT_EQ(chooser.top(), 2);
    // Scrolling is clamped so that the last page stays full: 24 - 5 = 19.
    chooser.scroll(1000);
    EXPECT_EQ(chooser.top(), int(chooser.entries().size()) - 5);
}

TEST(ChooserAtRoot, HasNoParentEntry) {
    FileChooser chooser(kFilters, "/");
    ASSERT_FALSE(chooser.entries().empty());
    EXPECT_NE(chooser.entries()[0].name, "..");
    chooser.erase();
    EXPECT_EQ(chooser.folder(), std::filesystem::path("/"));
}

TEST(ChooserOfMissingFolder, LeavesANoticeAndStillCancels) {
    ScratchDir dir;
    // The folder gone is never created under dir, so reading it fails, yet the chooser is
    // constructed and still answers calls.
    FileChooser chooser(kFilters, dir.path() / "gone");
    EXPECT_EQ(chooser.notice(), "This folder cannot be read.");
    EXPECT_EQ(chooser.cancel(), ChooserOutcome::kCancelled);
}

} // namespace
