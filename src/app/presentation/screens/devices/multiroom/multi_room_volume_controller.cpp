/*
 * Keeps the caller's dB value as given and clamps it only for display, so a stored 5 is shown as
 * "0 dB".
 */
#include "presentation/screens/devices/multiroom/multi_room_volume_controller.h"
#include <algorithm>
#include <cmath>

void MultiRoomVolumeController::setVolumeDb(int db) {
    if (db == m_volumeDb) return;
    m_volumeDb = db;
    emit volumeDbChanged();
}

int MultiRoomVolumeController::reportedDb(double sliderValue) {
    // NaN and both infinities report the minimum, -64.
    if (!std::isfinite(sliderValue)) return kMinDb;
    // Clamping before rounding keeps huge values within what int can hold; -20.5 then becomes -21.
    const double bounded = std::clamp(sliderValue, double(kMinDb), double(kMaxDb));
    return clampDb(int(std::lround(bounded)));
}

int MultiRoomVolumeController::clampDb(int db) { return std::clamp(db, kMinDb, kMaxDb); }

QString MultiRoomVolumeController::textFor(int db) { return QString::number(db) + QStringLiteral(" dB"); }
#include "moc_multi_room_volume_controller.cpp"
