#pragma once
#include "fake_kugou_search.h"
#include "features/kugou_music/data/kugou_queue_hand_over.h"
#include "fake_kugou_song_actions.h"
#include "core/async/clock.h"
#include <QStringList>
#include <stdexcept>

// Kugou's queue hand-over as a test scripts it: every call is logged, an answer can wait
// behind a gate where it has one, and it can throw.
namespace FakeSearch {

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
        Call call{{}, index, origin, card.id, defaultAlbum};
        for (const KugouQueueTrack& track : tracks) call.ids << track.id;
        calls.append(call);
        if (throws) throw std::runtime_error("kugou broke");
        co_return answer;
    }
};

// Its hand-over and song actions given to its search's results controls.
template <>
struct HandOverLane<KugouMusicService> {
    KugouHandOver handOver;
    FakeSongActions::Kugou actions;
    void attach(Lane<KugouMusicService>& lane) { lane.search->useResultsControls(handOver, actions); }
};

}  // namespace FakeSearch
