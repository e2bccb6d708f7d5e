// The receive text of the 207x link: the buffer limit and the lines after the echo.
#include <gtest/gtest.h>

#include <string>

#include "korvane/drive/ReceiveText.h"

namespace {

TEST(ReceiveText, PieceThatWouldFillTheBufferIsDroppedWhole) {
    const struct {
        int held;
        int piece;
        int result;  // new length, or -1
    } cases[] = {{1990, 9, 1999}, {1990, 10, -1}, {0, 1999, 1999}, {0, 2000, -1}, {1999, 1, -1}};
    for (const auto& c : cases) {
        korvane::ReceiveText text;
        text.Append(std::string(static_cast<std::size_t>(c.held), 'a').data(),
                    static_cast<std::size_t>(c.held));
        EXPECT_EQ(text.Append(std::string(static_cast<std::size_t>(c.piece), 'b').data(),
                              static_cast<std::size_t>(c.piece)),
                  c.result)
            << c.held << "+" << c.piece;
        EXPECT_EQ(text.Copy(nullptr, 0), c.result < 0 ? c.held : c.result);
    }
}

TEST(ReceiveText, NulEndsTheAppendedPiece) {
    korvane::ReceiveText text;
    EXPECT_EQ(text.Append("ab\0cd", 5), 2);
    char copy[8];
    EXPECT_EQ(text.Copy(copy, 2), 2);  // the length of all, one character copied
    EXPECT_STREQ(copy, "a");
}

TEST(ReceiveText, LinesCountFromTheEcho) {
    korvane::ReceiveText text;
    const std::string reply = "l[f2\r>=255\r";
    text.Append(reply.data(), reply.size());
    char line[8];
    EXPECT_EQ(text.Line(line, sizeof line, 1), 5);
    EXPECT_STREQ(line, ">=255");
    EXPECT_EQ(text.Line(line, sizeof line, 2), 0);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(text.Line(line, sizeof line, 3), -1);
    EXPECT_EQ(text.Line(line, 4, 1), 5);  // cut to the buffer, the length of the whole line
    EXPECT_STREQ(line, ">=2");
}

}  // namespace
