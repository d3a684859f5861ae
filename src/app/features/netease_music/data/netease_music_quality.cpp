#include "features/netease_music/data/netease_music_quality.h"
#include "core/log/log_categories.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/netease_music/domain/netease_quality_badge_policy.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_music_api.h"
#include <QDebug>

bool NeteaseMusicQuality::isOwnTrack(const ThirdPartyMusicInfo& track) const { return NeteaseTrackIdentity::ownsTrack(track); }

std::optional<StreamingQualityBadge> NeteaseMusicQuality::badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                                const QString& askedQuality) const {
    using P = NeteaseQualityBadgePolicy;
    const auto type =
        P::resolve({askedQuality, track.qualityLabel.value_or(QString()), track.format.value_or(QString()), word});
    if (!type) return std::nullopt;
    return StreamingQualityBadge{P::name(*type), P::label(*type)};
}

QString NeteaseMusicQuality::currentSongIdentity(const ThirdPartyMusicInfo& track) const {
    const QString id = NeteaseTrackIdentity::songId(track).value_or(QString()).trimmed();
    return id.isEmpty() ? QString() : QStringLiteral("netease:") + id;
}

bool NeteaseMusicQuality::qualityNeedsAsking(const ThirdPartyMusicInfo& track) const {
    return !NeteaseQualityBadgePolicy::resolve({track.qualityLabel.value_or(QString()), track.format.value_or(QString())});
}

QCoro::Task<Outcome<QString>> NeteaseMusicQuality::currentSongQuality() {
    if (!m_player) co_return StreamingUnavailable::failure();
    const auto reply = co_await m_player->neteaseMusicPlaybackQuality();
    if (!reply.ok()) co_return Failure{OutcomeKind::Failed, reply.error.message};
    const auto current = NetEasePlaybackQuality::fromResponse(reply->raw);
    if (!current) co_return Failure{OutcomeKind::Failed, lookupS(QLocale()).neteasePlaybackQualitySetFailed()};
    co_return NetEasePlaybackQuality::wireValue(*current);
}

QCoro::Task<Outcome<NetEasePlaybackQualityPreference>> NeteaseMusicQuality::setCurrentSongQuality(
    NetEasePlaybackQualityPreference choice) {
    using Q = NetEasePlaybackQuality;
    if (!m_player) co_return StreamingUnavailable::failure();
    const QString wire = Q::wireValue(choice);
    const auto reply = co_await m_player->setNeteaseMusicPlaybackQuality(wire);
    const S s = lookupS(QLocale());
    if (!reply.ok()) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NeteaseMusicQuality] switch to %1 failed: ").arg(wire) + reply.error.message;
        co_return Failure{OutcomeKind::Failed, s.neteasePlaybackQualitySetFailed()};
    }
    const QJsonObject& raw = reply->raw;
    if (Q::isSuccessResponse(raw) && Q::fromResponse(raw) == choice) co_return choice;
    const NetEasePlaybackQualityFailure failure = Q::failureFromResponse(raw);
    qCDebug(lcStreaming).noquote() << QStringLiteral("[NeteaseMusicQuality] switch to %1 refused, failure %2").arg(wire).arg(int(failure));
    co_return Failure{OutcomeKind::Refused, Q::failureMessage(failure, s)};
}

QCoro::Task<std::optional<QJsonObject>> NeteaseMusicQuality::readCurrentQuality() {
    if (!m_player) co_return std::nullopt;
    const auto reply = co_await m_player->neteaseMusicPlaybackQuality();
    if (!reply.ok()) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NeteaseMusicQuality] quality read failed: ") + reply.error.message;
        co_return std::nullopt;
    }
    QJsonObject raw = reply->raw;
    co_return raw;
}

QCoro::Task<std::optional<QJsonObject>> NeteaseMusicQuality::switchCurrentQuality(QString wire) {
    if (!m_player) co_return std::nullopt;
    const auto reply = co_await m_player->setNeteaseMusicPlaybackQuality(wire);
    if (!reply.ok()) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NeteaseMusicQuality] switch to %1 failed: ").arg(wire) + reply.error.message;
        co_return std::nullopt;
    }
    QJsonObject raw = reply->raw;
    co_return raw;
}
