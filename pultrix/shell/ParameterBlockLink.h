#pragma once
// The windows the decoder of imported parameter blocks reaches: the parameter window's status
// text, channel 1's size rows and the PEBB viewer's module groups.

#include "pultrix/parameters/ParameterBlockDecoder.h"

namespace pultrix {

class PultrixProgram;

class ParameterBlockLink : public ParameterBlockHost {
  public:
    explicit ParameterBlockLink(PultrixProgram& program) : program_(program) {}

    void ShowStatusText(const std::string& text) override;
    std::string SizeTypeText(const std::string& sizeCode) override;
    void SetModuleTypeText(int module, const std::string& text) override;
    void SetModuleBuildText(int module, const std::string& text) override;
    bool PebbViewerOffered() const override;
    // The viewer's height and groups; the recorder's part of the layout is the recorder's.
    void PresentPowerModules(const PowerModuleLayout& layout) override;

  private:
    PultrixProgram& program_;
};

}  // namespace pultrix
