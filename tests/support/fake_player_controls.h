#pragma once
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/current_player_link.h"
#include "presentation/widgets/player_transport_commands.h"
#include <functional>

// A current player whose link facts are plain fields.
class FakeCurrentPlayerLink : public CurrentPlayerLink {
public:
    bool connected = true;
    bool webSocket = false;
    bool ready = true;
    bool nowPlayingV2 = false;
    QString baseUrl;
    std::optional<NowPlayingSnapshot> snapshot;

    bool isPrimaryControlAvailable() const override { return connected; }
    bool isWebSocketConnected() const override { return webSocket; }
    bool isDeviceReady() const override { return ready; }
    QString deviceBaseUrl() const override { return baseUrl; }
    std::optional<NowPlayingSnapshot> nowPlayingSnapshot() const override { return snapshot; }
    bool supportsNowPlayingV2() const override { return nowPlayingV2; }
    // When set, answers each fresh read (a player's polls); else the fixed snapshot.
    std::function<std::optional<NowPlayingSnapshot>()> poll;
    int reads = 0;
    QCoro::Task<std::optional<NowPlayingSnapshot>> readNowPlayingV2() override {
        ++reads;
        co_return poll ? poll() : snapshot;
    }
};

// Playback commands answered by the test's own functions (true: it went
// through, false: the device refused); an unset one is refused. `failure`
// is what a refusal carries.
class FakePlayerTransportCommands : public PlayerTransportCommands {
public:
    bool mixedSkipQueue = false;
    Failure failure{OutcomeKind::Refused, QStringLiteral("refused by the test")};
    std::function<QCoro::Task<bool>(QString source, QString songName, QString songPath)> pause;
    std::function<QCoro::Task<bool>(QString songName, QString songPath, int trackId, PlayMusicOptions options)> play;
    std::function<QCoro::Task<bool>(bool next, QString source, QString inactiveLocalSongPath)> skip;
    std::function<QCoro::Task<bool>(int mode, QString source)> playMode;
    std::function<QCoro::Task<std::optional<int>>()> readPlayMode;
    std::function<QCoro::Task<bool>(QString source, qint64 positionMs, int percentage, QString songName)> seekTo;

    bool isMixedSkipQueue() const override { return mixedSkipQueue; }
    QCoro::Task<Outcome<>> pauseMusic(QString source, QString songName, QString songPath) override {
        if (!pause) return refused(failure);
        return outcomeOf(pause(std::move(source), std::move(songName), std::move(songPath)), failure);
    }
    QCoro::Task<Outcome<>> playMusic(QString songName, QString songPath, int trackId, PlayMusicOptions options) override {
        if (!play) return refused(failure);
        return outcomeOf(play(std::move(songName), std::move(songPath), trackId, std::move(options)), failure);
    }
    QCoro::Task<Outcome<>> skipTrack(bool next, QString source, QString inactiveLocalSongPath) override {
        if (!skip) return refused(failure);
        return outcomeOf(skip(next, std::move(source), std::move(inactiveLocalSongPath)), failure);
    }
    QCoro::Task<Outcome<>> setPlayMode(int mode, QString source) override {
        if (!playMode) return refused(failure);
        return outcomeOf(playMode(mode, std::move(source)), failure);
    }
    QCoro::Task<std::optional<int>> getPlayMode() override {
        if (!readPlayMode) return unknownMode();
        return readPlayMode();
    }
    QCoro::Task<Outcome<>> seek(QString source, qint64 positionMs, int percentage, QString songName) override {
        if (!seekTo) return refused(failure);
        return outcomeOf(seekTo(std::move(source), positionMs, percentage, std::move(songName)), failure);
    }

private:
    static QCoro::Task<Outcome<>> outcomeOf(QCoro::Task<bool> accepted, Failure failure) {
        co_return Outcome<>::when(co_await std::move(accepted), std::move(failure));
    }
    static QCoro::Task<Outcome<>> refused(Failure failure) { co_return Outcome<>(std::move(failure)); }
    static QCoro::Task<std::optional<int>> unknownMode() { co_return std::nullopt; }
};

// Covers answered by the test's own functions: no palette and no files unless set.
class FakeCoverArtworkSource : public CoverArtworkSource {
public:
    std::function<QCoro::Task<std::optional<QList<QColor>>>(QString reference, QString cacheKey)> palette;
    std::function<bool(const QString&)> exists;

    QCoro::Task<std::optional<QList<QColor>>> gradientColors(QString reference, QString cacheKey) override {
        if (!palette) return noColors();
        return palette(std::move(reference), std::move(cacheKey));
    }
    bool fileExists(const QString& path) const override { return exists && exists(path); }

private:
    static QCoro::Task<std::optional<QList<QColor>>> noColors() { co_return std::nullopt; }
};
