#pragma once
// What filled the power-module table last: the drive on channel 1 (its parameter import, or a
// channel reset that emptied it) or a loaded recording. The PEBB viewer says by it why it shows
// no module.

namespace pultrix {

enum class PowerModuleSource { Drive, Recording };

}  // namespace pultrix
