/*
 * Checks how a QQ Music library is turned into favourite pages: which message a login state gives,
 * and how page cursors become tokens or page numbers and back. Sections are read through the
 * stage's gateway, which reaches QqMusicFavoriteSource, which in turn asks ScriptedQq. The script
 * hands out whatever page the test has set and keeps what it was asked for.
 */
#include "favorite_streaming_stage.h"
#include "features/qq_music/data/qq_music_favorite_source.h"
#include <QTest>

// The user's QQ Music lists as the hub reads them, over a scripted service.
namespace {
using Status = FavoriteAvailabilityStatus;

// Completes without waiting for anything. The value is a by-value parameter, so it lives in the
// coroutine's own frame.
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> qqAnswer(StreamingFavoriteRead<T> value) {
    co_return value;
}

// Both calls answer with the same page, so a test changes it between reads. The requested tokens
// and page numbers are kept in order, and last() is the newest.
struct ScriptedQq final : QqMusicFavoriteLibrary {
    QqMusicFavoritePage<QqMusicFavoriteItem> page;
    QStringList tokens;
    QList<int> pages;
    QCoro::Task<Items> getLikedSongs(QString token, int) override {
        tokens << token;
        return qqAnswer(Items::success(page));
    }
    QCoro::Task<Items> getCollectedAlbums(int p, int) override {
        pages << p;
        return qqAnswer(Items::success(page));
    }
};
}  // namespace

class TestQqMusicFavoriteSource : public QObject {
    Q_OBJECT
private slots:
    // The login states, and what each shows.
    void loginStates_data() {
        // The enums travel as int columns and are cast back in the test.
        QTest::addColumn<int>("login");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        using L = QqMusicFavoriteLibrary::LoginStatus;
        QTest::newRow("in") << int(L::loggedIn) << int(Status::available) << QString();
        QTest::newRow("unavailable") << int(L::unavailable) << int(Status::unauthenticated) << u"请在设备端授权登录"_qs;
        QTest::newRow("consent") << int(L::consentRequired) << int(Status::unauthenticated) << u"请先在设备端同意隐私协议"_qs;
        QTest::newRow("failed") << int(L::failed) << int(Status::error) << u"暂时无法确认QQ音乐登录状态"_qs;
    }
    void loginStates() {
        QFETCH(int, login);
        QFETCH(int, status);
        QFETCH(QString, message);
        const FavoriteAvailability a = QqMusicFavoriteSource::forLogin(QqMusicFavoriteLibrary::LoginStatus(login));
        QCOMPARE(int(a.status), status);
        QCOMPARE(a.message, message);
    }

    // Liked songs page by token; a blank token ends them. Other sections by number.
    void pages() {
        FavoriteStreamingStage::Stage s;
        ScriptedQq qq;
        QqMusicFavoriteSource source(qq, s.clock);
        s.registerFavorites(FavoriteSource(u"qqMusic"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"qqMusic"_qs));
        const FavoriteSectionDefinition liked = FavoriteStreamingStage::appSection(u"qqMusic"_qs, u"qq_liked_songs"_qs);
        const FavoriteSectionDefinition albums = FavoriteStreamingStage::appSection(u"qqMusic"_qs, u"qq_albums"_qs);
        // The third field is blank and the fourth has blanks around it: the subtitle skips the
        // first and trims the second to "Sub".
        qq.page.items << QqMusicFavoriteItem{u"7"_qs, u"Song"_qs, u"  "_qs, u" Sub "_qs, {}, 0, true, {}};
        qq.page.hasMore = true;
        qq.page.nextToken = u" t2 "_qs;
        qq.page.totalCount = 40;
        // Liked songs have no page numbers, so a page cursor gives no token and the read starts
        // from the beginning.
        FavoritePageResult r = QCoro::waitFor(gateway->loadSection(liked, 10, FavoritePageCursor::page(4)));
        QCOMPARE(qq.tokens.last(), QString());
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::continuation(u"t2"_qs));
        QCOMPARE(r.page->total, 40);
        QCOMPARE(r.page->items[0].subtitle, u"Sub"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        // hasMore is still true, yet without a usable token there is no way to ask for more, so no
        // cursor is given.
        qq.page.nextToken = u"  "_qs;
        r = QCoro::waitFor(gateway->loadSection(liked, 10, FavoritePageCursor::continuation(u"t2"_qs)));
        QCOMPARE(qq.tokens.last(), u"t2"_qs);
        QVERIFY(!r.page->nextCursor);

        // No cursor means page 0. The service names no next page, so the cursor is 0 + 1 = 1.
        r = QCoro::waitFor(gateway->loadSection(albums, 10, std::nullopt));
        QCOMPARE(qq.pages.last(), 0);
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(1));
        QVERIFY(!r.page->items[0].isPlayable);  // an album entry never plays from here
        // A next page named by the service wins over counting on, which would give 1 + 1 = 2.
        qq.page.nextPage = 5;
        r = QCoro::waitFor(gateway->loadSection(albums, 10, FavoritePageCursor::page(1)));
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::page(5));
    }
};

QTEST_GUILESS_MAIN(TestQqMusicFavoriteSource)
#include "tst_qq_music_favorite_source.moc"
