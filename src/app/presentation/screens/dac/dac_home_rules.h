#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/services/dac/dac_output_port.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_source_mode.h"
#include <QList>
#include <QString>
#include <optional>

// The DAC home page's decisions: its title, what kind of input a source
// names, the output choices and the volume track's geometry.
namespace DacHomeRules {
enum class InputKind { usb, bluetooth, coa, wifi, opt, iis };
// The output choices in the order the sheet lists them.
enum class OutputKind { rca, xlr, xlrRca };

APP_EXPORT QString title(const DacPlaybackState& state, const std::optional<ServiceInfo>& device);
APP_EXPORT std::optional<InputKind> inputKindFromText(const QString& text);
APP_EXPORT QString inputLabel(InputKind kind);
APP_EXPORT QString inputIcon(InputKind kind);
// The kind of a listed input, from its id and label together.
APP_EXPORT std::optional<InputKind> inputKindOf(const DacSourceMode& mode);
// The input card's label and kind: the listed mode of the current source
// first, else the reported label; "--" for none.
APP_EXPORT std::pair<QString, std::optional<InputKind>> currentInput(const DacPlaybackState& state,
                                                                    const QList<DacSourceMode>& modes = {});
// The input sheet's rows: one per kind, in the order kinds first occur; the
// Wi-Fi row always switches to the Wi-Fi mode of key 11, and there is none without it.
struct InputOption {
    DacSourceMode mode;
    InputKind kind;
};
APP_EXPORT QList<InputOption> inputOptions(const QList<DacSourceMode>& modes);
APP_EXPORT QList<OutputKind> outputKinds();
APP_EXPORT DacOutputPort portOf(OutputKind kind);
APP_EXPORT std::optional<OutputKind> outputKindOf(std::optional<DacOutputPort> port);
APP_EXPORT QString outputLabel(OutputKind kind);
APP_EXPORT QString outputIcon(OutputKind kind);
// The thumb's left edge on a track of `width` for a 36 px thumb.
APP_EXPORT double thumbLeft(double value, double width);
// A pointer at `x` on a track of `width`: the value, none on a track of no width.
APP_EXPORT std::optional<double> valueAt(double x, double width);
}  // namespace DacHomeRules
