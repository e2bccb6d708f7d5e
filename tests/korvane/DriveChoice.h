#pragma once
// The drive chosen as the start dialog chooses it: the series of the model as the model is
// picked, then the port and the model confirmed with OK (port 0 is off line).
#include "korvane/drive/DriveSession.h"

inline void ChooseDrive(korvane::DriveSession& session, int port, int model) {
    session.SelectFamilyOf(model);
    session.Choose(port, model);
}
