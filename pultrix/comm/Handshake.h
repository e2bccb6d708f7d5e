#pragma once
// The connect handshake of channels 1 to 4: read the device code, then the software version,
// then the rated current and the size code. From the answers and general.csv it names the
// device, builds the name of its device file and has it resolved, loads the descriptions, and
// fills the unit's identity and control-panel map. Channel 1 may go on to the parameter import.

#include <memory>
#include <string>
#include <string_view>

#include "pultrix/comm/CommandFamily.h"
#include "pultrix/comm/ConnectHost.h"
#include "pultrix/description/LookupResult.h"

namespace comm {

class Sequencer;
struct UnitIdentity;

class Handshake : public CommandFamily {
  public:
    Handshake(Sequencer& sequencer, ConnectHost& host);
    ~Handshake() override;

    bool Handles(int code) const override;
    bool SendRequest(int code) override;
    void HandleReply(int code, const ResultValues& values) override;
    // The connect's failure block: the device-code read is retried until the retries are
    // exhausted and then the sequencer gives up; the version and size steps as below.
    void HandleFailure(int code) override;

    // A version read without a valid reply: the device code is raised by 3 while it is below 4
    // and the version is read again at that code's address; otherwise the handshake ends.
    void VersionFailed(int code);
    // A size-step read without a valid reply ends the handshake.
    void SizeFailed(int code);

  private:
    bool SendDeviceCodeRequest(int channel);
    bool SendVersionRequest(int channel);
    bool SendSizeRequest(int channel);
    void DeviceCodeReply(int channel, const ResultValues& values);
    void VersionReply(int channel, const ResultValues& values);
    void SizeReplyChannel1(const ResultValues& values);
    void SizeReplyOtherChannel(int channel, const ResultValues& values);
    void ShowUnitAndLoadRecords(int channel);
    void ReadPanel(int channel);
    bool LoadRecords(int channel);

    // Sends one input-register read at `referenceText`; false, with a log line naming `what`,
    // when the text is no input-register reference.
    bool ReadInput(int channel, const pultrix::LookupResult& reference, int count,
                   const char* what);
    // Reopens channel k's link when channel 1's link is serial and the option says so.
    void Reopen(int channel);
    pultrix::LookupResult General(char digit, int key, int n);
    pultrix::LookupResult Device(char digit, std::string_view key, int n);
    // Logs which device file was taken when the one the handshake named does not exist.
    void NoteTakenFile(int channel, const std::string& wanted);
    void Note(int channel, const std::string& message);
    UnitIdentity& Unit(int channel);

    class Lookup;
    Sequencer& s_;
    ConnectHost& host_;
    std::unique_ptr<Lookup> lookup_;
    // Registers the version request of channel 1 to 4 read.
    int versionCount_[5] = {0, 0, 0, 0, 0};
};

}  // namespace comm
