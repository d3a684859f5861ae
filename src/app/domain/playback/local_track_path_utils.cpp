/*
 * Splits local paths into a base path and a track number, and builds the "#track" and "||" forms
 * back from those parts. Paths are trimmed first, and the parsing and building methods leave
 * external ones uncut, since a "#3" there may belong to the address. Where a caller also supplies
 * a track number of at least 1, it outranks one found in the path.
 */
#include "domain/playback/local_track_path_utils.h"

namespace {

std::optional<qint64> localTrackPositive(std::optional<qint64> n) {
    return n && *n >= 1 ? n : std::nullopt;
}

// A digit run that does not fit 64 bits is no number.
std::optional<qint64> localTrackParseInt(const QString& digits) {
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Takes "||n" (n >= 1) off the end; the bars must start at index 1 or later.
std::optional<qint64> takePlayAllSuffix(QString& path) {
    // The last pair of bars counts, so "/m/a||b||5" yields 5 and leaves "/m/a||b".
    const qsizetype bars = path.lastIndexOf(QLatin1String("||"));
    if (bars < 1) return std::nullopt;
    const auto n = localTrackPositive(localTrackParseInt(path.mid(bars + 2)));
    // The path is cut only for a valid number; "/m/a.flac||0" stays whole and yields none.
    if (n) path = path.left(bars).trimmed();
    return n;
}

}  // namespace

const QRegularExpression& LocalTrackPathUtils::trackSuffixPattern() {
    // The digits must end the text, and "track" is optional, so "#3" and "#track=3" both match
    // while "#3.flac" does not.
    static const QRegularExpression re(QStringLiteral("(?:#|%23)(?:track=?)?(\\d+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& LocalTrackPathUtils::comparableTrackSuffixPattern() {
    static const QRegularExpression re(QStringLiteral("(?:#|%23)(?:track(?:=|%3D)?)?(\\d+)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool LocalTrackPathUtils::isSyntheticPlaybackPath(const QString& path) {
    const QString p = path.trimmed().toLower();
    return p.startsWith(QLatin1String("external_")) || p.startsWith(QLatin1String("com.vessany.vsnplayer|"))
           || p.startsWith(QLatin1String("com.vessany.vsncd|"));
}

bool LocalTrackPathUtils::isExternalPath(const QString& path) {
    const QString p = path.toLower();
    return isSyntheticPlaybackPath(path) || p.startsWith(QLatin1String("http://"))
           || p.startsWith(QLatin1String("https://")) || p.startsWith(QLatin1String("content://"))
           || p.startsWith(QLatin1String("airplay_")) || p.startsWith(QLatin1String("airplay://"));
}

LocalTrackPlaybackPath LocalTrackPathUtils::parseComparablePlaybackPath(const QString& path,
                                                                        std::optional<qint64> trackId) {
    QString p = path.trimmed();
    const auto given = localTrackPositive(trackId);
    // An external path keeps its suffix and is only lower-cased; the caller's number is still
    // passed on.
    if (p.isEmpty() || isExternalPath(p)) return {p.toLower(), given};
    std::optional<qint64> found = takePlayAllSuffix(p);
    if (!found) {
        const auto m = comparableTrackSuffixPattern().match(p);
        if (m.hasMatch()) {
            found = localTrackPositive(localTrackParseInt(m.captured(1)));
            // "#track0" is no valid number, so it stays part of the comparable path.
            if (found) p = p.left(m.capturedStart()).trimmed();
        }
    }
    // The suffix is cut even when the caller's number wins: "/m/A.cue#track3" with 5 gives
    // "/m/a.cue" and 5.
    return {p.toLower(), given ? given : found};
}

std::optional<qint64> LocalTrackPathUtils::extractTrackId(const QString& path) {
    const QString p = path.trimmed();
    if (p.isEmpty() || isExternalPath(p)) return std::nullopt;
    const auto m = trackSuffixPattern().match(p);
    // Unlike parseComparablePlaybackPath, this lets 0 through: "/m/a.cue#track0" yields 0.
    return m.hasMatch() ? localTrackParseInt(m.captured(1)) : std::nullopt;
}

std::optional<qint64> LocalTrackPathUtils::resolveTrackId(const QString& path, std::optional<qint64> trackId) {
    if (const auto given = localTrackPositive(trackId)) return given;
    return extractTrackId(path);
}

QString LocalTrackPathUtils::stripTrackSuffix(const QString& path) {
    QString p = path.trimmed();
    if (p.isEmpty() || isExternalPath(p)) return p;
    const auto m = trackSuffixPattern().match(p);
    if (m.hasMatch()) p.remove(m.capturedStart(), m.capturedLength());
    return p;
}

QString LocalTrackPathUtils::buildLegacyCompatiblePlaybackPath(const QString& path, std::optional<qint64> trackId) {
    static const QRegularExpression playAll(QStringLiteral("\\|\\|\\d+$"));
    const QString p = path.trimmed();
    if (p.isEmpty() || isExternalPath(p)) return p;
    // Read before the suffix is stripped, as the number may exist nowhere else.
    const auto n = parseComparablePlaybackPath(p, trackId).trackId;
    if (playAll.match(p).hasMatch()) return p;
    const QString base = stripTrackSuffix(p);
    const QString lower = base.toLower();
    // Only CUE and ISO files get the number back: "/m/a.iso%23TRACK2" becomes "/m/a.iso#track2",
    // while "/m/a.flac#3" becomes "/m/a.flac".
    if (n && (lower.endsWith(QLatin1String(".cue")) || lower.endsWith(QLatin1String(".iso"))))
        return base + QStringLiteral("#track") + QString::number(*n);
    return base;
}

QString LocalTrackPathUtils::buildPlayMusicAllPath(const QString& path, std::optional<qint64> trackId) {
    QString p = path.trimmed();
    if (p.isEmpty()) return p;
    // Cuts the bars off p in place, so this must run before extractTrackId and stripTrackSuffix,
    // which look for a suffix at the very end. It also keeps "/m/a.cue||3" from ending up with two
    // pairs of bars.
    const auto q = takePlayAllSuffix(p);
    std::optional<qint64> n = localTrackPositive(trackId);
    if (!n) n = q;
    if (!n) n = extractTrackId(p);
    const QString base = stripTrackSuffix(p);
    // The range check matters because extractTrackId can return 0; "/m/a.cue#track0" then gives
    // plain "/m/a.cue".
    if (!base.isEmpty() && n && *n >= 1) return base + QStringLiteral("||") + QString::number(*n);
    return base;
}
