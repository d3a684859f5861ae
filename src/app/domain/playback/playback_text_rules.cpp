#include "domain/playback/playback_text_rules.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>

using Text = PlaybackTextRules::Text;

bool PlaybackTextRules::isBlank(const Text& text) { return !text || text->trimmed().isEmpty(); }

Text PlaybackTextRules::trimmedOrNone(const Text& text) {
    if (isBlank(text)) return std::nullopt;
    return text->trimmed();
}

bool PlaybackTextRules::equalsIgnoringCase(const Text& a, const Text& b) {
    return a && b && a->trimmed().toLower() == b->trimmed().toLower();
}

QString PlaybackTextRules::identifierPart(const Text& text) { return text ? text->trimmed().toLower() : QString(); }

QString PlaybackTextRules::normalizeArtistList(const Text& artist) {
    const QString lower = identifierPart(artist);
    if (lower.isEmpty()) return {};
    static const QRegularExpression separators(QStringLiteral("\\s*(?:/|、|,|，|;|；|&|\\+)\\s*"));
    QString joined = lower;
    joined.replace(separators, QStringLiteral("|"));
    QStringList names;
    for (const QString& part : joined.split(u'|')) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) names << name;
    }
    std::sort(names.begin(), names.end());  // code-unit order, locale-independent
    return names.join(u'|');
}

bool PlaybackTextRules::artistsMatchLoosely(const Text& a, const Text& b) {
    if (isBlank(a) || isBlank(b)) return true;
    if (equalsIgnoringCase(a, b)) return true;
    const QString la = normalizeArtistList(a);
    return !la.isEmpty() && la == normalizeArtistList(b);
}

bool PlaybackTextRules::isUnknownArtistLabel(const QString& artist) {
    static const QStringList labels{QStringLiteral("unknown artist"), QStringLiteral("unknown"),
                                    QStringLiteral("<unknown>"), QStringLiteral("未知艺术家"),
                                    QStringLiteral("未知歌手")};
    return labels.contains(artist.trimmed().toLower());
}

bool PlaybackTextRules::isLocalPlaybackPackage(const Text& package) {
    const QString p = identifierPart(package);
    return p == QLatin1String(kLocalPlayerPackage) || p == QLatin1String(kAudioEnginePackage);
}

bool PlaybackTextRules::isInternalPlaybackPackage(const Text& package) {
    return isLocalPlaybackPackage(package) || identifierPart(package) == QLatin1String(kCdPlayerPackage);
}

bool PlaybackTextRules::isAppPackage(const Text& package) {
    const QString p = identifierPart(package);
    if (p.isEmpty() || isInternalPlaybackPackage(p)) return false;
    static const QRegularExpression shape(QStringLiteral("^[a-z_][a-z0-9_]*(?:\\.[a-z_][a-z0-9_]*)+$"));
    return shape.match(p).hasMatch();
}

QString PlaybackTextRules::canonicalControlPackage(const QString& package) {
    return isLocalPlaybackPackage(package) ? QString::fromLatin1(kLocalPlayerPackage) : package;
}

bool PlaybackTextRules::isExplicitNonLocalSource(const Text& sourcePlatform) {
    const QString s = identifierPart(sourcePlatform);
    if (s.isEmpty() || isInternalPlaybackPackage(s)) return false;
    static const QStringList localWords{QStringLiteral("device"), QStringLiteral("disk"), QStringLiteral("file"),
                                        QStringLiteral("local"), QStringLiteral("scanner")};
    if (localWords.contains(s) || s.startsWith(QLatin1String("disk|"))) return false;
    return true;
}

QString PlaybackTextRules::stripTrackSuffix(const QString& path) {
    static const QRegularExpression suffix(QStringLiteral("(?:#|%23)(?:track(?:=|%3D)?)?\\d+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = path.trimmed();
    text.remove(suffix);
    return text;
}

QString PlaybackTextRules::comparablePlaybackPath(const QString& path, const StreamingPlaybackHookSet& hooks) {
    const QString text = stripTrackSuffix(path);
    if (text.isEmpty()) return {};
    if (const auto comparable = hooks.comparableSongPath(text)) return *comparable;
    return text.toLower();
}

bool PlaybackTextRules::hasConcreteLocalPath(const QString& path) {
    const QString text = path.trimmed();
    if (text.isEmpty() || LocalTrackPathUtils::isSyntheticPlaybackPath(text)) return false;
    const QString lower = text.toLower();
    return text.startsWith(u'/') || lower.startsWith(QLatin1String("file://")) ||
           lower.startsWith(QLatin1String("content://"));
}

Text PlaybackTextRules::localFileIdentityPath(const QString& path) {
    if (!hasConcreteLocalPath(path)) return std::nullopt;
    const QString text = path.trimmed();
    if (text.startsWith(u'/')) return text;
    const QUrl url(text);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return std::nullopt;
    const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
    return QStringLiteral("/") + segments.join(u'/');
}

QString PlaybackTextRules::formatTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto minutes = static_cast<qint64>(std::floor(seconds / 60));
    const auto rest = static_cast<qint64>(std::floor(std::fmod(seconds, 60)));
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar(u'0')).arg(rest, 2, 10, QChar(u'0'));
}
