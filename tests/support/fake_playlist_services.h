/*
 * Stands in for the playlist page's services: the asynchronous methods write a line to `calls` and
 * then answer from fields or functions the test can replace. The line is written before any wait,
 * so a test can see that a step has begun while it is still held. The list request and the
 * playback wait share one release signal, so a single release() resumes both kinds.
 */
#pragma once
#include "presentation/screens/playlist/playlist_services.h"
#include <QCoroSignal>
#include <QStringList>
#include <functional>

// Playlist services with scripted answers and a log of every call, in order
// ("update:delete|7|Mix|", "playFrom:7|/m/a.cue||3", ...). A held step waits
// until release().
class FakePlaylistServices final : public PlaylistServices {
    Q_OBJECT
public:
    explicit FakePlaylistServices(QObject* parent = nullptr) : PlaylistServices(parent) {}

    bool primary = true;
    bool webSocket = false;
    std::optional<QString> serial = QStringLiteral("SN-1");
    // Answers of the playlist list, in turn; the last one repeats.
    QList<ApiResult<PlaylistResponse>> listReplies;
    // Read when a call starts; clearing it later does not resume a call already held.
    bool holdList = false;
    // Gets just the page index; the playlist id is found in the log.
    std::function<ApiResult<CollectListResponse>(int page)> page = [](int) {
        CollectListResponse r;
        r.code = 1;
        return ApiResult<CollectListResponse>::success(r);
    };
    std::function<Outcome<>(const QString& operate)> update = [](const QString&) { return Outcome<>::success(); };
    std::function<Outcome<>(const QString& path)> wait = [](const QString&) { return Outcome<>::success(); };
    bool holdWait = false;
    bool shuffleAccepted = true;
    bool collectAccepted = true;
    // Called before each song of an add-all is answered, with its index; answers that song.
    std::function<Outcome<>(int index)> add = [](int) { return Outcome<>::success(); };
    QStringList calls;

    // Include the colon in the prefix: "play" also matches the "playFrom:" entries.
    QStringList callsStartingWith(const QString& prefix) const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix)) out << c;
        return out;
    }
    // The signal is not remembered: with nothing waiting it resumes nothing, and a step held
    // afterwards needs another release().
    void release() { emit released(); }

    bool isPrimaryControlAvailable() const override { return primary; }
    bool isWebSocketConnected() const override { return webSocket; }
    std::optional<QString> currentDeviceSn() const override { return serial; }
    QString coverBaseUrl() const override { return QStringLiteral("http://127.0.0.9:5000"); }

    QCoro::Task<ApiResult<PlaylistResponse>> playlists() override {
        calls << QStringLiteral("list");
        // The turn is taken before the hold, so overlapping requests keep their own places in the
        // script.
        const int turn = m_listTurn++;
        if (holdList) co_await qCoro(this, &FakePlaylistServices::released);
        if (listReplies.isEmpty()) co_return ApiResult<PlaylistResponse>::success(PlaylistResponse{});
        // With two replies, turns 0, 1 and 2 give the first, the second and the second again. The
        // list is read after the hold, so it can be changed while a request waits.
        co_return listReplies.at(qMin(turn, int(listReplies.size()) - 1));
    }
    QCoro::Task<ApiResult<CollectListResponse>> playlistPage(QString id, QString, int index) override {
        calls << QStringLiteral("page:%1|%2").arg(id).arg(index);
        co_return page(index);
    }
    QCoro::Task<Outcome<>> updatePlaylist(QString operate, QString id, QString name, QString oldName) override {
        // Joining keeps empty fields, so an entry has four parts whatever is blank.
        calls << QStringLiteral("update:") + QStringList{operate, id, name, oldName}.join(u'|');
        co_return update(operate);
    }
    QCoro::Task<Outcome<>> playPlaylistFrom(QString id, QString path) override {
        calls << QStringLiteral("playFrom:") + id + u'|' + path;
        co_return Outcome<>::success();
    }
    QCoro::Task<Outcome<>> playSong(QString name, QString path, int trackId) override {
        calls << QStringLiteral("play:%1|%2|%3").arg(name, path).arg(trackId);
        co_return Outcome<>::success();
    }
    QCoro::Task<Outcome<>> waitForPlayback(QString path, QString name, int trackId) override {
        // Path comes before name here, the reverse of the "play:" entries.
        calls << QStringLiteral("wait:%1|%2|%3").arg(path, name).arg(trackId);
        if (holdWait) co_await qCoro(this, &FakePlaylistServices::released);
        // Asked after the hold, so the test can settle the outcome while the step waits.
        co_return wait(path);
    }
    QCoro::Task<Outcome<>> shuffleWhenReady(QString path, QString, int) override {
        calls << QStringLiteral("shuffle:") + path;
        co_return shuffleAccepted ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Timeout);
    }
    QCoro::Task<Outcome<>> addToQueue(QString name, QString path, int trackId) override {
        // Counted before this call is logged, so the first song gets 0. The index runs on through
        // later add-alls until `calls` is cleared.
        const int index = int(callsStartingWith(QStringLiteral("add:")).size());
        calls << QStringLiteral("add:%1|%2|%3").arg(name, path).arg(trackId);
        co_return add(index);
    }
    QCoro::Task<Outcome<>> removeFromPlaylist(QString path, int trackId) override {
        calls << QStringLiteral("remove:%1|%2").arg(path).arg(trackId);
        co_return Outcome<>::success();
    }
    QCoro::Task<Outcome<>> collectSong(bool favourite, QString name, QString path, std::optional<qint64>,
                                       std::optional<qint64>) override {
        calls << QStringLiteral("collect:%1|%2|%3").arg(int(favourite)).arg(name, path);
        co_return collectAccepted ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused);
    }
    void markPlaying(const MusicModel& song) override { calls << QStringLiteral("markPlaying:") + song.displayTitle(); }
    void markShuffle() override { calls << QStringLiteral("markShuffle"); }

signals:
    void released();

private:
    int m_listTurn = 0;
};
