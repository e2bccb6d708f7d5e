#pragma once
// What the control-panel commands reach beyond the shared host: the panel window's choices and
// reference fields, and whether the recorder's "Start" can be used (no recording runs).

#include <string>

namespace comm {

class PanelHost {
  public:
    virtual ~PanelHost() = default;

    // The chosen item of unit 1 to 4's "Reference source" and "Start / Stop source" ("Remote" 0,
    // "Keyboard" 1, "Com" 2); -1 when none is chosen.
    virtual int ReferenceSourceChoice(int unit) const = 0;
    virtual int RunSourceChoice(int unit) const = 0;
    // Unit 1 to 4's reference field (percent), as typed, and what the read-back shows in it.
    virtual std::string ReferenceField(int unit) const = 0;
    virtual void ShowReference(int unit, const std::string& text) = 0;
    // True while the recorder's "Start" can be used; false while a recording runs.
    virtual bool StartAvailable() const = 0;
};

}  // namespace comm
