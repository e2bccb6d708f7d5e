#pragma once
// The failure block of the recorder's record reads: with "continue despite fault" a running
// recording logs the failed read and goes on; otherwise the read is retried until the retries are
// exhausted, and then the recording stops and the sequencer gives up. It is built on the
// sequencer's shared steps; the recorder family owns it with its requests and replies.

#include "pultrix/comm/RecorderHost.h"

namespace comm {

class Sequencer;

class RecorderFailure {
  public:
    RecorderFailure(Sequencer& sequencer, RecorderHost& host) : s_(sequencer), host_(host) {}

    bool Handles(int code) const;
    void Fail(int code);

  private:
    Sequencer& s_;
    RecorderHost& host_;
};

}  // namespace comm
