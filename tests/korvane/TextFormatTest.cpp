/*
 * Checks how a printf-style format is read into one letter per argument (i, s or f), or into
 * nothing when the format uses a form it refuses. Also checks how a format is filled from typed
 * arguments, where a placeholder whose argument is missing or of another kind stays as written.
 */
#include <gtest/gtest.h>

#include "korvane/drive/TextFormat.h"

namespace {

using korvane::FormatText;
using korvane::PlaceholderKinds;

TEST(TextFormatTest, PlaceholderKindsOfFormats) {
    struct Case {
        const char* format;
        std::optional<std::string> kinds;
    } cases[] = {
        {"plain", ""},
        {"Error - message no. %d", "i"},
        {"100%% of %s", "s"},
        {"%02i.%02i.%i %02i:%02i", "iiiii"},
        {"%s;0x%04hx;%f;0x%08lx;%c", "sifii"},
        {"%-10.3s|%+5.1f", "sf"},
        {"width from argument %*d", std::nullopt},
        {"unknown %q", std::nullopt},
        {"ends in %", std::nullopt},
        {"%n writes memory", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceholderKinds(c.format), c.kinds) << c.format;
}

TEST(TextFormatTest, FillsFittingArgumentsAndLeavesTheRestAsWritten) {
    struct Case {
        std::string format;
        std::vector<korvane::TextArg> args;
        std::string expected;
    } cases[] = {
        {"Message no. %d", {2600LL}, "Message no. 2600"},
        {"%02i.%02i.%i", {4LL, 6LL, 2011LL}, "04.06.2011"},
        {"0x%04hx", {242LL}, "0x00f2"},
        {"%s (*.PAR)|*.par|", {std::string("Sets")}, "Sets (*.PAR)|*.par|"},
        {"%5s|%-5s|%.2s",
         {std::string("ab"), std::string("cd"), std::string("xyz")},
         "   ab|cd   |xy"},
        {"%.1f A", {12.25}, "12.2 A"},
        {"%c", {65LL}, "A"},
        // A text expecting a string gets a number: the placeholder stays, nothing is read.
        {"Text %s missing", {13184LL}, "Text %s missing"},
        {"%d and %d", {1LL}, "1 and %d"},
        {"100%% %q", {}, "100% %q"},
        {"%300d", {7LL}, std::string(254, ' ') + "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

TEST(TextFormatTest, SafeFormKeepsTheTextAndTakesTheExpectedArguments) {
    // The text keeps its own % signs as literal text, and a placeholder of each expected kind is
    // appended, so 2600 lands after the text.
    const std::string safe = korvane::SafeFormat("Fehler %s bei 5%", "i");
    EXPECT_EQ(PlaceholderKinds(safe), "i");
    EXPECT_EQ(FormatText(safe, {2600LL}), "Fehler %s bei 5% 2600");
}

}  // namespace
