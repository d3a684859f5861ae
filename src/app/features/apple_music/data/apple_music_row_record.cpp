#include "features/apple_music/data/apple_music_row_record.h"

namespace {
// The hooks sit below this record: they read its song through the converter.
void amRegisterRowSong() {
    QMetaType::registerConverter<AppleMusicRowRecord, AppleMusicRowSong>(&AppleMusicRowRecord::rowSong);
}
Q_CONSTRUCTOR_FUNCTION(amRegisterRowSong)
}  // namespace

std::optional<AppleMusicRowRecord> AppleMusicRowRecord::of(const StreamingRow& row) {
    if (row.record.metaType() != QMetaType::fromType<AppleMusicRowRecord>()) return std::nullopt;
    return row.record.value<AppleMusicRowRecord>();
}

AppleMusicRowSong AppleMusicRowRecord::rowSong() const {
    if (queued) return {queued->playableSongId, queued->id};
    if (track) return {track->playableSongId, track->id};
    if (item) return {item->playableSongId, item->id};
    return {};
}
#include "moc_apple_music_row_record.cpp"
