/*
 * Tests how FavoriteState deals with answers that arrive late, in particular after another device
 * was chosen or everything was cleared. HeldLists stands in for the storage and holds each answer
 * back until release(), so a test can start several loads, change the state between question and
 * answer, and then let the answers in. The loads are started detached, and each runs up to its
 * gate before startDetached() returns, so loading flags and the list of questions can be checked
 * straight away.
 */
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "data/services/favorites/favorite_lists.h"
#include "data/services/favorites/favorite_state.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// Favourite lists whose answers wait until the test releases them.
class HeldLists final : public FavoriteLists {
public:
    explicit HeldLists(Clock& clock) : m_clock(clock) {}
    // Loads wait on whichever gate is current when they ask. release() puts a closed one in its
    // place, so later loads are held again.
    std::shared_ptr<AsyncLatch> gate = AsyncLatch::create();
    bool failSongs = false;
    QStringList asked;

    QCoro::Task<Outcome<QList<MusicModel>>> favoriteSongs(QString key) override {
        // Noted before the wait, so a test can see what was asked while the answer is still held.
        asked << "songs:" + key;
        co_await AsyncLatch::wait(gate, m_clock, -1);
        // Read after the wait, so what counts is the flag's value when the gate opens, not when
        // the load began.
        if (failSongs) co_return Outcome<QList<MusicModel>>::failure(OutcomeKind::Storage, "获取收藏歌曲失败: disk");
        MusicModel m;
        m.name = key + " song";
        co_return Outcome<QList<MusicModel>>::success({m});
    }
    QCoro::Task<Outcome<QStringList>> followedArtists(QString key) override {
        asked << "artists:" + key;
        co_await AsyncLatch::wait(gate, m_clock, -1);
        co_return Outcome<QStringList>::success({key + " artist"});
    }
    QCoro::Task<Outcome<QList<QVariantMap>>> favoriteAlbums(QString key) override {
        asked << "albums:" + key;
        co_await AsyncLatch::wait(gate, m_clock, -1);
        co_return Outcome<QList<QVariantMap>>::success({QVariantMap{{"album", key + " album"}}});
    }
    void release() {
        gate->open();
        // Opening the gate does not have to resume the waiting loads at once. A few rounds of the
        // event loop let them run to their end before the test looks at the state.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        gate = AsyncLatch::create();
    }

private:
    // Only a reference, so the tests declare the clock before the lists, and the lists before the
    // state that uses them.
    Clock& m_clock;
};
}  // namespace

class TestFavoriteState : public QObject {
    Q_OBJECT
private slots:
    void loadForAnotherDeviceDropsTheOlderLoad() {
        FakeClock clock;
        HeldLists lists(clock);
        FavoriteState state(lists);
        Async::startDetached(state.loadFavoriteSongs("A"), "songs");
        // Asking for B changes the device for all lists, not just for artists, so the songs still
        // on their way for A are out of date.
        Async::startDetached(state.loadFavoriteArtists("B"), "artists");
        QVERIFY(state.isLoadingArtists());
        // Attached after both loads have begun, so that only signals caused by the answers are
        // counted.
        QSignalSpy changed(&state, &FavoriteState::changed);
        lists.release();
        QVERIFY(state.favoriteSongs().isEmpty());  // A's answer came after B was asked for
        QCOMPARE(state.followedArtists(), QStringList{"B artist"});
        QVERIFY(!state.isLoadingArtists());
        QCOMPARE(changed.size(), 1);  // only B's answer notifies
    }

    // Both loads are for the same device, so the key cannot tell them apart. The overtaken one
    // must neither add a second album nor leave the loading flag set.
    void secondLoadOfOneListWins() {
        FakeClock clock;
        HeldLists lists(clock);
        FavoriteState state(lists);
        Async::startDetached(state.loadFavoriteAlbums("A"), "first");
        Async::startDetached(state.loadFavoriteAlbums("A"), "second");
        lists.release();
        QCOMPARE(state.favoriteAlbums().size(), 1);
        QVERIFY(!state.isLoadingAlbums());
    }

    void clearAllMidLoadLeavesEverythingEmpty() {
        FakeClock clock;
        HeldLists lists(clock);
        FavoriteState state(lists);
        Async::startDetached(state.loadAllFavorites(" A "), "all");
        // The key arrives trimmed, " A " as "A", and all three questions go out before any answer
        // is in, so no list waits for another.
        QCOMPARE(lists.asked, QStringList({"songs:A", "artists:A", "albums:A"}));
        QVERIFY(state.isLoadingArtists() && state.isLoadingAlbums());
        state.clearAll();
        QVERIFY(!state.isLoadingArtists() && !state.isLoadingAlbums());
        QVERIFY(!state.currentSn());
        QSignalSpy changed(&state, &FavoriteState::changed);
        // The answers still arrive after the clear. They must be dropped without filling a list,
        // setting a flag or emitting changed.
        lists.release();
        QVERIFY(state.favoriteSongs().isEmpty() && state.followedArtists().isEmpty() && state.favoriteAlbums().isEmpty());
        QVERIFY(!state.isLoadingArtists() && !state.isLoadingAlbums());
        QCOMPARE(changed.size(), 0);
    }

    void blankKeyNotifiesButChangesNothing() {
        FakeClock clock;
        HeldLists lists(clock);
        FavoriteState state(lists);
        QSignalSpy changed(&state, &FavoriteState::changed);
        // Two spaces trim to nothing. The load ends without asking the storage or raising the
        // loading flag, yet still emits changed once.
        Async::startDetached(state.loadFavoriteArtists("  "), "blank");
        QCOMPARE(changed.size(), 1);
        QVERIFY(lists.asked.isEmpty());
        QVERIFY(!state.isLoadingArtists());
        Async::startDetached(state.loadAllFavorites(""), "blank all");
        QVERIFY(lists.asked.isEmpty());
    }

    void failureKeepsThePreviousList() {
        FakeClock clock;
        HeldLists lists(clock);
        FavoriteState state(lists);
        Async::startDetached(state.loadFavoriteSongs("A"), "good");
        lists.release();
        QCOMPARE(state.favoriteSongs().size(), 1);
        // The second load is for the same device, so the list it already has is still right and a
        // storage error must not empty it.
        lists.failSongs = true;
        Async::startDetached(state.loadFavoriteSongs("A"), "failing");
        lists.release();
        QCOMPARE(state.favoriteSongs().size(), 1);
        QCOMPARE(state.favoriteSongs().first().name, QString("A song"));
    }
};

QTEST_GUILESS_MAIN(TestFavoriteState)
#include "tst_favorite_state.moc"
