/*
 * Reduces raw playback paths to a comparable form, so that different spellings of one track
 * compare equal. fromRaw works in a fixed order: trim, percent-decode, resolve the track number,
 * strip its suffix, turn a file URI into a path, then apply the shared path rules. matches puts a
 * raw path through the same steps.
 */
#include "data/models/library/folder_continuation_preview_track_identity.h"
#include "domain/playback/local_track_path_utils.h"
#include "core/net/strict_percent_decoding.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

QString toPhysicalPath(const QString& text) {
    const QUrl url(text);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return text;
    const QString local = url.toLocalFile();
    return local.isEmpty() ? url.path() : local;
}

// The comparable form: the shared local-path rules; the given id wins.
FolderContinuationPreviewTrackIdentity comparable(const QString& path, std::optional<qint64> trackId) {
    const auto parsed = LocalTrackPathUtils::parseComparablePlaybackPath(path, trackId);
    return {parsed.comparablePath, parsed.trackId};
}

}  // namespace

FolderContinuationPreviewTrackIdentity FolderContinuationPreviewTrackIdentity::fromRaw(
    const std::optional<QString>& rawPath, std::optional<qint64> trackId) {
    const QString trimmed = rawPath.value_or(QString()).trimmed();
    // When decoding fails, the whole trimmed text is kept rather than a partly decoded one.
    const QString decoded = trimmed.isEmpty() ? trimmed : StrictPercentDecoding::decode(trimmed).value_or(trimmed);
    // The track number must be resolved while the text still has its suffix; the next line strips
    // it.
    const auto resolved = LocalTrackPathUtils::resolveTrackId(decoded, trackId);
    return comparable(toPhysicalPath(LocalTrackPathUtils::stripTrackSuffix(decoded)), resolved);
}

bool FolderContinuationPreviewTrackIdentity::matches(const std::optional<QString>& rawPath,
                                                     std::optional<qint64> trackId) const {
    // Only the argument is normalized, so this identity must already be in the form fromRaw gives.
    return fromRaw(rawPath, trackId) == *this;
}

bool FolderContinuationPreviewTrackIdentity::isConcrete() const {
    // The prefix tests are case-sensitive and rely on the path being lower-cased already. A
    // relative path such as "music/a.flac" is not concrete.
    return !path.isEmpty() && !LocalTrackPathUtils::isSyntheticPlaybackPath(path)
           && (path.startsWith(u'/') || path.startsWith(QLatin1String("smb://")) || path.startsWith(QLatin1String("nfs://"))
               || path.startsWith(QLatin1String("cifs://")));
}
