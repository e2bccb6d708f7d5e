#pragma once
// The conversion error that the number conversions raise when a text is not a number of their
// form. It carries the old messages ("'12x' is not a valid integer value"); the error guard of the
// window thread shows it in a message box when no handler catches it.

#include <stdexcept>
#include <string>

namespace txt {

class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace txt
