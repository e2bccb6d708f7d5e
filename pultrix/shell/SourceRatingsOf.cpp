/*
 * Picks the ratings by parameter source: File takes all three from the file identity, and any
 * other source takes entry 1 of the sequencer's units and panels.
 */
#include "pultrix/shell/SourceRatingsOf.h"

namespace pultrix {

SourceRatings SourceRatingsOf(ParameterSource source, const FileIdentity& file,
                              const comm::Sequencer& sequencer) {
    if (source == ParameterSource::File)
        return {file.ratedCurrent, file.ratedPower, file.referenceMaximum};
    return {sequencer.Units()[1].RatedCurrent, sequencer.Units()[1].RatedPower,
            sequencer.Panels()[1].ReferenceMaximum};
}

}  // namespace pultrix
