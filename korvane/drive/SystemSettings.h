#pragma once
// The settings record that all windows of the lift tool share, in its parts: the persisted
// profile (paths and folders, the file policy, SettingsProfile.h), the drive session (port,
// link, model and ratings, DriveSession.h), the command buffer's bookkeeping
// (CommandBufferState.h) and the motor data. Whether a document window is open is not kept
// here: the MDI client's record derives it (MdiWindowState::EditorFlag). And the program's
// globals: plain pointers to the objects the application object owns, set and cleared by it
// alone.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/drive/CommandBufferState.h"
#include "korvane/drive/DriveSession.h"
#include "korvane/drive/SettingsProfile.h"
#include "platform/os/ProfileFile.h"
#include "platform/text/Refusal.h"

namespace korvane {

// The motor nameplate, the application choices and the motor model computed from them and the
// drive's ratings of the session (MotorModel.h); the inputs are kept in [Vorgaben] of the
// settings file (MotorDefaults.h).
struct TMotorData {
    std::int32_t Motor_Unenn = 400;
    float Motor_Inenn = 0.4f;
    std::int32_t Motor_Nnenn = 3000;
    float Motor_Pnenn = 0.3f;
    std::int32_t Motor_Mnenn = 300;
    std::int32_t Motor_Fnenn = 50;
    float Motor_CosPhi = 0.866f;
    std::int32_t Motor_Pole = 2;
    std::uint8_t Motor_Neu = 1;
    std::int32_t Geber_Striche = 1024;
    std::int32_t CurrentScale = 0;
    std::int32_t EncoderReference = 65536;
    std::int32_t DriveWord7A = -1;
    std::int32_t LinesPerTurnFactor = 64;
    std::int32_t RatioNumeratorFactor = 1;
    std::int32_t RatioDenominator = 75000;
    std::array<std::int32_t, 32> ParamF{};
    std::int32_t ParamI = 0, ParamK = 0, ParamT = 0, ParamY0 = 0, ParamY1 = 0;
    std::int32_t WordE60 = 0, WordE62 = 0, WordE64 = 0, WordE66Encoder = 0, WordE66Current = 0;
    std::int32_t Appli_BusAdr = 0;
    std::int32_t Appli_tAcc = 250;
    std::int32_t Appli_tDec = 250;
    std::int32_t Appli_DialogModus = 3;
    std::uint8_t Appli_Analog = 0;
    std::uint8_t Appli_ExRefPunkt = 0;
};

struct TSystemSettings {
    // What the settings file keeps for the next start, and the file policy of the run.
    SettingsProfile Profile;
    // The drive worked with; its fields are written only in the drive code.
    DriveSession Session;
    // The drive's command buffer as far as it is known; changed through its steps.
    CommandBufferState Buffer;
    TMotorData MotorData;
};

class CsApplication;
class TSprache;
class TQLT;

// The application object's settings record; null while there is no application object.
extern TSystemSettings* SystemSettings;
extern CsApplication* TheApplication;
// The loaded language; null before it is loaded and after the end.
extern TSprache* TheLanguage;
// The drive object; null while off line.
extern TQLT* TheDrive;

// Writes [`section`] `key` = `value` into the settings file `file`, for a value the user chose or
// typed (a file or folder name, a text): the value written. A value the file cannot hold (one with
// a line break) is refused without a reason of its own and the file stays as it was (message 203
// tells the user, through StoreUserSettings, when a language is loaded); a file that cannot be
// written refuses it with the reason (ProfileSave::Reason).
txt::Refusable<std::string> StoreUserSetting(TSprache* language, const std::string& file,
                                             const std::string& section, const std::string& key,
                                             const std::string& value);

// Writes the changes into the settings file `file` as one save (os::WriteProfileStrings): one
// locked read, change and replace, whatever their number. A value the file cannot hold is left
// out and message 203 names it (when a language is given); the others are written.
os::ProfileSave StoreUserSettings(TSprache* language, const std::string& file,
                                  const std::vector<os::ProfileChange>& changes);

// Where the user asked for a save that was not written (another program holds the settings file,
// or it cannot be read or written): message 204 names the file and the reason. Nothing is shown
// for a save that was written, or only refused values (message 203 named them).
void ReportUnsavedSettings(TSprache* language, const std::string& file,
                           const os::ProfileSave& save);

// Stores the drive and folder of `path` (with its trailing separator) into `folder`, an entry
// of `settings`' profile, and writes the same text under the entry's key into the settings
// file, as StoreUserSetting.
void StoreFolder(TSprache* language, const TSystemSettings& settings, ProfileText& folder,
                 const std::string& path);
// Stores the drive and folder of `path` into `folder` as StoreFolder does, and gives the write of
// it for a save of several keys.
os::ProfileChange SetFolder(ProfileText& folder, const std::string& path);

}  // namespace korvane
