#pragma once
// The ratings of a parameter source: the file's from its identity, the connected unit's from
// what the handshake learned of the unit on channel 1 and its control panel.

#include "pultrix/comm/Sequencer.h"
#include "pultrix/parameters/FileIdentity.h"
#include "pultrix/parameters/ParameterSource.h"
#include "pultrix/parameters/SourceRatings.h"

namespace pultrix {

SourceRatings SourceRatingsOf(ParameterSource source, const FileIdentity& file,
                              const comm::Sequencer& sequencer);

}  // namespace pultrix
