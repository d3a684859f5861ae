#include "domain/library/cd_playback_rules.h"
#include <QRegularExpression>
#include <QUrl>

QString CdPlaybackRules::normalizeDiscId(const std::optional<QString>& discId) {
    if (!discId) return {};
    QString out = discId->trimmed();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.' ||
                          u == u'_' || u == u'-';
        if (!kept) c = u'_';
    }
    return out;
}

namespace {
int cdTrackNumber(const QString& segment) {
    bool ok = false;
    const int n = segment.toInt(&ok, 10);
    return ok ? n : 0;
}
}  // namespace

std::optional<CdMediaIdentity> CdPlaybackRules::parseMediaIdentity(const QString& mediaId) {
    const QString id = mediaId.trimmed();
    static const QRegularExpression shape(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)([^?#]*)"));
    const QRegularExpressionMatch m = shape.match(id);
    if (!m.hasMatch() || m.captured(1).toLower() != u"cd") return std::nullopt;
    QString host = m.captured(2);
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0) host = host.mid(at + 1);
    static const QRegularExpression port(QStringLiteral(":[0-9]*$"));
    host = QUrl::fromPercentEncoding(host.remove(port).toUtf8());
    QString path = m.captured(3);
    if (path.startsWith(u'/')) path.remove(0, 1);
    QStringList segments;
    if (!path.isEmpty())
        for (const QString& s : path.split(u'/')) segments << QUrl::fromPercentEncoding(s.toUtf8());

    QString disc;
    int track = 0;
    if (host.toLower() == u"disc" && segments.size() >= 3 && segments.at(1).toLower() == u"track") {
        disc = segments.at(0);
        track = cdTrackNumber(segments.at(2));
    } else if (!host.isEmpty() && host.toLower() != u"track" && segments.size() >= 2 &&
               segments.at(0).toLower() == u"track") {
        disc = host;
        track = cdTrackNumber(segments.at(1));
    } else {
        return std::nullopt;
    }
    const QString normalized = normalizeDiscId(disc);
    if (track < 1 || normalized.isEmpty()) return std::nullopt;
    return CdMediaIdentity{normalized, track};
}

std::optional<qint64> CdPlaybackRules::pollDelayMs(const CurrentCdPayload& payload, qint64 pendingForMs) {
    switch (payload.state) {
    case CurrentCdState::reading: return 1'000;
    case CurrentCdState::ready:
        if (!payload.metadataPending) return 5'000;
        return pendingForMs < kMetadataSlowAfterMs ? 2'000 : 10'000;
    case CurrentCdState::noDisc: return 3'000;
    case CurrentCdState::unsupportedDisc: return 5'000;
    case CurrentCdState::error: break;
    }
    return std::nullopt;
}

QString CdPlaybackRules::playFailureKey(const QString& reason) {
    if (reason == u"disc_changed") return QStringLiteral("cdPlayDiscChanged");
    if (reason == u"cd_not_ready") return QStringLiteral("cdPlayNotReady");
    if (reason == u"track_not_found") return QStringLiteral("cdPlayTrackNotFound");
    if (reason == u"service_start_failed") return QStringLiteral("cdPlayServiceStartFailed");
    if (reason == u"confirmation_timeout") return QStringLiteral("cdPlayPreparingTimeout");
    return QStringLiteral("playFailedRetry");
}

bool CdPlaybackRules::reloadsAfterRefusal(const QString& reason) {
    return reason == u"disc_changed" || reason == u"cd_not_ready" || reason == u"track_not_found";
}
