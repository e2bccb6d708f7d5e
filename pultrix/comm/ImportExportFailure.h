#pragma once
// The failure block of the parameter import and export (block reads, block writes and the
// single-register writes an export falls back to): retries with a slower clock, the switch to
// single registers after five failed block writes, and, when the retries are exhausted, either
// skipping the parameter with a log line or giving up; a single register whose retries are
// exhausted is logged and the request's next register written. It is built on the sequencer's
// shared steps; the import and export family owns it with its requests and replies.

namespace comm {

class Sequencer;
class ImportExport;

class ImportExportFailure {
  public:
    ImportExportFailure(Sequencer& sequencer, ImportExport& family)
        : s_(sequencer), family_(family) {}

    void Fail(int code);

  private:
    void FailBlock(int code);
    void FailSingle();

    Sequencer& s_;
    ImportExport& family_;
};

}  // namespace comm
