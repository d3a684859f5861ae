#include "qml_screen_stage.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Every service's list page as the app's QML makes it counts its pending play on the app's clock from
// the moment it exists: a play begun before anything is handed to it (its service, its player) and
// left unanswered is said once when the app's clock runs the window out, never only in real time.
class TestStreamingPagesClock : public QObject {
    Q_OBJECT

private slots:
    void pendingWindowOnTheAppsClock_data() {
        QTest::addColumn<QByteArray>("page");
        // What each page needs before it is whole: its required links, none of them there yet.
        const QList<QByteArray> pages{
            "NetEaseSearchPageController {}",
            "NetEaseArtistDetailController {}",
            "NetEaseToplistDetailController {}",
            "NetEasePlaylistDetailController {}",
            "StreamingListController { route: \"NetEaseMineRecentSongs\" }",
            "NetEaseAlbumDetailController {}",
            "KugouSearchPageController { services: null }",
            "KugouCollectionPageController { services: null }",
            "StreamingListController { route: \"KugouRecentPlaybackPage\" }",
            "StreamingListController { route: \"KugouFreeSongsPage\" }",
            "KugouSingerPageController { services: null }",
            "KugouCategoryPageController { services: null }",
            "KugouMusicPageController { links: null }",
            "StreamingListController { route: \"QqMusicLibraryPage/playlists\" }",
            "QqMusicSearchController { services: null }",
            "StreamingListController { route: \"QqMusicNewContentPage\"; given: ({ contentType: \"albums\" }) }",
            "QqMusicArtistDetailController { services: null }",
            "QqMusicContentDetailController { services: null }",
            "AppleMusicSearchPageController { screens: null }",
            "StreamingListController { route: \"AppleMusicRankingSongListPage\" }",
            "StreamingListController { route: \"AppleMusicHomeCollectionPage\" }",
            "StreamingListController { route: \"AppleMusicLibrarySongsPage\" }",
            "AppleMusicArtistDetailController { screens: null }",
            "AppleMusicDetailPageController { screens: null }",
            "AppleMusicSectionController { screens: null }",
        };
        // A plain list is named by its route.
        for (const QByteArray& page : pages) {
            const qsizetype route = page.indexOf("route: \"");
            const QByteArray tag = route < 0 ? page.left(page.indexOf(' ')) : page.mid(route + 8, page.indexOf('"', route + 8) - route - 8);
            QTest::newRow(tag.constData()) << page;
        }
    }
    void pendingWindowOnTheAppsClock() {
        QFETCH(QByteArray, page);
        QmlScreenStage stage;
        QQmlComponent component(&stage.engine());
        component.setData("import Vessany\n" + page, QUrl());
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto* list = made->findChild<StreamingListPage*>();
        auto* feedback = list ? list->feedback() : made->property("feedback").value<StreamingPlayFeedback*>();
        QVERIFY(feedback);

        QSignalSpy said(feedback, &StreamingPlayFeedback::failed);
        const qint64 tapped = stage.clock().nowMs();
        feedback->begin(QStringLiteral("song-1"));
        QCOMPARE(feedback->markFor(QStringLiteral("song-1")), QStringLiteral("preparing"));
        stage.clock().advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QCOMPARE(said.count(), 0);
        stage.clock().advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, LiveClock::kCatchUpMs);
        QVERIFY(!said.first().first().toString().isEmpty());
        QCOMPARE(feedback->markFor(QStringLiteral("song-1")), QStringLiteral("idle"));
    }
};

QTEST_MAIN(TestStreamingPagesClock)
#include "tst_streaming_pages_clock.moc"
