#pragma once
// The failure block of the on-line write: a write that got no valid reply goes on to its
// read-back like an answered one; a read-back that got no valid reply or other values is read
// again with a slower clock while retries are left, and then the write is logged and the table
// cell gets its old texts back. No message box is shown and the channel is not reset.

#include <string>

namespace comm {

class Sequencer;
class OnlineWrite;

class OnlineWriteFailure {
  public:
    OnlineWriteFailure(Sequencer& sequencer, OnlineWrite& family)
        : s_(sequencer), family_(family) {}

    void Fail(int code);
    // The read-back did not confirm the value.
    void Mismatch();
    // The write cannot go out at all (`reason` says why): logged, and the cell restored.
    void Abandon(const std::string& reason);

  private:
    void Restore();

    Sequencer& s_;
    OnlineWrite& family_;
};

}  // namespace comm
