/*
 * Builds a room profile entry from JSON through the lenient value readers, so a missing or
 * malformed field leaves a default instead of rejecting the profile.
 */
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/sound_processing_values.h"

RoomCorrectionProfileSummary RoomCorrectionProfileSummary::fromJson(const QJsonObject& o) {
    RoomCorrectionProfileSummary p;
    p.profileId = SoundProcessingValues::text(o.value(QLatin1String("profileId")));
    p.name = SoundProcessingValues::text(o.value(QLatin1String("name"))).trimmed();
    const qint64 created = SoundProcessingValues::integer(o.value(QLatin1String("createdAtEpochMs")));
    // integer() answers 0 for absent or unreadable input, so zero and negative times stay unset.
    if (created > 0) p.createdAtEpochMs = created;
    p.calibratedMicrophone = SoundProcessingValues::flag(o.value(QLatin1String("calibratedMicrophone")));
    p.active = SoundProcessingValues::flag(o.value(QLatin1String("active")));
    p.measurementPointCount = int(SoundProcessingValues::integer(o.value(QLatin1String("measurementPointCount"))));
    return p;
}
