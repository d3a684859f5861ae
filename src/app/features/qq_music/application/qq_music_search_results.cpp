#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/qq_music/application/qq_music_search.h"
#include "features/qq_music/application/qq_music_search_hand_over_rules.h"

// The results page's flows of QQ Music items: always the service's own queue,
// and its song sheet with the album and artist pages.

QString QqMusicSearch::recordIdentity(const QJsonObject& record) const {
    return QqMusicSearchHandOverRules::identity(record);
}

bool QqMusicSearch::recordPlayable(const QJsonObject& record) const { return QqMusicSearchHandOverRules::playable(record); }

QString QqMusicSearch::recordRowState(const QJsonObject& record, bool pending) const {
    return QqMusicSearchHandOverRules::rowState(m_handOver->playbackVisualState(record), pending);
}

bool QqMusicSearch::recordIsPlaying(const QJsonObject& record) const {
    return m_handOver->playbackVisualState(record) == u"playing";
}

std::optional<std::pair<QString, QJsonObject>> QqMusicSearch::recordPlayNext(const QJsonObject& record) const {
    // The row's button is off for such a song; a stray call does nothing either.
    if (!recordPlayable(record)) return std::nullopt;
    return QqMusicSearchHandOverRules::playNextRequest(record);
}

QCoro::Task<> QqMusicSearch::playRecord(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                        QJsonObject record, QList<QJsonObject> records) {
    if (host->deviceSwitched(generation)) co_return;
    if (m_handOver->hasPendingPlayback()) {
        host->clearPreparing(generation);
        co_return;
    }
    if (records.isEmpty()) records = host->laneRecords(StreamingSearchKind::Songs);
    const int index = QqMusicSearchHandOverRules::queueIndex(records, record);
    if (index < 0) {
        host->clearPreparing(generation);
        host->toast(QString(), kNotInResults);
        co_return;
    }
    Outcome<QJsonObject> reply;
    try {
        reply = co_await m_handOver->playPlaylist(records, index);
    } catch (const std::exception& e) {
        if (!host->alive()) co_return;
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] QQ 音乐播放失败: ") + QString::fromUtf8(e.what());
        host->clearPreparing(generation);
        host->toast(QString(), kPlayFailed);
        co_return;
    }
    if (!host->alive()) co_return;
    if (reply.ok() && QqMusicSearchHandOverRules::replyOk(reply.value())) co_return;
    host->clearPreparing(generation);
    const QString message = reply.ok() ? reply->value(QLatin1String("message")).toVariant().toString() : QString();
    host->toast(QString(), message.isEmpty() ? kPlayFailed : message);
}

QCoro::Task<> QqMusicSearch::showRecordMore(std::shared_ptr<StreamingSearchHost> host, QJsonObject record) {
    Outcome<> opened;
    try {
        const auto choice = co_await m_handOver->showSongActionSheet(std::move(record));
        if (!host->alive()) co_return;
        if (!choice.ok()) {
            host->toast(StreamingSearchHost::kActionsUnavailable, QString());
            co_return;
        }
        if (choice->entry == u"album") opened = co_await m_handOver->openAlbum(choice->item);
        else if (choice->entry == u"artist")
            opened = co_await m_handOver->openArtist(QqMusicSearchHandOverRules::artistOf(choice->item));
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] QQ 音乐歌曲操作失败: ") + QString::fromUtf8(e.what());
        opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (host->alive() && !opened.ok()) host->toast(StreamingSearchHost::kActionsUnavailable, QString());
}

QCoro::Task<Outcome<>> QqMusicSearch::openAlbum(StreamingSearchHit hit) {
    if (!m_handOver) co_return StreamingUnavailable::failure();
    co_return co_await m_handOver->openAlbum(hit.payload);
}

QCoro::Task<Outcome<>> QqMusicSearch::openArtist(StreamingSearchHit hit) {
    if (!m_handOver) co_return StreamingUnavailable::failure();
    QJsonObject singer = hit.payload;
    if (!singer.contains(QLatin1String("id")) && !hit.id.isEmpty()) singer.insert(QStringLiteral("id"), hit.id);
    if (!singer.contains(QLatin1String("name")) && !hit.title.isEmpty()) singer.insert(QStringLiteral("name"), hit.title);
    co_return co_await m_handOver->openArtist(singer);
}
