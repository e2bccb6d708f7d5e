#pragma once
// Everything the parameter editor keeps per parameter source, and the two sources together with
// what it knows of the loaded parameter file.

#include "pultrix/parameters/FileIdentity.h"
#include "pultrix/parameters/ParameterDescriptions.h"
#include "pultrix/parameters/ParameterSource.h"
#include "pultrix/parameters/ParameterTable.h"
#include "pultrix/parameters/RequestList.h"
#include "pultrix/parameters/StatusTexts.h"

namespace pultrix {

struct ParameterSourceData {
    ParameterDescriptions descriptions;
    RequestList requests;
    BlockWriteList blockWrites;
    ParameterTable table;
    StatusTexts statusTexts;
};

struct ParameterData {
    ParameterSourceData connected{.statusTexts = StatusTexts::ConnectedUnitDefault()};
    ParameterSourceData file;
    FileIdentity fileIdentity;

    ParameterSourceData& For(ParameterSource source) {
        return source == ParameterSource::File ? file : connected;
    }
    const ParameterSourceData& For(ParameterSource source) const {
        return source == ParameterSource::File ? file : connected;
    }
};

}  // namespace pultrix
