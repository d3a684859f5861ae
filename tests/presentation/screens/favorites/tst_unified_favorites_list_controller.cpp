#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "fake_clock.h"
#include "features/unified_favorites/application/favorite_hub_controller.h"
#include "features/unified_favorites/application/favorite_playback_coordinator.h"
#include "features/unified_favorites/application/favorite_playback_device.h"
#include "presentation/screens/favorites/unified_favorites_list_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include "domain/streaming/streaming_playback_hooks.h"
#include <QTest>

// The whole list of a favourites section: 30 a request, pages that repeat
// what is shown, refreshes that drop older answers, failures that keep what
// was shown, and taps that play or open.
namespace listtest {
FavoriteItem song(const QString& id) {
    FavoriteItem i;
    i.source = FavoriteSource::local;
    i.title = id;
    i.isPlayable = true;
    i.resourceRef.kind = FavoriteResourceRef::Kind::localSong;
    i.resourceRef.music.name = id;
    i.resourceRef.music.path = "/fav/" + id + ".flac";
    return i;
}
QList<FavoriteItem> songs(const QStringList& ids) {
    QList<FavoriteItem> out;
    for (const QString& id : ids) out << song(id);
    return out;
}
FavoritePageResult page(const QStringList& ids, std::optional<FavoritePageCursor> next, std::optional<qint64> total = {}) {
    return FavoritePageResult::of({songs(ids), next, total});
}

// The library's source, answering what the test queued, each call held while `hold` is closed.
class QueuedGateway final : public FavoriteSourceGateway {
public:
    FavoriteSource source() const override { return FavoriteSource::local; }
    QList<FavoritePageResult> answers;
    std::shared_ptr<AsyncLatch> hold;
    QStringList calls;  // "id/limit/cursor"
    Clock* clock = nullptr;

    QCoro::Task<FavoriteAvailability> checkAvailability() override { co_return FavoriteAvailability::available(); }
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition d, int limit,
                                                std::optional<FavoritePageCursor> cursor) override {
        calls << QStringLiteral("%1/%2/%3").arg(d.id).arg(limit).arg(cursor ? cursor->number : -1);
        const FavoritePageResult answer = answers.isEmpty() ? FavoritePageResult::of({}) : answers.takeFirst();
        std::shared_ptr<AsyncLatch> gate = hold;
        if (gate && !gate->isOpen()) co_await AsyncLatch::wait(gate, *clock, -1);
        co_return answer;
    }
};

class LoggingPlayer final : public QObject, public FavoritePlaybackDevice {
    Q_OBJECT
public:
    QStringList sent;
    std::shared_ptr<AsyncLatch> hold;
    Clock* clock = nullptr;
    QCoro::Task<Outcome<>> playFavoriteSong(MusicModel track) override {
        sent << track.path;
        std::shared_ptr<AsyncLatch> gate = hold;
        if (gate && !gate->isOpen()) co_await AsyncLatch::wait(gate, *clock, -1);
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> playRecentPlayed(MusicModel track, qint64) override { return playFavoriteSong(track); }
    void showPlaying(const MusicModel&) override {}
    const MusicModel* currentTrack() const override { return nullptr; }
    const ThirdPartyMusicInfo* currentStreamingTrack() const override { return nullptr; }
    const StreamingPlaybackHookSet& playbackHooks() const override { return hooks; }
    StreamingPlaybackHookSet hooks;  // this list's songs are the library's
    QMetaObject::Connection watchPlayback(QObject* receiver, std::function<void()> onChange) override {
        return connect(this, &LoggingPlayer::changed, receiver, std::move(onChange));
    }
signals:
    void changed();
};

QStringList titles(const UnifiedFavoritesListController& c) {
    QStringList out;
    for (int i = 0; i < c.rows()->rowCount(); ++i) out << c.rows()->rowAt(i).value("title").toString();
    return out;
}

// A list page over one gateway, with the model checked throughout.
struct Bench {
    FakeClock clock;
    QueuedGateway gateway;
    LoggingPlayer player;
    FavoriteHubController hub{{&gateway}, clock};
    FavoritePlaybackCoordinator coordinator{player, clock};
    UnifiedFavoritesListController list;
    QAbstractItemModelTester tester{list.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Bench(const QString& sectionId) {
        gateway.clock = &clock;
        player.clock = &clock;
        list.setSectionId(sectionId);
        list.setProperty("localeName", u"en_US"_qs);
        list.attach(&hub, &coordinator, {});
    }
    ~Bench() { coordinator.dispose(); }
    void scrollToEnd() { list.loadMoreIfNeeded(list.rows()->rowCount() - 1); }
};
}  // namespace listtest
using namespace listtest;

class TestUnifiedFavoritesListController : public QObject {
    Q_OBJECT

private slots:
    // 30 a request; the next page asks with the first's cursor and adds only
    // entries not shown yet (also one the page repeats itself).
    void pagesThroughTheSection() {
        Bench b("local_songs");
        b.gateway.answers = {page({"a", "b", "c"}, FavoritePageCursor::page(1), 40),
                             page({"b", "d", "d", "e"}, FavoritePageCursor::page(2)),
                             page({"f"}, std::nullopt, 6)};
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        QCOMPARE(titles(b.list), (QStringList{"a", "b", "c"}));
        QCOMPARE(b.list.body(), QString());
        b.scrollToEnd();
        QTRY_COMPARE(titles(b.list), (QStringList{"a", "b", "c", "d", "e"}));
        b.scrollToEnd();
        QTRY_COMPARE(titles(b.list), (QStringList{"a", "b", "c", "d", "e", "f"}));
        QCOMPARE(b.gateway.calls, (QStringList{"local_songs/30/-1", "local_songs/30/1", "local_songs/30/2"}));
        // The last page: nothing more is asked.
        QVERIFY(!b.list.rows()->hasMore());
        b.scrollToEnd();
        QCOMPARE(b.gateway.calls.size(), 3);
    }

    // A pull while a next page loads drops that page; a pull while a refresh runs does nothing.
    void aPullDropsTheNextPage() {
        Bench b("local_songs");
        b.gateway.answers = {page({"a", "b"}, FavoritePageCursor::page(1))};
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        b.gateway.hold = AsyncLatch::create();
        b.gateway.answers = {page({"late"}, std::nullopt), page({"x", "y"}, FavoritePageCursor::page(1))};
        b.scrollToEnd();
        QTRY_VERIFY(b.list.loadingMore());
        b.list.refresh();
        QVERIFY(!b.list.loadingMore());
        b.list.refresh();
        QCOMPARE(b.gateway.calls, (QStringList{"local_songs/30/-1", "local_songs/30/1", "local_songs/30/-1"}));
        b.gateway.hold->open();
        QTRY_VERIFY(!b.list.refreshing());
        QCOMPARE(titles(b.list), (QStringList{"x", "y"}));
        QVERIFY(b.list.rows()->hasMore());
    }

    // A failed refresh keeps what was shown and pages on from it; with nothing shown it shows
    // the failure; a failed next page says so and the next scroll asks the same page again.
    void failuresKeepWhatWasShown() {
        Bench b("local_songs");
        b.gateway.answers = {page({"a", "b"}, FavoritePageCursor::page(1), 9),
                             FavoritePageResult::failed(FavoriteFailureKind::network, u"连接超时"_qs),
                             FavoritePageResult::failed(FavoriteFailureKind::server, u"专辑加载失败"_qs),
                             page({"c"}, std::nullopt)};
        QSignalSpy notices(&b.list, &UnifiedFavoritesListController::notice);
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        b.list.refresh();
        QTRY_VERIFY(!b.list.refreshing());
        QCOMPARE(titles(b.list), (QStringList{"a", "b"}));
        QCOMPARE(b.list.body(), QString());
        b.scrollToEnd();
        QTRY_COMPARE(notices.size(), 1);
        QVERIFY(!notices.first().first().toString().isEmpty());
        QVERIFY(!b.list.loadingMore());
        b.scrollToEnd();
        QTRY_COMPARE(titles(b.list), (QStringList{"a", "b", "c"}));
        QCOMPARE(b.gateway.calls, (QStringList{"local_songs/30/-1", "local_songs/30/-1", "local_songs/30/1",
                                               "local_songs/30/1"}));

        Bench empty("local_albums");
        empty.gateway.answers = {FavoritePageResult::failed(FavoriteFailureKind::network, {})};
        empty.list.start();
        QTRY_COMPARE(empty.list.body(), QString("failure"));
        QCOMPARE(empty.list.errorText(), QString("Load failed. Tap to retry"));
        empty.list.refresh();
        QTRY_COMPARE(empty.list.body(), QString("empty"));
    }

    // A source that never answers: after 20 s the first page fails like any
    // failure (the failure view, nothing shown), and a hung next page says so
    // and leaves the list ready to ask again.
    void aSilentSourceTimesOutAfter20s() {
        Bench silent("local_albums");
        silent.gateway.hold = AsyncLatch::create();
        silent.list.start();
        QTRY_COMPARE(silent.gateway.calls.size(), 1);
        silent.clock.advance(FavoriteHubController::kSectionTimeoutMs - 1);
        QVERIFY(silent.list.refreshing());
        silent.clock.advance(1);
        QTRY_COMPARE(silent.list.body(), QString("failure"));
        QVERIFY(!silent.list.refreshing());
        QVERIFY(!silent.list.errorText().isEmpty());
        silent.gateway.hold->open();  // the late answer changes nothing
        QTest::qWait(0);
        QCOMPARE(silent.list.body(), QString("failure"));

        Bench b("local_songs");
        b.gateway.answers = {page({"a", "b"}, FavoritePageCursor::page(1)), page({"late"}, std::nullopt)};
        QSignalSpy notices(&b.list, &UnifiedFavoritesListController::notice);
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        const std::shared_ptr<AsyncLatch> held = AsyncLatch::create();
        b.gateway.hold = held;
        b.scrollToEnd();
        QTRY_VERIFY(b.list.loadingMore());
        b.clock.advance(FavoriteHubController::kSectionTimeoutMs);
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), silent.list.errorText());
        QVERIFY(!b.list.loadingMore());
        QCOMPARE(titles(b.list), (QStringList{"a", "b"}));
        b.gateway.hold.reset();
        b.gateway.answers = {page({"c"}, std::nullopt)};
        b.scrollToEnd();
        QTRY_COMPARE(titles(b.list), (QStringList{"a", "b", "c"}));
        held->open();
        QTest::qWait(0);
        QCOMPARE(titles(b.list), (QStringList{"a", "b", "c"}));
    }

    // The title's count: loaded songs for the library's songs, else the total or what is loaded.
    void titleCount_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("total");  // -1: the page has none
        QTest::addColumn<int>("count");
        QTest::newRow("library songs count what is loaded") << "local_songs" << 250 << 2;
        QTest::newRow("albums show the total") << "local_albums" << 37 << 37;
        QTest::newRow("albums without a total count what is loaded") << "local_albums" << -1 << 2;
        QTest::newRow("service songs have none") << "apple_songs" << 40 << -1;
    }
    void titleCount() {
        QFETCH(QString, section);
        QFETCH(int, total);
        QFETCH(int, count);
        Bench b(section);
        b.gateway.answers = {page({"a", "b"}, std::nullopt, total < 0 ? std::nullopt : std::optional<qint64>(total))};
        QCOMPARE(b.list.titleCount(), -1);
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        QCOMPARE(b.list.titleCount(), count);
    }

    // A tap plays a song through the coordinator (not again while it is prepared)
    // and opens an album's page.
    void tapsPlayAndOpen() {
        Bench b("local_songs");
        b.gateway.answers = {page({"a", "b"}, std::nullopt)};
        b.list.start();
        QTRY_VERIFY(!b.list.refreshing());
        b.player.hold = AsyncLatch::create();
        b.list.open(1);
        QTRY_COMPARE(b.list.stateAt(1), QString("preparing"));
        b.list.open(1);
        QCOMPARE(b.player.sent, QStringList{"/fav/b.flac"});
        QCOMPARE(b.list.songRecord(1).value("isFavorite").toInt(), 1);
        b.player.hold->open();

        Bench albums("local_albums");
        FavoriteItem album;
        album.resourceType = FavoriteResourceType::album;
        album.title = "Kind of Blue";
        album.resourceRef.kind = FavoriteResourceRef::Kind::localCollection;
        album.resourceRef.collectionId = "7";
        album.resourceRef.artistName = "Miles Davis";
        albums.gateway.answers = {FavoritePageResult::of({{album}, std::nullopt, 1})};
        albums.list.start();
        QTRY_VERIFY(!albums.list.refreshing());
        QSignalSpy routes(&albums.list, &UnifiedFavoritesListController::openRoute);
        albums.list.open(0);
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes.first().at(0).toString(), QString("AlbumSongsScreen"));
        QCOMPARE(routes.first().at(1).toMap().value("artistName").toString(), QString("Miles Davis"));
        QVERIFY(albums.list.songRecord(0).isEmpty());
    }

    // Two columns on a phone, more on a wide window; the cover fills the column, then the
    // title (and, but for artists, the subtitle).
    void gridTiles_data() {
        QTest::addColumn<bool>("artist");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("height");
        QTest::newRow("album 420") << false << 420.0 << 2 << 191.0 + 28.8 + 2 + 18.2 + 6;
        QTest::newRow("artist 420") << true << 420.0 << 2 << 191.0 + 28.8 + 6;
        QTest::newRow("too narrow") << false << 20.0 << 2 << 28.8 + 2 + 18.2 + 6;
        QTest::newRow("album 1180") << false << 1180.0 << 5 << 222.4 + 28.8 + 2 + 18.2 + 6;
    }
    void gridTiles() {
        QFETCH(bool, artist);
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, height);
        QCOMPARE(UnifiedFavoritesListController::gridColumns(width), columns);
        QVERIFY(qFuzzyCompare(UnifiedFavoritesListController::gridTileHeight(artist, width), height));
    }
};

QTEST_MAIN(TestUnifiedFavoritesListController)
#include "tst_unified_favorites_list_controller.moc"
