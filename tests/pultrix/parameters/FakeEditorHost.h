#pragma once
// The parameter window's editor host for tests: the parameter data as a field, fixed ratings,
// set increment and panel type, and the on-line writes recorded.

#include <string>
#include <vector>

#include "pultrix/parameters/ParameterEditorHost.h"

namespace pultrix::testing {

class FakeEditorHost : public ParameterEditorHost {
  public:
    ParameterData data;
    bool transferRunning = false;
    std::vector<CommittedWrite> writes;

    ParameterData& Parameters() override { return data; }
    SourceRatings Ratings(ParameterSource) const override { return {"10", "4", "1000"}; }
    std::int32_t SetIncrement() const override { return 250; }
    std::string PanelType() const override { return "INV"; }
    bool OnlineWriteAllowed() override { return !transferRunning; }
    void StartOnlineWrite(const CommittedWrite& request, std::optional<std::int32_t>) override {
        writes.push_back(request);
    }
};

}  // namespace pultrix::testing
