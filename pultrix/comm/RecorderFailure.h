#pragma once
// The failure block of the recorder's block reads: with "continue despite fault" a running
// recording logs the failed read and reads the block again; otherwise the read is retried until
// the retries are exhausted, and then the recording stops and the sequencer gives up. It is built
// on the sequencer's shared steps; the recorder cycle owns it.

#include "pultrix/comm/RecorderHost.h"

namespace comm {

class Sequencer;

class RecorderFailure {
  public:
    RecorderFailure(Sequencer& sequencer, RecorderHost& host) : s_(sequencer), host_(host) {}

    // A block read that found no valid answer; the failed request's address and length are in
    // the sequencer's CurrentRequest texts.
    void Fail();

  private:
    Sequencer& s_;
    RecorderHost& host_;
};

}  // namespace comm
