#pragma once
#include "features/room_correction/dsp/room_correction_design.h"
#include <QStringList>

// Progress events of a design or a run, in the order they arrived.
struct RecordedDesignEvents {
    QStringList phases;
    QList<QVariantMap> details;
    RoomCorrectionProgress sink() {
        return [this](const QString& phase, const QVariantMap& d) {
            phases.append(phase);
            details.append(d);
        };
    }
    QVariantMap first(const QString& phase) const { return details.value(phases.indexOf(phase)); }
};
