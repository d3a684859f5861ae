#include "core/async/timed_task.h"
#include "domain/search/search_hit_rules.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"
#include "features/apple_music/application/apple_music_search.h"
#include "features/apple_music/application/apple_music_search_hand_over_rules.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include <stdexcept>

// The results page's flows of Apple Music hits: the service's own queue after
// a sign-in check when the player cannot keep its queue, and the song sheet's entries.

namespace {
// A hand-over's reply, or its exception as a failure: it runs under a time
// limit, where nobody else would see the exception. `thrown`, when given,
// keeps the exception's text apart from a failure the service reported.
template <class T>
QCoro::Task<Outcome<T>> appleCaught(QCoro::Task<Outcome<T>> task, std::shared_ptr<QString> thrown = {}) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& e) {
        if (thrown) *thrown = QString::fromUtf8(e.what());
        co_return Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
}

}  // namespace

QString AppleMusicSearch::songIdOf(const MusicModel& hit) const { return AppleMusicSearchHandOverRules::songId(hit); }

QCoro::Task<> AppleMusicSearch::playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                               MusicModel song, QString songId, QList<MusicModel> hits) {
    if (host->deviceSwitched(generation)) co_return;
    if (m_inFlight) {
        host->clearPreparing(generation);
        host->toast(QString(), kBusy);
        co_return;
    }
    const QList<AppleMusicQueueTrack> queue = AppleMusicSearchHandOverRules::queue(hits);
    const int index = SearchHitRules::queueIndexOfSongId(
        queue, songId, [](const AppleMusicQueueTrack& track) { return track.resolvedSongId(); });
    if (index < 0) {
        host->clearPreparing(generation);
        host->toast(QString(), kNotInResults);
        co_return;
    }
    m_inFlight = true;
    auto thrown = std::make_shared<QString>();
    const auto login =
        co_await Async::withTimeout(appleCaught(m_handOver->checkLogin(), thrown), host->clock(), kLoginCheckMs);
    if (!host->alive()) {
        m_inFlight = false;
        co_return;
    }
    if (!thrown->isEmpty()) {
        m_inFlight = false;
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] Apple Music hand-over failed: ") + *thrown;
        host->clearPreparing(generation);
        host->toast(QStringLiteral("playFailed"), QString());
        co_return;
    }
    const AppleMusicLoginStatus status = !login           ? AppleMusicLoginStatus::Timeout
                                         : !login->ok()   ? AppleMusicLoginStatus::Unknown
                                                          : login->value();
    if (status == AppleMusicLoginStatus::LoggedIn) co_await sendPlayRequest(host, generation, song, songId, queue, index);
    m_inFlight = false;
    if (!host->alive() || status == AppleMusicLoginStatus::LoggedIn) co_return;
    host->clearPreparing(generation);
    host->toast(status == AppleMusicLoginStatus::LoggedOut ? QStringLiteral("appleMusicLoginRequired")
                : status == AppleMusicLoginStatus::Timeout ? QStringLiteral("appleMusicLoginCheckTimeout")
                                                           : QStringLiteral("appleMusicLoginCheckFailed"),
                QString());
}

QCoro::Task<> AppleMusicSearch::sendPlayRequest(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                                MusicModel song, QString songId, QList<AppleMusicQueueTrack> queue,
                                                int index) {
    const QString requestId = m_handOver->nextRequestId();
    host->stageStreamingPlayback(song, songId, requestId);
    const auto answer = co_await Async::withTimeout(
        appleCaught(m_handOver->playPlaylistFromTracks(queue, QStringLiteral("apple_music_quorvex"), index, requestId)),
        host->clock(), kPlayRequestMs);
    if (!host->alive()) co_return;
    const auto deferFailure = [&](const QString& message) {
        host->deferStagedPlaybackFailure(songId, message, requestId);
        host->clearPreparing(generation);
    };
    if (answer && !answer->ok()) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchHistory] Apple Music play request failed: songId=%1, requestId=%2, error=%3")
                                         .arg(songId, requestId, LogRedactor::redactSensitiveLogText(answer->message()));
        deferFailure(QStringLiteral("Apple Music 播放请求失败"));
        co_return;
    }
    const QJsonObject reply = answer ? answer->value()
                                     : QJsonObject{{"code", 408}, {"message", QStringLiteral("播放超时")}, {"data", false}};
    if (AppleMusicSearchHandOverRules::replyConfirmed(reply)) co_return;
    qCWarning(lcUi).noquote() << QStringLiteral("[SearchHistory] Apple Music play request not confirmed: songId=%1, requestId=%2, response=%3")
                                     .arg(songId, requestId, SearchHandOverPolicy::replyForLog(reply));
    const QString message = reply.value(QLatin1String("message")).toVariant().toString();
    deferFailure(message.isEmpty() ? QStringLiteral("Apple Music 播放失败") : message);
}

QVariantList AppleMusicSearch::songSheetEntries(const MusicModel&) const {
    if (m_sheets) return {};
    return AppleSongSheetEntries::options(AppleSongSheetEntries::optionKeys(true, false));
}

QCoro::Task<Outcome<>> AppleMusicSearch::openAlbum(StreamingSearchHit hit) {
    co_return co_await m_actions->openAlbum(hit.payload);
}

QCoro::Task<Outcome<>> AppleMusicSearch::openArtist(StreamingSearchHit hit) {
    co_return co_await m_actions->openArtist(hit.payload);
}

QCoro::Task<> AppleMusicSearch::showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) {
    if (!m_sheets) co_return co_await StreamingSearch::showSongMore(host, song);
    const AppleMusicQueueTrack track = AppleMusicSearchHandOverRules::queue({song}).value(0);
    const QString key = co_await m_sheets->askEntry(track, AppleSongSheetEntries::optionKeys(true, false));
    if (!host->alive() || key.isEmpty()) co_return;
    co_await chooseSongSheetEntry(host, std::move(song), key);
}

QCoro::Task<> AppleMusicSearch::chooseSongSheetEntry(std::shared_ptr<StreamingSearchHost> host, MusicModel song,
                                                     QString key) {
    if (key == u"artist" || key == u"album") {
        const auto item =
            key == u"album" ? AppleMusicSearchHandOverRules::albumOf(song, host->laneRecords(StreamingSearchKind::Albums))
                            : AppleMusicSearchHandOverRules::artistOf(song, host->laneRecords(StreamingSearchKind::Artists));
        if (!item) {
            host->toast(QString(), key == u"album" ? StreamingSearchHost::kNoAlbumInfo : StreamingSearchHost::kNoArtistInfo);
            co_return;
        }
        Outcome<> opened;
        try {
            opened = key == u"album" ? co_await m_actions->openAlbum(*item) : co_await m_actions->openArtist(*item);
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] Apple Music 歌曲操作失败: ") + QString::fromUtf8(e.what());
            opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
        }
        if (host->alive() && !opened.ok()) host->toast(StreamingSearchHost::kActionsUnavailable, QString());
        co_return;
    }
    const QList<AppleMusicQueueTrack> track = AppleMusicSearchHandOverRules::queue({song});
    const QString text = co_await AppleSongSheetEntries::run(
        host->page(), *m_actions, key, track.value(0), {QStringLiteral("添加到资料库失败"), QStringLiteral("添加到我的歌单失败")});
    if (host->alive() && !text.isEmpty()) host->toast(QString(), text);
}
