#pragma once
// What the decoder of imported parameter blocks reaches: the parameter window's status text,
// channel 1's size rows, and the power modules in their table, the recorder's read plan, the PEBB
// viewer and the oscilloscope's "PEBB view" box.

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
    void PresentPowerModules(std::int32_t count) override;

  private:
    PultrixProgram& program_;
};

}  // namespace pultrix
