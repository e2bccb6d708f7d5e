/*
 * Picks one of the main window's pictures for a brand key.
 */
#include "pultrix/shell/BrandLogo.h"

namespace pultrix {

PrintLogo BrandLogo(const TFormMain& main, const std::string& brandKey) {
    const ui::TImage* image = nullptr;
    if (brandKey == "VALDREX")
        image = &main.Image2;
    else if (brandKey == "ZEMA")
        image = &main.Image1;
    else if (brandKey == "TARVA")
        image = &main.Image3;
    // An unknown key, or a picture without content, yields a value-initialized PrintLogo.
    if (!image || image->Picture().Empty())
        return {};
    // The flag is set only for the third picture.
    return {&image->Picture(), image == &main.Image3};
}

}  // namespace pultrix
