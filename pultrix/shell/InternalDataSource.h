#pragma once
// What the parameter window's "Internal Data" view shows, gathered from the program: the
// parameter stores of both sources, what the handshakes learned of the four units, the on-line
// write, the one-register-at-a-time export and the message table.

#include "pultrix/parameters/InternalDataView.h"

namespace pultrix {

class PultrixProgram;

InternalData GatherInternalData(const PultrixProgram& program);

}  // namespace pultrix
