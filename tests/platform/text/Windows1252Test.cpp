#include <gtest/gtest.h>

#include <string>

#include "platform/text/Windows1252.h"

namespace {

TEST(Windows1252, AllByteValuesSurviveTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = txt::AnsiToUtf8(all);
    EXPECT_EQ(txt::Utf8ToAnsi(utf8), all);
}

TEST(Windows1252, MapsTheCodePage) {
    const struct {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"A;1", "A;1"},
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x9F", "\xC5\xB8"},      // Y with diaeresis
        {"\x81", "\xC2\x81"},      // undefined: kept as U+0081
        {"\x9D", "\xC2\x9D"},      // undefined: kept as U+009D
        {"Gr\xF6\xDF"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},  // Größe
        {"\xA0", "\xC2\xA0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(txt::AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(txt::Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(Windows1252, UnrepresentableOrBrokenUtf8BecomesQuestionMarks) {
    EXPECT_EQ(txt::Utf8ToAnsi("\xE2\x86\x92"), "?");        // arrow: not in the code page
    EXPECT_EQ(txt::Utf8ToAnsi("\xF0\x9F\x98\x80x"), "?x");  // outside the BMP
    EXPECT_EQ(txt::Utf8ToAnsi("a\xC3"), "a?");              // cut sequence
    EXPECT_EQ(txt::Utf8ToAnsi("\xC0\xAF"), "??");           // overlong form
    EXPECT_EQ(txt::Utf8ToAnsi("\xED\xA0\x80"), "???");      // surrogate
    EXPECT_EQ(txt::Utf8ToAnsi("\xFF"), "?");
}

}  // namespace
