#pragma once
#include "fake_apple_music_search.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "fake_apple_music_song_actions.h"
#include "core/async/clock.h"
#include <QStringList>
#include <stdexcept>

// Apple Music's queue hand-over as a test scripts it: every call is logged, an answer can wait
// behind a gate where it has one, and it can throw.
namespace FakeSearch {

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
        ++loginChecks;
        if (clock) co_await loginGate.pass(*clock);
        if (loginThrows) throw std::runtime_error("apple broke");
        co_return login;
    }
    QString nextRequestId() override { return QStringLiteral("am-1-%1").arg(calls.size() + 1); }
    QCoro::Task<Outcome<QJsonObject>> playPlaylistFromTracks(QList<AppleMusicQueueTrack> tracks, QString source,
                                                             int startIndex, QString requestId) override {
        Call call{{}, source, startIndex, requestId};
        for (const AppleMusicQueueTrack& track : tracks) call.ids << track.resolvedSongId();
        calls.append(call);
        co_return answer;
    }
};

// Its hand-over and song actions given to its search's results controls.
template <>
struct HandOverLane<AppleMusicService> {
    AppleHandOver handOver;
    FakeSongActions::Apple actions;
    void attach(Lane<AppleMusicService>& lane) { lane.search->useResultsControls(handOver, actions); }
};

}  // namespace FakeSearch
