#include "data/models/library/folder_continuation_preview_track_identity.h"
#include "core/policies/local_track_path_utils.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

// Percent-decoding that refuses malformed escapes and invalid UTF-8 ("+" stays "+").
std::optional<QString> strictPercentDecode(const QString& text) {
    static const QRegularExpression badEscape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (badEscape.match(text).hasMatch()) return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return decoded;
}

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
    const QString decoded = trimmed.isEmpty() ? trimmed : strictPercentDecode(trimmed).value_or(trimmed);
    const auto resolved = LocalTrackPathUtils::resolveTrackId(decoded, trackId);
    return comparable(toPhysicalPath(LocalTrackPathUtils::stripTrackSuffix(decoded)), resolved);
}

bool FolderContinuationPreviewTrackIdentity::matches(const std::optional<QString>& rawPath,
                                                     std::optional<qint64> trackId) const {
    return fromRaw(rawPath, trackId) == *this;
}

bool FolderContinuationPreviewTrackIdentity::isConcrete() const {
    return !path.isEmpty() && !LocalTrackPathUtils::isSyntheticPlaybackPath(path)
           && (path.startsWith(u'/') || path.startsWith(QLatin1String("smb://")) || path.startsWith(QLatin1String("nfs://"))
               || path.startsWith(QLatin1String("cifs://")));
}
