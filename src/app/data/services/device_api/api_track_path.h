#pragma once
#include <QRegularExpression>
#include <QString>
#include <optional>

// The track-path rules the device API needs when it sends local tracks
// ("/m/a.cue#track3" names track 3 of a CUE sheet). Kept inline and small.
namespace ApiTrackPath {

inline const QRegularExpression& trackSuffix() {
    static const QRegularExpression re(QStringLiteral("(?:#|%23)(?:track=?)?(\\d+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

inline bool isExternal(const QString& path) {
    const QString p = path.trimmed().toLower();
    for (const char* prefix : {"external_", "com.vessany.vsnplayer|", "com.vessany.vsncd|", "http://", "https://",
                               "content://", "airplay_", "airplay://"})
        if (p.startsWith(QLatin1String(prefix))) return true;
    return false;
}

inline std::optional<int> extractTrackId(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty() || isExternal(p)) return std::nullopt;
    const auto m = trackSuffix().match(p);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int id = m.captured(1).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

inline QString stripTrackSuffix(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty() || isExternal(p)) return p;
    QString out = p;
    const auto m = trackSuffix().match(out);
    if (m.hasMatch()) out.remove(m.capturedStart(), m.capturedLength());
    return out;
}

// The song path older firmware understands: a CUE sheet or disc image with a
// known track gets "#track" and the number.
inline QString legacyCompatiblePlaybackPath(const QString& path, int trackId) {
    const QString p = path.trimmed();
    static const QRegularExpression providerRow(QStringLiteral("\\|\\|\\d+$"));
    if (p.isEmpty() || isExternal(p) || providerRow.match(p).hasMatch()) return p;
    const QString base = stripTrackSuffix(p);
    const int id = trackId > 0 ? trackId : extractTrackId(p).value_or(0);
    const QString lower = base.toLower();
    if (id > 0 && (lower.endsWith(QLatin1String(".cue")) || lower.endsWith(QLatin1String(".iso"))))
        return base + QStringLiteral("#track") + QString::number(id);
    return base;
}

}  // namespace ApiTrackPath
