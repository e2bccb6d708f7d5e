/*
 * Tests the file filter helpers. rt::ParseFileFilter splits an alternating "label|patterns" string
 * into entries whose patterns come from ';'-separated lists. rt::FilterDisplayText builds the text
 * shown for an entry. rt::ApplyDefaultExtension adds an extension only to a file name that has
 * none.
 */
#include <gtest/gtest.h>

#include "platform/runtime/FileFilter.h"

namespace {

TEST(FileFilter, OldFilterStringsBecomeLabelsAndPatterns) {
    const auto entries =
        rt::ParseFileFilter("Bin files (*.bin *.cbin)|*.bin;*.cbin|All files (*.*)|*.*");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].label, "Bin files (*.bin *.cbin)");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.bin", "*.cbin"}));
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.*"}));
}

// A label that already names its patterns is shown as it is; otherwise the patterns are added in
// parentheses. An empty label is replaced by the pattern.
TEST(FileFilter, DisplayTextShowsEachPatternOnce) {
    struct Case {
        const char* filter;
        const char* shown;
    };
    const Case cases[] = {
        {"Settings (*.set)|*.set", "Settings (*.set)"},
        {"csv|*.csv", "csv (*.csv)"},
        {"Bin files (*.bin *.cbin)|*.bin;*.cbin", "Bin files (*.bin *.cbin)"},
        {"Record Files including PEBB (*.peb)|*.peb", "Record Files including PEBB (*.peb)"},
        {"|*.txt", "*.txt (*.txt)"},
        {"Anything", "Anything (*)"},  // a label without its pattern part offers every file
    };
    for (const Case& c : cases) {
        const auto entries = rt::ParseFileFilter(c.filter);
        ASSERT_EQ(entries.size(), 1u) << c.filter;
        EXPECT_EQ(rt::FilterDisplayText(entries[0]), c.shown) << c.filter;
    }
    // An empty filter string yields no entries at all.
    EXPECT_TRUE(rt::ParseFileFilter("").empty());
}

// These cases cover several rules. Only the first of a ';' list is used, a leading "*." is
// dropped, and the dot is added when missing. An empty extension or "*.*" adds nothing, and
// backslash paths are treated like slash paths.
TEST(FileFilter, DefaultExtensionIsAppendedOnlyToANameWithoutOne) {
    struct Case {
        const char* path;
        const char* defaultExt;
        const char* result;
    };
    const Case cases[] = {
        {"/home/u/settings", ".SET", "/home/u/settings.SET"},
        {"/home/u/settings.set", ".SET", "/home/u/settings.set"},
        {"/home/u/cmd", "KOM;UPD", "/home/u/cmd.KOM"},
        {"/home/u/cmd", "*.KOM", "/home/u/cmd.KOM"},
        {"/home/u.d/cmd", "rec", "/home/u.d/cmd.rec"},  // a dot in a folder is no extension
        {"C:\\work\\file", "DAT", "C:\\work\\file.DAT"},
        {"/home/u/file", "", "/home/u/file"},
        {"/home/u/file", "*.*", "/home/u/file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::ApplyDefaultExtension(c.path, c.defaultExt), c.result) << c.path;
}

}  // namespace
