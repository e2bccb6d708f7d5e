/*
 * Turns mnemonic-marked captions into the text a user reads.
 */
#include "platform/ui/Mnemonic.h"

namespace ui {

std::string WithoutMnemonic(std::string_view caption) {
    std::string read;
    read.reserve(caption.size());
    // A lone '&' is dropped, a doubled one kept once: "Save && E&xit" reads "Save & Exit".
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            read += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            read += '&';
            ++i;
        }
    }
    return read;
}

}  // namespace ui
