#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The DAC's output selection: its code in the tunnel's port report and setting.
enum class DacOutputPort { xlr = 0, aux = 1, xlrAux = 2 };

namespace DacOutputPorts {
APP_EXPORT qint64 code(DacOutputPort port);
// "XLR", "RCA", "XLR,RCA".
APP_EXPORT QString label(DacOutputPort port);
// "XLR", "AUX", "XLR/AUX".
APP_EXPORT QString protocolName(DacOutputPort port);
APP_EXPORT std::optional<DacOutputPort> fromCode(qint64 code);
// The port setting payload: 2, code.
APP_EXPORT QList<int> bytes(DacOutputPort port);
APP_EXPORT QString tunnelValue(DacOutputPort port);
// A port report (0x65, code), in any form a node value arrives in.
APP_EXPORT std::optional<DacOutputPort> parse(const QVariant& raw);
APP_EXPORT std::optional<DacOutputPort> fromBytes(const QList<int>& bytes);
}  // namespace DacOutputPorts
