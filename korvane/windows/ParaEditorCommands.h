#pragma once
// How the MDI client opens parameter editors: on the drive's values (command 10080), on a 208x
// parameter-set file (command 10081; on 207x the command-file open), and as the parameter part
// of a command file's editor pair; and the motor data command of the main menu (10016).
#include <memory>
#include <string>

#include "korvane/core/CsApplication.h"
#include "korvane/core/CsMdiClient.h"
#include "korvane/windows/FileOperations.h"

namespace korvane {

// Connects the parameter editors of `application` to the client's window seam.
void ConnectParameterEditors(CsMdiClient::Windows& windows, CsApplication& application,
                             FileOperations files);

// The parameter editor of a command file's pair (child id 10902) on `commandFile`.
std::unique_ptr<MdiChildWindow> MakeParamPartEditor(CsMdiClient& client, CsApplication& application,
                                                    const std::string& commandFile,
                                                    FileOperations files);

// Opens a 208x parameter-set file in a parameter editor after the file choice and policy.
void OpenParFile208x(CsMdiClient& client, CsApplication& application, const FileOperations& files);

// Runs the motor data dialog on the connected drive (command 10016).
void CmAutoPar(CsApplication& application);

}  // namespace korvane
