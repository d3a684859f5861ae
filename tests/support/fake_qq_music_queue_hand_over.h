#pragma once
#include "fake_qq_music_search.h"
#include "features/qq_music/data/qq_music_queue_hand_over.h"
#include "core/async/clock.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include <QHash>
#include <QStringList>
#include <stdexcept>

// QQ Music's queue hand-over as a test scripts it: every call is logged, an answer can wait
// behind a gate where it has one, and it can throw.
namespace FakeSearch {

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
        return visualStates.value(item.value("songMid").toString(), "idle");
    }
    QCoro::Task<Outcome<QqMusicSongSheetChoice>> showSongActionSheet(QJsonObject item) override {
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
        if (markClock && currentIndex >= 0 && currentIndex < items.size()) markUntilTimeOut(items.at(currentIndex));
        co_return answer;
    }
    // With a clock, a play marks its song preparing, as the service does, until the
    // service's own 30 s pass; then the mark goes and `marks` is told.
    Clock* markClock = nullptr;
    StreamingPlaybackMarks* marks = nullptr;

private:
    void markUntilTimeOut(const QJsonObject& item) {
        const QString mid = item.value("songMid").toString();
        visualStates.insert(mid, "preparing");
        pending = true;
        m_markTimer = markClock->createTimer();
        m_markTimer->setSingleShot(true);
        QObject::connect(m_markTimer.get(), &ClockTimer::timeout, m_markTimer.get(), [this, mid] {
            visualStates.remove(mid);
            pending = false;
            if (marks) marks->announce();
        });
        m_markTimer->start(30'000);
    }
    std::unique_ptr<ClockTimer> m_markTimer;
};

// Its hand-over given to its search's results controls.
template <>
struct HandOverLane<QqMusicService> {
    QqHandOver handOver;
    void attach(Lane<QqMusicService>& lane) { lane.search->useResultsControls(handOver); }
};

}  // namespace FakeSearch
