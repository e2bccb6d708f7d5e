#pragma once
// What the lookups of the description files need of the program's state, in two parts: what
// they read (`LookupState`) and what they do to the program (`LookupEffects`). A function that
// only reads takes the state alone; `LookupContext` is both, for the lookups that also report a
// missing file or remember a resolved one. The program supplies the real one (program directory,
// message table, channel identities, the parameter file); tests supply a fake.

#include <string>
#include <vector>

namespace pultrix {

enum class DeviceFileSelection { Automatic, Manual };

class LookupState {
  public:
    virtual ~LookupState() = default;

    // The folder of general.csv and of the automatic device files.
    virtual std::string ProgramDirectory() const = 0;
    // Entry `index` of the message table (entry 0 begins the missing-file messages).
    virtual std::string MessageText(int index) const = 0;

    // The sequencer's command in progress.
    virtual int PendingCommand() const = 0;
    // The brand key of the company data ("VALDREX", "ZEMA", "TARVA", ...).
    virtual std::string BrandKey() const = 0;

    // Channel 1 to 4: how its device file is chosen, its device file, and the first of the
    // device files the user chose for it ("" when none).
    virtual DeviceFileSelection Selection(int channel) const = 0;
    virtual std::string DeviceFile(int channel) const = 0;
    virtual std::string FirstManualDeviceFile(int channel) const = 0;
    // Every device file the user chose by hand for channel 1 to 4, in the order of the list.
    virtual std::vector<std::string> ManualDeviceFiles(int channel) const = 0;

    // The name of the applied language in the description files: their text lines of that
    // language begin with "*" and this name ("English" for "*English").
    virtual std::string ListLanguage() const = 0;

    // The first name of the loaded parameter file's data file list ("" when none).
    virtual std::string ParameterFileDeviceFile() const = 0;
};

class LookupEffects {
  public:
    virtual ~LookupEffects() = default;

    // Shows a message box with `text`.
    virtual void ShowMessage(const std::string& text) = 0;
    // Remembers the resolved device file of channel 1 to 4.
    virtual void SetDeviceFile(int channel, const std::string& path) = 0;
    // Switches the sequencer's send timer off.
    virtual void StopSendTimer() = 0;
    // Forgets the unit on channel '1' to '4'.
    virtual void ResetChannel(char channel) = 0;
    // The same after a device file could not be read: the settings file is left as it is.
    virtual void ResetChannelAfterFailure(char channel) { ResetChannel(channel); }
};

class LookupContext : public LookupState, public LookupEffects {};

}  // namespace pultrix
