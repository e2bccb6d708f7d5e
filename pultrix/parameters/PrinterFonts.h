#pragma once
// The fonts of the parameter, curve and value printouts: "MS Sans Serif" of 8 points in the
// window-text colour (black on paper), in the styles the printouts choose from.

#include "platform/gfx/Font.h"

namespace pultrix {

struct PrinterFonts {
    static gfx::TFont Styled(std::uint8_t style) {
        gfx::TFont font;
        font.Name = "MS Sans Serif";
        font.Size = 8;
        font.Style = style;
        font.Color = gfx::clWindowText;
        return font;
    }

    // Texts that are not headings.
    static gfx::TFont Regular() { return Styled(0); }
    // The heading row of the parameter table and changed set values.
    static gfx::TFont Bold() { return Styled(gfx::fsBold); }
    // The captions of header blocks.
    static gfx::TFont BoldUnderline() { return Styled(gfx::fsBold | gfx::fsUnderline); }
};

}  // namespace pultrix
