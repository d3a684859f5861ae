/*
 * Drives the library tab of the Apple Music section and the pages its five entries open, checking
 * the screen, the list behind it and the requests that reached the loopback servers. Each test
 * builds its own stage, so routes, language and window size set in one don't reach the next. The
 * order within a test matters: language and failing routes are set before the section opens, and
 * logs are cleared just before the press whose requests are counted. Presses wait for items to
 * come to rest, and results that depend on a reply are polled with a timeout.
 */
#include "apple_music_collections_screen_stage.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "quick_items.h"
#include "row_reading.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace apple_music_collections_screen;

// The Apple Music section's library pages in the real shell over a loopback
// player and catalogue: its songs page by page, and a collection read without
// the user's token.
class TestScreenAppleMusicCollectionsLibrary : public QObject {
    Q_OBJECT
private slots:
    // The library tab, shown when the window narrows to the app's narrowest width, keeps its
    // entries in the window and pressable; its songs page's rows read from their covers, in
    // either direction of writing.
    void libraryAfterAResize_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    // Both ways of reaching the narrow layout start from 1440x900, so the target size arrives as a
    // resize and not as the size the tab was first laid out in.
    void libraryAfterAResize() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicCollectionsScreenStage s;
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.openSection());
        // Checks that the centre of each entry lies in the window and that a press there would
        // reach it. The bounds come from the requested size: an entry left at its wide place, with
        // its centre at x 720, would fail in a window 400 wide.
        const auto entriesShown = [&](const QString& when) {
            QVERIFY(QuickItems::waitAtRest(s.window));
            for (int i = 0; i < 5; ++i) {
                QQuickItem* entry = s.item(QStringLiteral("am-library-entry-%1").arg(i));
                QVERIFY(entry);
                const QPointF centre = QuickItems::sceneCentre(entry);
                QVERIFY2(QRectF(QPointF(0, 0), QSizeF(size)).contains(centre),
                         qPrintable(QStringLiteral("%1: entry %2 at %3,%4").arg(when).arg(i).arg(centre.x()).arg(centre.y())));
                // The target may be the entry itself or something inside it. When nothing takes
                // the press, hit is null, isAncestorOf gives false and the message says "nothing".
                QQuickItem* hit = QuickItems::pressTargetAt(s.window, centre);
                QVERIFY2(hit == entry || entry->isAncestorOf(hit),
                         qPrintable(QStringLiteral("%1: entry %2 under %3").arg(when).arg(i).arg(hit ? hit->objectName() : "nothing")));
            }
        };
        // Resized while the library shows, and resized on another tab before the library is picked.
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.waitAtRest("am-library-entry-4"));
        QVERIFY(s.resizeTo(size));
        entriesShown(QStringLiteral("resized on the library"));
        // A failed QVERIFY inside the lambda returns from the lambda only, so the test has to look
        // at the failure itself before going on.
        if (QTest::currentTestFailed()) return;
        QVERIFY(!s.shot("apple_music_library_resized_" + suffix).isEmpty());
        // Leaving for another tab lets both resizes happen while the library isn't the picked tab;
        // its entries must then be right when it is picked again.
        QVERIFY(s.waitClick("am-tab-0"));
        QVERIFY(s.resizeTo(QSize(1440, 900)) && QuickItems::waitAtRest(s.window));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.waitAtRest("am-library-entry-4"));
        entriesShown(QStringLiteral("picked after a resize"));
        if (QTest::currentTestFailed()) return;
        QVERIFY(s.openAtRest("am-library-entry-3", "apple-music-library-songs-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-song-row-2"), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = s.item(QStringLiteral("am-song-row-%1").arg(i));
            QVERIFY(row);
            // The helper returns a description of what is wrong, empty when the row reads
            // properly. Its last argument is true for Arabic alone, where the row is expected to
            // run from right to left.
            const QString wrong = RowReading::fromItsCover(row, QuickItems::findVisible(row, "am-song-cover"),
                                                           QuickItems::findVisible(row, "am-song-title"), language == u"ar");
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("row %1: ").arg(i) + wrong));
        }
        QVERIFY(!s.shot("apple_music_library_songs_rows_" + suffix).isEmpty());
    }

    // The library's five entries read as the catalogue words them in the user's language, and the
    // collection an entry opens carries its entry's words: "Playlist" is the user's own lists
    // ("قائمة التشغيل"), never the play queue.
    void libraryEntryWords_data() {
        QTest::addColumn<QString>("language");
        // The position in the list is also the entry's number in its object name, so the words
        // have to stay in screen order; index 1 is used again for the title of the opened page.
        QTest::addColumn<QStringList>("words");  // the entries, top to bottom
        QTest::newRow("en") << "en" << QStringList{"Recently Added", "Playlist", "Albums", "Songs", "Artists"};
        QTest::newRow("ar") << "ar"
                            << QStringList{u"المضافة مؤخرًا"_qs, u"قائمة التشغيل"_qs, u"الألبومات"_qs, u"الأغاني"_qs,
                                           u"الفنانون"_qs};
        QTest::newRow("ja") << "ja" << QStringList{u"最近追加した項目"_qs, u"プレイリスト"_qs, u"アルバム"_qs, u"曲"_qs, u"アーティスト"_qs};
        QTest::newRow("pl") << "pl" << QStringList{u"Ostatnio dodane"_qs, u"Playlista"_qs, u"Albumy"_qs, u"Utwory"_qs, u"Artyści"_qs};
    }
    void libraryEntryWords() {
        QFETCH(QString, language);
        QFETCH(QStringList, words);
        AppleMusicCollectionsScreenStage s;
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.openSection());
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.waitAtRest("am-library-entry-4"));
        // An item that isn't there yet reads as an empty string, so the polled title comparison at
        // the end can keep trying while the page opens, without touching a null pointer.
        const auto shown = [&](const QString& name) {
            QQuickItem* item = s.item(name);
            return item ? item->property("text").toString() : QString();
        };
        for (int i = 0; i < words.size(); ++i) QCOMPARE(shown(QStringLiteral("am-library-entry-title-%1").arg(i)), words.at(i));
        QVERIFY(!s.shot("apple_music_library_words_" + language).isEmpty());
        QVERIFY(s.openAtRest("am-library-entry-1", "apple-music-library-collection-page"));
        QTRY_COMPARE(shown("am-collection-title"), words.at(1));
    }

    // The library: its songs page by index; a collection without a user token asks to sign in.
    void libraryPages_data() { QmlScreenStage::addWindowSizes(); }
    void libraryPages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        AppleMusicCollectionsScreenStage s;
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.openAtRest("am-library-entry-3", "apple-music-library-songs-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-song-row-0"), 10'000);
        auto* songs = s.page("apple-music-library-songs-page");
        QTRY_COMPARE(songs->list()->rows()->rowCount(), 25);
        QVERIFY(!s.shot("apple_music_library_songs_" + suffix).isEmpty());
        QVERIFY(s.scrollToEnd("am-collection-rows"));
        // The first page gives 25 rows and the second adds 24 new ones, which makes 49.
        QTRY_COMPARE_WITH_TIMEOUT(songs->list()->rows()->rowCount(), 49, 10'000);  // the repeated one left out
        // The exact list shows that each page was asked for once: a repeated read of offset 0 or
        // 25 would make it longer.
        QCOMPARE(s.offsets(kCollectionsSongs, "25"), (QStringList{"0", "25"}));

        // A row plays its song; its more button opens the song sheet.
        QVERIFY(QMetaObject::invokeMethod(s.item("am-collection-rows"), "positionViewAtBeginning"));
        // Cleared so that the single play request and the single list-add request counted below
        // can come only from the presses that follow.
        s.player.clearLog();
        QVERIFY(s.waitClick("am-song-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1, 10'000);
        // Song ids count from zero like the rows, so row 2, the third on screen, is "i.2".
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("i.2"));
        QVERIFY(s.waitClick("am-song-more-2"));
        QVERIFY(s.waitAtRest("apple-song-option-add_to_queue"));
        QVERIFY(s.pressAtRest("apple-song-option-add_to_queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kListAdd), 1, 10'000);
        QVERIFY(s.back("apple-music-library-songs-page"));

        // Signed out of the library meanwhile: the page says so; "重试" logs in again.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(FakeAppleMusic::loginReply("dev-token", "")));
        // Clearing the log here makes the login counts start from zero: opening the page brings
        // one, and Retry the second.
        s.player.clearLog();
        QVERIFY(s.openAtRest("am-library-entry-2", "apple-music-library-collection-page"));
        auto* albums = s.page("apple-music-library-collection-page");
        QTRY_COMPARE_WITH_TIMEOUT(albums->errorText(), QString("加载失败: 缺少 Music-User-Token，请先完成设备登录"), 10'000);
        QTRY_VERIFY(s.item("am-collection-error")->isVisible());
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);
        // With an empty user token the page fails before it asks the catalogue for albums, so the
        // error comes from the login's answer and not from a refused read.
        QCOMPARE(s.platform.requests("/v1/me/library/albums").size(), 0);
        QVERIFY(!s.shot("apple_music_library_collection_error_" + suffix).isEmpty());
        QVERIFY(s.waitClick("am-collection-retry"));
        // The login route still answers with an empty token, so what is checked is that Retry logs
        // in again, not that the albums then load.
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kLogin), 2, 10'000);
    }

    // A cut connection on any of the library's pages is a failure with Retry, never "暂无内容";
    // Retry reads the page again and shows what it holds.
    void aCutConnectionShowsItsFailure_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // What the path returns once the connection works again: a single resource of the kind the
        // page lists, enough for the item named in "shown" to appear.
        QTest::addColumn<QJsonArray>("held");
        const QString collection = "apple-music-library-collection-page";
        QTest::newRow("recently added") << "am-library-entry-0" << collection << "/v1/me/library/recently-added"
                                        << "am-collection-card-0" << QJsonArray{FakeAppleMusic::album("l.a1", "Added Album")};
        QTest::newRow("playlists") << "am-library-entry-1" << collection << "/v1/me/library/playlists"
                                   << "am-collection-card-0" << QJsonArray{FakeAppleMusic::playlist("p.1", "Own List")};
        QTest::newRow("albums") << "am-library-entry-2" << collection << "/v1/me/library/albums" << "am-collection-card-0"
                                << QJsonArray{FakeAppleMusic::resource("l.al", "library-albums", "Own Album")};
        QTest::newRow("songs") << "am-library-entry-3" << "apple-music-library-songs-page" << QString(kCollectionsSongs)
                               << "am-song-row-0" << QJsonArray{FakeAppleMusic::song("i.1", "Own Song")};
        QTest::newRow("artists") << "am-library-entry-4" << collection << "/v1/me/library/artists" << "am-collection-card-0"
                                 << QJsonArray{FakeAppleMusic::resource("r.1", "library-artists", "Own Artist")};
    }
    // Each row runs the same course: the path is cut, the page fails, the path is mended, and
    // Retry fills the same page without its being closed.
    void aCutConnectionShowsItsFailure() {
        QFETCH(QString, entry);
        QFETCH(QString, pageName);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(QJsonArray, held);
        AppleMusicCollectionsScreenStage s;
        QVERIFY(s.start());
        // Set before the section opens, so that the page's first read is already cut.
        s.platform.setRoute("GET", path, FakeReply::drop());
        QVERIFY(s.openSection());
        QVERIFY(s.waitClick("am-tab-3"));
        QVERIFY(s.openAtRest(entry, pageName));
        auto* page = s.page(pageName);
        QTRY_VERIFY_WITH_TIMEOUT(page->list()->state()->failed(), 10'000);
        // The expected words come from the same text function for a connection failure in the
        // current locale, so the check doesn't depend on the language the test runs in.
        const QString words = StreamingFailureText::message(Failure{OutcomeKind::Connection, {}, 0}, QLocale().name());
        QCOMPARE(page->errorText(), QString("加载失败: ") + words);
        QTRY_VERIFY(s.item("am-collection-error"));
        // The controller's text was checked above; this makes sure that the item on screen shows
        // the same words.
        QVERIFY(s.item("am-collection-error")->property("text").toString().contains(words));
        QVERIFY(!s.item("am-collection-empty"));
        // The number of reads before Retry is kept as a base and not assumed to be one. If two
        // reads had been made, for example, exactly three must be there after Retry.
        const qsizetype asked = s.platform.requests(path).size();
        QVERIFY(asked >= 1);

        // The working route has to replace the dropped one before the press, or Retry would be cut
        // off as well.
        s.platform.setRoute("GET", path, FakeReply::json(FakeAppleMusic::dataReply(held)));
        QVERIFY(s.waitClick("am-collection-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(shown), 10'000);
        QCOMPARE(s.platform.requests(path).size(), asked + 1);
        QVERIFY(page->list()->state()->loaded());
        // Once the page has loaded, the error must be gone and not merely covered by the new rows.
        QVERIFY(!s.item("am-collection-error"));
    }
};

QTEST_MAIN(TestScreenAppleMusicCollectionsLibrary)
#include "tst_screen_apple_music_collections_library.moc"
