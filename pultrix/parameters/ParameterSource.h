#pragma once
// Which parameters an operation works on: the unit connected on channel 1, or the loaded
// parameter file. The letters are the ones the program has always used for the two sources.

namespace pultrix {

enum class ParameterSource : char {
    ConnectedUnit = 'C',
    File = 'F',
};

}  // namespace pultrix
