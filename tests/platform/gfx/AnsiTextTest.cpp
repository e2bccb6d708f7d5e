/*
 * Checks the conversions between Windows-1252 bytes and QString both ways, including the 0x80 to
 * 0x9F specials and characters outside that code page becoming '?'.
 */
#include <gtest/gtest.h>

#include "platform/gfx/QtAnsiText.h"

namespace {

TEST(AnsiText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // All 255 non-zero byte values go in, so bytes with no character in the code page must survive
    // too.
    for (int i = 1; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(gfx::QStringToAnsi(gfx::AnsiToQString(all)), all);
}

TEST(AnsiText, Windows1252SpecialsMapToTheirUnicodeCharacters) {
    EXPECT_EQ(gfx::AnsiToQString("\x80"), QString(QChar(0x20ac)));
    EXPECT_EQ(gfx::AnsiToQString("\xe4"), QString(QChar(0xe4)));
    EXPECT_EQ(gfx::QStringToAnsi(QString::fromUtf8("\xe2\x80\x93")), "\x96");  // en dash
    EXPECT_EQ(gfx::QStringToAnsi(QString(QChar(0x4e2d))), "?");
}

}  // namespace
