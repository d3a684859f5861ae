/*
 * Turns the raw optional fields of a track into the texts and values shown beside it. Each
 * function reads one field, shares no state with the others and has an answer for an absent value,
 * so callers need not check first.
 */
#include "data/models/library/music_model_display.h"
#include "core/common/text_limits.h"
#include "data/models/library/music_model.h"
#include <QStringList>
#include <cmath>

namespace MusicModelDisplay {

QString displayAlbum(const MusicModel& track) {
    return track.album && !track.album->isEmpty() ? TextLimits::elided(*track.album) : QStringLiteral("未知专辑");
}

// Steps are binary, with one decimal from KB upwards: 1536 bytes gives "1.5KB". An absent size
// counts as 0 and gives "--".
QString formattedSize(const MusicModel& track) {
    const qint64 size = track.size.value_or(0);
    if (size == 0) return QStringLiteral("--");
    if (size < 1024) return QString::number(size) + u'B';
    if (size < 1048576) return QString::number(double(size) / 1024, 'f', 1) + QStringLiteral("KB");
    // The GB test has to come before the final return, which takes whatever is left as MB.
    if (size >= 1073741824) return QString::number(double(size) / 1073741824, 'f', 1) + QStringLiteral("GB");
    return QString::number(double(size) / 1048576, 'f', 1) + QStringLiteral("MB");
}

QString formattedDuration(const MusicModel& track) {
    const qint64 ms = track.duration.value_or(0);
    // Only an absent or zero duration gives the placeholder; 999 ms gives "00:00", as partial
    // seconds are cut off.
    if (ms == 0) return QStringLiteral("--:--");
    return QStringLiteral("%1:%2").arg(ms / 60000, 2, 10, QLatin1Char('0')).arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'));
}

MusicAudioQuality audioQualityType(const MusicModel& track) {
    static const QStringList lossless{"flac", "alac", "ape", "wav", "aiff", "dsd", "dsf", "dff"};
    static const QStringList lossy{"mp3", "aac", "m4a", "ogg", "wma", "opus"};
    // The lists hold lower-case names, so " FLAC " matches only after trimming and lowering; an
    // absent format becomes empty text and ends as unknown.
    const QString format = track.format.value_or(QString()).trimmed().toLower();
    if (lossless.contains(format)) return MusicAudioQuality::lossless;
    if (lossy.contains(format)) return MusicAudioQuality::lossy;
    return MusicAudioQuality::unknown;
}

std::optional<qint64> bitRateKbps(const MusicModel& track) {
    if (!track.bitRate || *track.bitRate <= 0) return std::nullopt;
    // 320000 becomes 320 and 1411200 rounds to 1411, while 9999 is still taken as kbps and
    // returned unchanged.
    if (*track.bitRate > 9999) return qint64(std::llround(double(*track.bitRate) / 1000.0));
    return track.bitRate;
}

}  // namespace MusicModelDisplay
