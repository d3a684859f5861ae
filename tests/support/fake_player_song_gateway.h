/*
 * Plays the player behind song actions such as favourites, queue adds and song edits. A test sets
 * the state fields and answer lists, passes the result of gateway() to the code under test,
 * advances the clock and then reads the call logs. The callbacks hold a pointer to this object, so
 * it must outlive them and stay where it is in memory.
 */
#pragma once
#include "fake_clock.h"
#include "presentation/screens/music/player_song_gateway.h"
#include <QList>
#include <QStringList>
#include <optional>

// A scripted current player for the now-playing page's song actions: every
// call is recorded and answers after `replyMs` on the fake clock, with the
// next scripted answer (or the default one when the script ran out).
struct FakePlayerSongGateway {
    struct Collect {
        bool collect = false;
        QString title;
        QString path;
        std::optional<qint64> startOffset;
        std::optional<qint64> trackId;
    };
    // One shape for both kinds of add: a queue add leaves playlistId at 0, a custom playlist add
    // leaves title empty.
    struct Add {
        QString title;
        QString path;
        int trackId = 0;
        int playlistId = 0;
    };

    explicit FakePlayerSongGateway(FakeClock& c) : clock(c) {}

    FakeClock& clock;
    qint64 replyMs = 100;
    bool connected = true;
    bool webSocket = false;
    bool editDeclared = true;
    std::optional<NowPlayingSnapshot> snapshot;

    // A scripted nullopt is an answer in itself; just an empty list brings in the fallback.
    QList<std::optional<bool>> externalAnswers;
    QList<bool> collectAnswers;
    // Shared by addToQueue and addToCustomPlaylist in call order: with {false, true}, a queue add
    // fails and the playlist add after it succeeds.
    QList<bool> addAnswers;
    QList<bool> editAnswers;
    QList<std::optional<CurrentPlaylistItem>> currentAnswers;
    QList<std::optional<QString>> qqAnswers;

    QList<PlayerSongGateway::ExternalFavorite> externalCalls;
    QList<Collect> collectCalls;
    QList<Add> queueCalls;
    QList<Add> playlistCalls;
    QList<PlayerSongGateway::SongEdit> editCalls;
    // Grows together with editCalls, so the same index in both describes one edit.
    QStringList editPaths;
    int currentCalls = 0;
    int qqCalls = 0;

    template <class T>
    static T takeNext(QList<T>& script, T fallback) {
        return script.isEmpty() ? fallback : script.takeFirst();
    }

    PlayerSongGateway gateway() {
        PlayerSongGateway g;
        g.deviceConnected = [this] { return connected; };
        g.webSocketConnected = [this] { return webSocket; };
        g.latestSnapshot = [this] { return snapshot; };
        g.externalFavorite = [this](PlayerSongGateway::ExternalFavorite f) -> QCoro::Task<std::optional<bool>> {
            externalCalls << f;
            // The answer is taken before the sleep, so overlapping calls get theirs in call order.
            // With no script, the requested state is echoed back.
            const auto answer = takeNext(externalAnswers, std::optional<bool>(f.collect));
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.collectSong = [this](bool collect, QString title, QString path, std::optional<qint64> start,
                               std::optional<qint64> trackId) -> QCoro::Task<bool> {
            collectCalls << Collect{collect, title, path, start, trackId};
            const bool answer = takeNext(collectAnswers, true);
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.addToQueue = [this](QString title, QString path, int trackId) -> QCoro::Task<bool> {
            queueCalls << Add{title, path, trackId, 0};
            const bool answer = takeNext(addAnswers, true);
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.addToCustomPlaylist = [this](int playlistId, QString path, int trackId) -> QCoro::Task<bool> {
            playlistCalls << Add{QString(), path, trackId, playlistId};
            const bool answer = takeNext(addAnswers, true);
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.supportsEditSongInformation = [this] { return editDeclared; };
        g.probeEditSongInformation = [this]() -> QCoro::Task<std::optional<bool>> {
            co_await clock.sleep(replyMs);
            // Read after the sleep, so a change to editDeclared while the probe waits shows in its
            // result, unlike the scripted answers.
            co_return editDeclared;
        };
        g.editSongInformation = [this](PlayerSongGateway::SongEdit e, QString path, int) -> QCoro::Task<bool> {
            editCalls << e;
            editPaths << path;
            const bool answer = takeNext(editAnswers, true);
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.currentPlayingMusic = [this]() -> QCoro::Task<std::optional<CurrentPlaylistItem>> {
            ++currentCalls;
            const auto answer = takeNext(currentAnswers, std::optional<CurrentPlaylistItem>());
            co_await clock.sleep(replyMs);
            co_return answer;
        };
        g.qqCurrentSongQualityKey = [this](QString* error) -> QCoro::Task<std::optional<QString>> {
            ++qqCalls;
            const auto answer = takeNext(qqAnswers, std::optional<QString>());
            co_await clock.sleep(replyMs);
            // Written after the wait, so a non-null error must stay valid until then. A scripted
            // nullopt and an empty script both end here.
            if (!answer && error) *error = QStringLiteral("no quality list");
            co_return answer;
        };
        return g;
    }
};
