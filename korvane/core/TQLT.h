#pragma once
// The drive object: the one link to the drive, with its communication thread. The program holds
// it in TheDrive while on line; TermInstance closes and deletes it at the end.

namespace korvane {

class TQLT {
  public:
    virtual ~TQLT() = default;
    // Reads model, rated current and firmware of the drive into the settings: 0 or more on
    // success, a negative status code on failure (-34: no rated current for the drive's code in
    // the data file, -38: the code is not known for the model).
    virtual int ReadDriveIdentity() = 0;
    // Ends the communication thread and closes the port.
    virtual void Close() = 0;
};

}  // namespace korvane
