/*
 * Stands in for the song actions of a player, so a test can script each answer and check what was
 * asked. An asynchronous song action logs its arguments or bumps a counter, takes its answer from
 * a script list, then sleeps on the shared fake clock before returning, so nothing completes until
 * the test moves time on. The synchronous lookups answer at once from plain fields and leave no
 * record.
 */
#pragma once
#include "fake_clock.h"
#include "fake_player_controls.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/music/player_song_actions.h"
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

// A scripted current player for the now-playing page's song actions: every
// call is recorded and answers after `replyMs` on the fake clock, with the
// next scripted answer (or the default one when the script ran out). Its
// `link` is the player's link; `connected`, `webSocket` and `snapshot` are
// that link's fields.
class FakePlayerSongActions : public PlayerSongActions {
public:
    struct Collect {
        bool collect = false;
        QString title;
        QString path;
        std::optional<qint64> startOffset;
        std::optional<qint64> trackId;
    };
    struct Add {
        QString title;
        QString path;
        int trackId = 0;
        int playlistId = 0;
    };

    explicit FakePlayerSongActions(FakeClock& c) : clock(c) {}

    FakeClock& clock;
    FakeCurrentPlayerLink link;
    qint64 replyMs = 100;
    // This and the other references below alias fields of `link`, so a write through either name
    // is seen by both; `link` has to stay declared above them to be constructed first.
    bool& connected = link.connected;
    bool& webSocket = link.webSocket;
    bool editDeclared = true;
    std::optional<NowPlayingSnapshot>& snapshot = link.snapshot;
    QHash<QString, QString> localCovers;  // "name|path" → file
    // The streaming services whose quality the page shows; none: no service owns a track.
    const StreamingServiceRegistry* streaming = nullptr;

    QList<std::optional<bool>> externalAnswers;
    QList<bool> collectAnswers;
    // Shared by the queue and the custom playlist adds, which consume it in the order they are
    // called.
    QList<bool> addAnswers;
    QList<bool> editAnswers;
    QList<std::optional<CurrentPlaylistItem>> currentAnswers;
    QList<std::optional<QString>> qualityAnswers;

    QList<PlayerSongActions::ExternalFavorite> externalCalls;
    QList<Collect> collectCalls;
    QList<Add> queueCalls;
    QList<Add> playlistCalls;
    QList<PlayerSongActions::SongEdit> editCalls;
    QStringList editPaths;
    int currentCalls = 0;
    int qualityCalls = 0;

    // Removes the answer it returns: with `addAnswers` holding one false, the first add fails and
    // the second gets the fallback, true.
    template <class T>
    static T takeNext(QList<T>& script, T fallback) {
        return script.isEmpty() ? fallback : script.takeFirst();
    }

    QCoro::Task<std::optional<bool>> externalFavorite(ExternalFavorite f) override {
        externalCalls << f;
        // Unscripted, the reply echoes the requested state, so removing a favorite answers false;
        // a scripted nullopt is passed on as it is. The answer is taken before the sleep, so
        // overlapping calls get theirs in call order, not in order of completion.
        const auto answer = takeNext(externalAnswers, std::optional<bool>(f.collect));
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    QCoro::Task<bool> collectSong(bool collect, QString title, QString path, std::optional<qint64> start,
                                  std::optional<qint64> trackId) override {
        collectCalls << Collect{collect, title, path, start, trackId};
        const bool answer = takeNext(collectAnswers, true);
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    QCoro::Task<bool> addToQueue(QString title, QString path, int trackId) override {
        queueCalls << Add{title, path, trackId, 0};
        const bool answer = takeNext(addAnswers, true);
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    QCoro::Task<bool> addToCustomPlaylist(int playlistId, QString path, int trackId) override {
        // This call carries no title, so the record leaves it empty.
        playlistCalls << Add{QString(), path, trackId, playlistId};
        const bool answer = takeNext(addAnswers, true);
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    bool supportsEditSongInformation() const override { return editDeclared; }
    QCoro::Task<std::optional<bool>> probeEditSongInformation() override {
        co_await clock.sleep(replyMs);
        // Read after the sleep, so a change made while the probe waits shows in its answer.
        co_return editDeclared;
    }
    QCoro::Task<bool> editSongInformation(SongEdit e, QString path, int) override {
        editCalls << e;
        // Appended together with `editCalls`, so the same index in both lists describes one edit.
        editPaths << path;
        const bool answer = takeNext(editAnswers, true);
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    QCoro::Task<std::optional<CurrentPlaylistItem>> currentPlayingMusic() override {
        ++currentCalls;
        const auto answer = takeNext(currentAnswers, std::optional<CurrentPlaylistItem>());
        co_await clock.sleep(replyMs);
        co_return answer;
    }
    QCoro::Task<Outcome<QString>> currentSongQuality(ThirdPartyMusicInfo) override {
        ++qualityCalls;
        const auto answer = takeNext(qualityAnswers, std::optional<QString>());
        co_await clock.sleep(replyMs);
        // Both a scripted nullopt and an exhausted script end here, so a test must script a
        // quality for the call to succeed.
        if (!answer) co_return Failure{OutcomeKind::Refused, QStringLiteral("no quality list")};
        co_return *answer;
    }
    const StreamingServiceRegistry* streamingServices() const override { return streaming; }
    StreamingQuality* streamingQuality(const ThirdPartyMusicInfo& track) const override {
        if (!streaming) return nullptr;
        // The first service in registry order whose quality claims the track wins; services
        // without a quality object are passed over.
        for (StreamingService* service : streaming->services())
            if (StreamingQuality* quality = service->quality(); quality && quality->isOwnTrack(track)) return quality;
        return nullptr;
    }
    std::optional<QString> localCoverPath(const QString& name, const QString& path) override {
        // The key must match exactly: name "Song" with path "/a" finds only the entry "Song|/a".
        const auto it = localCovers.constFind(name + u'|' + path);
        return it == localCovers.cend() ? std::nullopt : std::optional<QString>(*it);
    }
};
