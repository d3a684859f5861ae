#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "domain/search/search_hit_rules.h"
#include "providers/search_provider.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include "presentation/screens/search/search_results_controller.h"

namespace {
QString jsonText(const QJsonObject& item, std::initializer_list<const char*> keys) {
    return StreamingSearchHits::firstText(item, keys);
}
}  // namespace

QString SearchResultsController::streamingCollectionIdentity(SearchMusicSource source, const QJsonObject& item) {
    return source == SearchMusicSource::QqMusic ? SearchHandOverPolicy::qqIdentity(item)
                                                : jsonText(item, {"id", "albumId", "singerId"});
}

QVariantMap SearchResultsController::streamingCollectionRow(SearchMusicSource source, const QJsonObject& item, int tab) {
    const QString id = jsonText(item, {"id", "albumId", "singerId"});
    const auto subtitleKeys = tab == 1 ? std::initializer_list<const char*>{"artistName", "subtitle", "singerName"}
                                       : std::initializer_list<const char*>{"subtitle"};
    return {{"key", SearchHitRules::sourceWord(source) + (tab == 1 ? QStringLiteral("_album_") : QStringLiteral("_artist_")) + id},
            {"title", jsonText(item, {"title", "name", "albumName", "singerName"})},
            {"subtitle", jsonText(item, subtitleKeys)},
            // Further pages drop a hit already shown by this.
            {"identity", streamingCollectionIdentity(source, item)}};
}

QVariantMap SearchResultsController::qqSongRow(const QJsonObject& item) const {
    QqMusicQueueHandOver* qq = m_services ? m_services->queueHandOvers().qqMusic : nullptr;
    const bool qqPending = qq && qq->hasPendingPlayback();
    const QString key = qqKey(item);
    const bool pending = !m_pendingKey.isEmpty() && m_pendingKey == key;
    const bool playable = SearchHandOverPolicy::qqPlayable(item);
    return {{"key", key},
            {"source", int(SearchMusicSource::QqMusic)},
            {"title", jsonText(item, {"title", "name"})},
            {"subtitle", jsonText(item, {"artist", "singerName", "subtitle"})},
            {"format", QString()},
            {"favorite", QVariant()},
            {"coverArt", jsonText(item, {"coverUrl", "cover", "albumCover"})},
            {"identity", SearchHandOverPolicy::qqIdentity(item)},
            {"state", SearchHandOverPolicy::qqRowState(qq ? qq->playbackVisualState(item) : QString(), pending)},
            {"hasActions", true},
            {"playable", playable},
            // While any hit prepares, QQ Music rows wait.
            {"tappable", playable && m_pendingKey.isEmpty() && !qqPending}};
}

QString SearchResultsController::qqKey(const QJsonObject& item) {
    return QStringLiteral("search-song:qq:") + SearchHandOverPolicy::qqIdentity(item);
}

std::optional<QJsonObject> SearchResultsController::qqItemFor(const QString& key) const {
    if (!m_search || !key.startsWith(u"search-song:qq:")) return std::nullopt;
    for (const QJsonObject& item : laneRecords(SearchMusicSource::QqMusic, 0))
        if (qqKey(item) == key) return item;
    return std::nullopt;
}

bool SearchResultsController::qqPendingPlaying() const {
    QqMusicQueueHandOver* qq = m_services ? m_services->queueHandOvers().qqMusic : nullptr;
    return qq && m_pendingQqItem && qq->playbackVisualState(*m_pendingQqItem) == u"playing";
}

void SearchResultsController::showQqMusicMore(const QString& key) {
    if (const auto item = qqItemFor(key)) showQqMusicMoreOf(*item);
}

void SearchResultsController::showQqMusicMoreOf(const QJsonObject& item) {
    Async::startDetached(runQqMusicMore(item), "search qq music more");
}

QCoro::Task<> SearchResultsController::runQqMusicMore(QJsonObject item) {
    QPointer<SearchResultsController> self(this);
    QPointer<SearchTabServices> services = m_services;
    QqMusicQueueHandOver* qq = services ? services->queueHandOvers().qqMusic : nullptr;
    if (!qq) {
        emit toastRequested(kSongActionsUnavailable, QString());
        co_return;
    }
    Outcome<> opened;
    try {
        const auto choice = co_await qq->showSongActionSheet(std::move(item));
        if (!self) co_return;
        if (!choice.ok()) {
            emit toastRequested(kSongActionsUnavailable, QString());
            co_return;
        }
        if (choice->entry == u"album") opened = co_await qq->openAlbum(choice->item);
        else if (choice->entry == u"artist") opened = co_await qq->openArtist(SearchHandOverPolicy::qqArtistOf(choice->item));
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("SearchScreen: QQ 音乐歌曲操作失败: ") + QString::fromUtf8(e.what());
        opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (self && !opened.ok()) emit toastRequested(kSongActionsUnavailable, QString());
}
