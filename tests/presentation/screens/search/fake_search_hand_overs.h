/*
 * Stands in for the streaming services' playback side, so a test can press a search hit and read
 * back what was handed over. A test sets the public fields first; the play coroutines log their
 * arguments and then act on those fields. The QQ Music fake also keeps state between calls, since
 * a play can change what its later visual-state queries return. StreamingWithHandOvers plugs these
 * fakes and the song actions into the searches its base has built, and the helpers at the end make
 * hits to feed them.
 */
#pragma once
#include "search_streaming_fakes.h"
#include "fake_apple_music_song_actions.h"
#include "fake_netease_song_actions.h"
#include "fake_kugou_song_actions.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "core/async/clock.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include <QHash>
#include <QStringList>
#include <stdexcept>

// The streaming services' queue hand-overs as a test scripts them: every call
// is logged, an answer can wait behind a gate, and any of them can throw.
namespace FakeSearch {

class NetEaseHandOver final : public NetEaseQueueHandOver {
public:
    struct Call {
        QStringList songIds;
        int currentIndex = -1;
        bool correlatedV2 = false;
    };
    QList<Call> calls;
    Outcome<> answer;
    bool throws = false;
    Gate gate;
    // Null skips the gate, so the play runs through without suspending.
    Clock* clock = nullptr;
    QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex, bool v2) override {
        Call call{{}, currentIndex, v2};
        for (const NetEaseQueueCard& card : cards) call.songIds << card.songId;
        // Logged before the gate, so a test can see the call while its answer is still held back.
        // `throws` and `answer` are read after the gate and can still be changed during the wait.
        calls.append(call);
        if (clock) co_await gate.pass(*clock);
        // Thrown inside a coroutine, this reaches the caller when it awaits the task, not at the
        // call itself.
        if (throws) throw std::runtime_error("netease broke");
        co_return answer;
    }
};

class KugouHandOver final : public KugouQueueHandOver {
public:
    struct Call {
        QStringList ids;
        int index = -1;
        KugouQueueOrigin origin;
        QString cardId, defaultAlbum;
    };
    QList<Call> calls;
    Outcome<> answer;
    bool throws = false;
    QCoro::Task<Outcome<>> playTrackList(QList<KugouQueueTrack> tracks, int index, KugouQueueOrigin origin,
                                         KugouQueueTrack card, QString defaultAlbum, QString) override {
        // Of the tapped card only the id is kept, and the unnamed last argument is not logged.
        Call call{{}, index, origin, card.id, defaultAlbum};
        for (const KugouQueueTrack& track : tracks) call.ids << track.id;
        calls.append(call);
        if (throws) throw std::runtime_error("kugou broke");
        co_return answer;
    }
};

class QqHandOver final : public QqMusicQueueHandOver {
public:
    QList<QPair<int, int>> calls;  // items, current index
    Outcome<QJsonObject> answer = QJsonObject{{"code", 200}};
    bool pending = false;
    bool throws = false;
    QHash<QString, QString> visualStates;  // by songMid
    std::optional<QqMusicSongSheetChoice> choice;  // none: the sheet is "not available"
    QList<QJsonObject> sheets, albumsOpened, artistsOpened;
    bool hasPendingPlayback() const override { return pending; }
    QString playbackVisualState(const QJsonObject& item) const override {
        // A song without an entry reads as "idle", so a test lists only the songs that should look
        // different.
        return visualStates.value(item.value("songMid").toString(), "idle");
    }
    QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item) override {
        // Recorded before `choice` is looked at, so a refused sheet is logged too.
        sheets.append(item);
        if (!choice) co_return Failure{OutcomeKind::Unsupported, "not available"};
        co_return *choice;
    }
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override {
        albumsOpened.append(item);
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openArtist(QJsonObject artist) override {
        artistsOpened.append(artist);
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<QJsonObject>> playPlaylist(QList<QJsonObject> items, int currentIndex) override {
        calls.append({int(items.size()), currentIndex});
        if (throws) throw std::runtime_error("qq broke");
        // Comes after the throw, so a broken play leaves no mark, but does not depend on `answer`:
        // a play scripted to fail is marked as well. The index must lie in the list: with 3 items,
        // 2 marks the last one, while -1 or 3 is logged and marks nothing.
        if (markClock && currentIndex >= 0 && currentIndex < items.size()) markUntilTimeOut(items.at(currentIndex));
        co_return answer;
    }
    // With a clock, a play marks its song preparing, as the service does, until the
    // service's own 30 s pass; then the mark goes and `marks` is told.
    Clock* markClock = nullptr;
    // May stay null: the mark still goes at the time-out, only nobody is told.
    StreamingPlaybackMarks* marks = nullptr;

private:
    void markUntilTimeOut(const QJsonObject& item) {
        const QString mid = item.value("songMid").toString();
        visualStates.insert(mid, "preparing");
        pending = true;
        m_markTimer = markClock->createTimer();
        m_markTimer->setSingleShot(true);
        // This object owns the timer, which is also the connection's context, so the callback ends
        // with it and `this` is alive whenever it runs. The state is cleared before the
        // announcement, so a listener that asks again at once already reads "idle".
        QObject::connect(m_markTimer.get(), &ClockTimer::timeout, m_markTimer.get(), [this, mid] {
            visualStates.remove(mid);
            pending = false;
            if (marks) marks->announce();
        });
        m_markTimer->start(30'000);
    }
    std::unique_ptr<ClockTimer> m_markTimer;
};

class AppleHandOver final : public AppleMusicQueueHandOver {
public:
    struct Call {
        QStringList ids;
        QString source;
        int startIndex = -1;
        QString requestId;
    };
    QList<Call> calls;
    int loginChecks = 0;
    Outcome<AppleMusicLoginStatus> login = AppleMusicLoginStatus::LoggedIn;
    Outcome<QJsonObject> answer = QJsonObject{{"code", 200}};
    bool loginThrows = false;
    Gate loginGate;
    Clock* clock = nullptr;
    QCoro::Task<Outcome<AppleMusicLoginStatus>> checkLogin() override {
        // Counted ahead of the gate, so a check that is still waiting or later throws is included.
        ++loginChecks;
        if (clock) co_await loginGate.pass(*clock);
        if (loginThrows) throw std::runtime_error("apple broke");
        co_return login;
    }
    // Numbered from the play log: "am-1-1" before any play, "am-1-2" after one. Asking twice with
    // no play between gives the same id.
    QString nextRequestId() override { return QStringLiteral("am-1-%1").arg(calls.size() + 1); }
    QCoro::Task<Outcome<QJsonObject>> playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks, QString source,
                                                             int startIndex, QString requestId) override {
        Call call{{}, source, startIndex, requestId};
        // Logs the id each track resolves to, which is what a test has to compare with.
        for (const AppleMusicQueueTrack& track : tracks) call.ids << track.resolvedSongId();
        calls.append(call);
        co_return answer;
    }
};

struct HandOvers {
    NetEaseHandOver netease;
    KugouHandOver kugou;
    QqHandOver qq;
    AppleHandOver apple;
};

// The app's four services searching through fake clients, the results page's
// flows of their hits through these hand-overs and song actions.
struct StreamingWithHandOvers : Streaming {
    // The base constructor has already created the searches and set the pointers used here, and
    // this object's own members are built before the body runs, so the references passed on refer
    // to finished objects.
    explicit StreamingWithHandOvers(Clock& clock) : Streaming(clock) {
        appleSearch->useResultsControls(handOvers.apple, appleActions);
        neteaseSearch->useResultsControls(handOvers.netease, neteaseActions);
        kugouSearch->useResultsControls(handOvers.kugou, kugouActions);
        // QQ Music takes no separate song actions: its sheet, album and artist openings are part
        // of the hand-over itself.
        qqSearch->useResultsControls(handOvers.qq);
    }
    HandOvers handOvers;
    FakeSongActions::NetEase neteaseActions;
    FakeSongActions::Kugou kugouActions;
    FakeSongActions::Apple appleActions;
};

// Streaming hits for the lanes: NetEase cards, Kugou songs and Apple Music tracks with these ids.
inline QJsonObject neteaseCard(const QString& songId) {
    // The same id goes under both "id" and "songId"; "7" gives the title "NetEase 7".
    return {{"id", songId}, {"songId", songId}, {"title", "NetEase " + songId}, {"artistLine", "Artist"}};
}
inline StreamingSearchTrack streamingTrack(const QString& id) {
    StreamingSearchTrack t;
    t.id = id;
    t.title = "Track " + id;
    t.artist = "Artist";
    return t;
}
}  // namespace FakeSearch
