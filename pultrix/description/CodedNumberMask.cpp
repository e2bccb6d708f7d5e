/*
 * Hands out the built-in default; no setting is read here.
 */
#include "pultrix/description/CodedNumberMask.h"

namespace pultrix {

std::uint16_t CodedNumberMask() {
    return kDefaultCodedNumberMask;
}

}  // namespace pultrix
