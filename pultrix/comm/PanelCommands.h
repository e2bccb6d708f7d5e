#pragma once
// The control-panel commands of units 1 to 4: run data as four coils (forward, reverse, stop),
// the reference source, the run source and the reference value as register writes, and the
// reference read-back. Each command is one request to its own unit's drive and is never repeated:
// a second start is not safe to send. A command that is not answered is logged with its address.
// While a recording runs, every command hands the sequencer back to the recorder.

#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/PanelHost.h"

namespace comm {

class Sequencer;

class PanelCommands : public CommandFamily {
  public:
    PanelCommands(Sequencer& sequencer, PanelHost& host) : s_(sequencer), host_(host) {}

    bool Handles(int code) const override;
    bool SendRequest(int code) override;
    void HandleReply(int code, const ResultValues& values) override;
    void HandleFailure(int code) override;

    // The step of a panel code: 7 forward, 8 reverse, 9 stop, 10 reference source, 11 run source,
    // 12 send reference, 13 read back reference.
    static int Step(int code);
    // The code of `step` for unit 1 to 4.
    static int Code(int unit, int step);

  private:
    bool SendRunData(int unit, int step);
    bool SendReferenceSource(int unit);
    bool SendRunSource(int unit);
    bool SendReference(int unit);
    bool SendReadBack(int unit);
    // Nothing is sent: the reason is shown and logged.
    bool Refuse(int unit, const std::string& why);
    // While a recording runs the recorder goes on with its next tick.
    void ReturnToRecording();
    // The register or coil reference the command of `code` goes to, as the map writes it.
    std::string AddressText(int code) const;

    Sequencer& s_;
    PanelHost& host_;
};

}  // namespace comm
