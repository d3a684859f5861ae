/*
 * Tells file paths from source ids and web addresses, and reads or removes the track suffix of a
 * file path. Resolving and stripping share one pattern and one external check, so both agree on
 * what a suffix is.
 */
#include "data/models/library/local_track_path_rules.h"
#include <QRegularExpression>

namespace LocalTrackPathRules {
namespace {
const QRegularExpression& trackSuffix() {
    // Anchored at the end: "/m/a.iso#track=3" captures 3, while "/m/#3/a.flac" does not match.
    static const QRegularExpression re(QStringLiteral("(?:#|%23)(?:track=?)?(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
}  // namespace

bool isSyntheticPlaybackPath(const QString& path) {
    const QString p = path.trimmed().toLower();
    return p.startsWith(QLatin1String("external_")) || p.startsWith(QLatin1String("com.vessany.vsnplayer|"))
           || p.startsWith(QLatin1String("com.vessany.vsncd|"));
}

bool isExternalPath(const QString& path) {
    // The address prefixes are compared without trimming, so callers pass a trimmed path, as the
    // two functions below do.
    const QString p = path.toLower();
    return isSyntheticPlaybackPath(path) || p.startsWith(QLatin1String("http://")) || p.startsWith(QLatin1String("https://"))
           || p.startsWith(QLatin1String("content://")) || p.startsWith(QLatin1String("airplay_"))
           || p.startsWith(QLatin1String("airplay://"));
}

std::optional<qint64> resolveTrackId(const QString& path, std::optional<qint64> trackId) {
    // An id of 0 or less counts as not given, and the path is tried instead.
    if (trackId && *trackId >= 1) return trackId;
    const QString p = path.trimmed();
    if (p.isEmpty() || isExternalPath(p)) return std::nullopt;
    const auto m = trackSuffix().match(p);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    // Digits too large for 64 bits give none, while "#0" gives 0.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString stripTrackSuffix(const QString& path) {
    QString p = path.trimmed();
    if (p.isEmpty() || isExternalPath(p)) return p;
    const auto m = trackSuffix().match(p);
    if (m.hasMatch()) p.remove(m.capturedStart(), m.capturedLength());
    return p;
}
}  // namespace LocalTrackPathRules
