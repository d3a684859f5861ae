#include "presentation/widgets/library/library_song_actions.h"
#include "domain/device/device_identity_policy.h"

bool LibrarySongActions::isCurrentDevice(const QString& sn) const {
    // Serials are compared normalised: "aa-bb" and "AA_BB" are one player.
    return !sn.trimmed().isEmpty() && isPrimaryControlAvailable() &&
           DeviceIdentityPolicy::serialsMatch(sn, currentDeviceSn());
}
#include "moc_library_song_actions.cpp"
