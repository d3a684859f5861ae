#include "features/netease_music/application/netease_mine_provider.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_music_api.h"
#include <QPointer>

std::optional<NetEasePlaybackQualityPreference> NetEaseMineProvider::defaultQualityOf(const QJsonObject& reply) {
    // The answer to a question about the default names it as its default key, or, as some
    // players do, as the plain quality key of that answer.
    if (const auto named = NetEasePlaybackQuality::defaultFromResponse(reply)) return named;
    return NetEasePlaybackQuality::fromResponse(reply);
}

QCoro::Task<> NetEaseMineProvider::loadMineData() {
    QPointer<NetEaseMineProvider> self(this);
    const quint64 load = ++m_loads;
    m_errorMessage.reset();
    emit changed();
    // All three start at once; each is awaited in turn.
    auto profileTask = m_data.getMineProfile();
    auto summaryTask = m_data.getMineSummary();
    auto qualityTask = m_player.neteaseMusicDefaultPlaybackQuality();
    const auto profile = co_await std::move(profileTask);
    const auto summary = co_await std::move(summaryTask);
    const auto quality = co_await std::move(qualityTask);
    // A newer load has the say.
    if (!self || load != m_loads) co_return;
    // Only the user's data fail a load; the player's quality stands on its own answer, and a
    // player without the quality routes keeps the quality shown.
    if (!profile || !summary) {
        const Failure& failure = !profile ? profile.failure() : summary.failure();
        m_errorMessage = lookupS(QLocale::system())
                             .neteasePlaylistLoadFailed(StreamingFailureText::message(failure, QLocale::system().name()));
    } else {
        m_profile = *profile;
        m_summary = *summary;
    }
    const QJsonObject raw = quality.ok() ? quality->raw : QJsonObject();
    if (const auto current = defaultQualityOf(raw)) m_preference = *current;
    if (const auto supported = NetEasePlaybackQuality::supportedFromResponse(raw); !supported.isEmpty())
        m_supported = supported;
    emit changed();
}

QCoro::Task<bool> NetEaseMineProvider::setPlaybackQualityPreference(Preference preference) {
    if (m_saving || preference == m_preference) co_return true;
    if (!m_supported.contains(preference)) co_return false;
    QPointer<NetEaseMineProvider> self(this);
    m_saving = true;
    emit changed();
    const auto reply = co_await m_player.setNeteaseMusicDefaultPlaybackQuality(NetEasePlaybackQuality::wireValue(preference));
    if (!self) co_return false;
    const bool confirmed = reply.ok() && NetEasePlaybackQuality::isSuccessResponse(reply->raw) &&
                           defaultQualityOf(reply->raw) == preference;
    if (confirmed) m_preference = preference;
    m_saving = false;
    emit changed();
    co_return confirmed;
}
#include "moc_netease_mine_provider.cpp"
