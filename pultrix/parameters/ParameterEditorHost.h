#pragma once
// What the parameter window's cell editors and commits reach beyond the window: the parameter
// data of both sources, what is known of the connected unit and the file, and the on-line write
// to the drive on channel 1. The program implements it over its sequencer; tests with fields.

#include <cstdint>
#include <optional>
#include <string>

#include "pultrix/parameters/ParameterData.h"
#include "pultrix/parameters/SourceRatings.h"
#include "pultrix/parameters/ValueCommit.h"

namespace pultrix {

class ParameterEditorHost {
  public:
    virtual ~ParameterEditorHost() = default;

    virtual ParameterData& Parameters() = 0;
    virtual SourceRatings Ratings(ParameterSource source) const = 0;
    // The connected unit's parameter-set address increment and unit 1's panel type.
    virtual std::int32_t SetIncrement() const = 0;
    virtual std::string PanelType() const = 0;

    // True when an on-line write may start now; otherwise the user has been told why (an
    // import or export runs) and the commit changes nothing.
    virtual bool OnlineWriteAllowed() = 0;
    // Hands the committed value to the sequencer: written at once, then read back.
    virtual void StartOnlineWrite(const CommittedWrite& request,
                                  std::optional<std::int32_t> gain) = 0;
};

}  // namespace pultrix
