#pragma once
#include "fake_netease_search.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "fake_netease_song_actions.h"
#include "core/async/clock.h"
#include <QStringList>
#include <stdexcept>

// NetEase's queue hand-over as a test scripts it: every call is logged, an answer can wait
// behind a gate where it has one, and it can throw.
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
    Clock* clock = nullptr;
    QCoro::Task<Outcome<>> playListFromCards(QList<NetEaseQueueCard> cards, int currentIndex, bool v2) override {
        Call call{{}, currentIndex, v2};
        for (const NetEaseQueueCard& card : cards) call.songIds << card.songId;
        calls.append(call);
        if (clock) co_await gate.pass(*clock);
        if (throws) throw std::runtime_error("netease broke");
        co_return answer;
    }
};

// Its hand-over and song actions given to its search's results controls.
template <>
struct HandOverLane<NeteaseMusicService> {
    NetEaseHandOver handOver;
    FakeSongActions::NetEase actions;
    void attach(Lane<NeteaseMusicService>& lane) { lane.search->useResultsControls(handOver, actions); }
};

}  // namespace FakeSearch
