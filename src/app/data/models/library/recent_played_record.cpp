/*
 * Reads one history entry as a song plus its record id and play time, with the read options
 * deciding which of those must be present. The same contract flag is stored in the record and
 * later selects the form of its stable key.
 */
#include "data/models/library/recent_played_record.h"
#include "core/json/json_reader.h"

std::optional<qint64> RecentPlayedRecord::readPositiveIntOrNull(const QJsonObject& json, const QStringList& keys) {
    for (const auto& key : keys) {
        const auto n = JsonReader::wholeNumber(json.value(key));
        // A zero or negative value does not end the search: with keys recordId and id,
        // {"recordId": 0, "id": 7} gives 7.
        if (n && *n > 0) return n;
    }
    return std::nullopt;
}

std::optional<RecentPlayedRecord> RecentPlayedRecord::tryFromJson(const QJsonObject& json,
                                                                  const ReadOptions& options, QString* error) {
    auto fail = [&](const QString& message) -> std::optional<RecentPlayedRecord> {
        if (error) *error = message;
        return std::nullopt;
    };
    // The song fields sit in the same object as the record fields, and the song reader puts its
    // own reason in error.
    auto music = MusicModel::tryFromJson(json, error);
    if (!music) return std::nullopt;
    if (music->path.trimmed().isEmpty()) return fail(QStringLiteral("最近播放歌曲路径为空"));
    const auto id = readPositiveIntOrNull(json, options.idKeys);
    const auto playTime = readPositiveIntOrNull(json, {QStringLiteral("lastPlayTime"), QStringLiteral("last_play_time")});
    if (options.requireRecordId && !id)
        return fail(QStringLiteral("最近播放记录字段无效：") + options.idKeys.value(0));
    if (options.requireLastPlayTime && !playTime) return fail(QStringLiteral("最近播放记录字段无效：lastPlayTime"));
    RecentPlayedRecord r;
    // The fallback to the song id must be read before the song is moved into the record below.
    r.recordId = id ? *id : music->id.value_or(0);
    r.lastPlayTime = playTime.value_or(0);
    r.music = std::move(*music);
    r.hasAuthoritativeRecordId = options.hasAuthoritativeRecordId;
    return r;
}

// Record 42 under the authoritative contract gives "记录:42". An older one with id 7 played at 1000
// gives "旧版:7:1000:" followed by the song's playback identity; the prefixes keep the two forms
// apart.
QString RecentPlayedRecord::stableKey() const {
    if (hasAuthoritativeRecordId && recordId > 0) return QStringLiteral("记录:") + QString::number(recordId);
    const qint64 id = recordId >= 1 ? recordId : music.id.value_or(0);
    return QStringLiteral("旧版:") + QString::number(id) + u':' + QString::number(lastPlayTime) + u':' +
           music.playbackIdentity();
}

// Id, time and contract flag stay. An older key contains the song's identity, so it can change
// with the new song.
RecentPlayedRecord RecentPlayedRecord::copyWith(const MusicModel& other) const {
    RecentPlayedRecord r = *this;
    r.music = other;
    return r;
}
