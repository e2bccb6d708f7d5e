// Gauge: a progress bar showing the model's percentage in its own colours.
#include <QProgressBar>

#include "platform/gfx/QtFont.h"
#include "platform/qt/QtControlAdapter.h"
#include "platform/ui/ValueControls.h"

namespace qtp {
namespace {

class GaugeAdapter : public AdapterOf<ui::TGauge, QProgressBar> {
    QProgressBar* Make(ui::TGauge&, QWidget* parent, AdapterHost&) const override {
        auto* bar = new QProgressBar(parent);
        // A fixed range of 0 to 100 takes the model's percentage unchanged, so 40 shows as 40%;
        // the toolkit ignores a value outside that range.
        bar->setRange(0, 100);
        return bar;
    }
    void Show(ui::TGauge& gauge, QProgressBar& bar, ui::Change change,
              AdapterHost&) const override {
        // Only state and style changes are shown; any other change leaves the bar alone.
        if (change == ui::Change::State)
            bar.setValue(gauge.PercentDone());
        else if (change == ui::Change::Style)
            bar.setTextVisible(gauge.ShowText());
    }
    void Background(ui::TGauge& gauge, QProgressBar& bar) const override {
        // The fore colour goes to the highlight role and the back colour to the base role, both in
        // the bar's own palette.
        SetRole(bar, QPalette::Highlight, gfx::ToQColor(gauge.ForeColor()));
        SetRole(bar, QPalette::Base, gfx::ToQColor(gauge.BackColor()));
    }
};

[[maybe_unused]] const bool registered =
    RegisterAdapter<ui::TGauge>(std::make_unique<GaugeAdapter>());

}  // namespace
}  // namespace qtp
