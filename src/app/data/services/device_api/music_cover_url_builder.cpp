#include "data/services/device_api/music_cover_url_builder.h"
#include <QUrl>

std::optional<QString> MusicCoverUrlBuilder::build(const std::optional<QString>& path, const QString& baseUrl) {
    const QString reference = path.value_or(QString()).trimmed();
    if (reference.isEmpty()) return std::nullopt;
    if (reference.startsWith(u"http://", Qt::CaseInsensitive) || reference.startsWith(u"https://", Qt::CaseInsensitive))
        return reference;
    QString base = baseUrl.trimmed();
    if (base.isEmpty()) return std::nullopt;
    if (base.endsWith(u'/')) base.chop(1);
    // Form encoding: unreserved kept, blank as "+", everything else %XX.
    const QByteArray encoded = QUrl::toPercentEncoding(reference).replace("%20", "+");
    return base + QStringLiteral("/music/cover?path=") + QString::fromLatin1(encoded);
}
