#include "data/models/library/folder_continuation_preview_track_identity.h"
#include "data/models/library/local_track_path_rules.h"
#include "core/net/strict_percent_decoding.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {
using namespace LocalTrackPathRules;

QString toPhysicalPath(const QString& text) {
    const QUrl url(text);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return text;
    const QString local = url.toLocalFile();
    return local.isEmpty() ? url.path() : local;
}

// The comparable form: a trailing "||n" or "#track=n"-style suffix gives the
// track id; the given id wins; the path is lower-cased.
FolderContinuationPreviewTrackIdentity comparable(const QString& path, std::optional<qint64> trackId) {
    static const QRegularExpression pipes(QStringLiteral("\\|\\|(\\d+)$"));
    static const QRegularExpression suffix(QStringLiteral("(?:#|%23)(?:track(?:=|%3d)?)?(\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const std::optional<qint64> given = trackId && *trackId >= 1 ? trackId : std::nullopt;
    if (path.isEmpty() || isExternalPath(path)) return {path.toLower(), given};
    QString rest = path;
    std::optional<qint64> found;
    for (const QRegularExpression* re : {&pipes, &suffix}) {
        const auto m = re->match(rest);
        if (m.hasMatch() && m.captured(1).toLongLong() >= 1) {
            found = m.captured(1).toLongLong();
            rest = rest.left(m.capturedStart()).trimmed();
            break;
        }
    }
    return {rest.toLower(), given ? given : found};
}

}  // namespace

FolderContinuationPreviewTrackIdentity FolderContinuationPreviewTrackIdentity::fromRaw(
    const std::optional<QString>& rawPath, std::optional<qint64> trackId) {
    const QString trimmed = rawPath.value_or(QString()).trimmed();
    const QString decoded = trimmed.isEmpty() ? trimmed : StrictPercentDecoding::decode(trimmed).value_or(trimmed);
    const auto resolved = resolveTrackId(decoded, trackId);
    return comparable(toPhysicalPath(stripTrackSuffix(decoded)), resolved);
}

bool FolderContinuationPreviewTrackIdentity::matches(const std::optional<QString>& rawPath,
                                                     std::optional<qint64> trackId) const {
    return fromRaw(rawPath, trackId) == *this;
}

bool FolderContinuationPreviewTrackIdentity::isConcrete() const {
    return !path.isEmpty() && !isSyntheticPlaybackPath(path)
           && (path.startsWith(u'/') || path.startsWith(QLatin1String("smb://")) || path.startsWith(QLatin1String("nfs://"))
               || path.startsWith(QLatin1String("cifs://")));
}
