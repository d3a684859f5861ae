#pragma once
#include "kugou_collections_stage.h"
#include "fake_clock.h"
#include "providers/toast_utils.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "row_reading.h"
#include "streaming_more_footer_check.h"
#include <QSignalSpy>

// Kugou's album and own-playlist pages over the kit's list page, as a
// subscriber meets them: a failed first page in the kit's words with Retry
// and Play All held back, a failed next page's footer retry under the rows,
// a play the player never answers pending until one failure at 30 s on the
// app's clock, and the player's report marking its row alone.
namespace kugou_list_pages_screen {
using namespace kugou_collections_screen;

struct ListPageKind {
    QString route;
    QString page;
    QVariantMap properties;
    QString songsPath;  // the platform's route of the list's pages
    int firstPage;
    int whole;
};

inline ListPageKind listPageKind(const QString& kind) {
    if (kind == u"album")
        return {u"KugouAlbumDetailPage"_qs, u"kugou-album-detail-page"_qs,
                {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", "Album Singer"}}, u"/album/songs"_qs, 20, 25};
    return {u"KugouPlaylistDetailPage"_qs, u"kugou-playlist-detail-page"_qs,
            {{"playlistId", "p9"}, {"playlistTitle", "Name"}, {"playlistExtraId", "e9"}, {"source", "selfBuilt"}, {"songCount", 45}},
            u"/favorite/song"_qs, 40, 45};
}

// Rows of one kind at both desktop sizes, in English and Arabic.
inline void addListPageRows(const char* kind) {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
        for (const char* locale : {"en", "ar"})
            QTest::addRow("%s %dx%d %s", kind, size.width(), size.height(), locale)
                << QString::fromLatin1(kind) << size << QString::fromLatin1(locale);
}

struct ListPages {
    static bool startAt(CollectionsStage& s, QSize size, const QString& locale) {
        if (locale != u"en") {
            s.screen.app().localeProvider().setLanguageTag(locale);
            s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        return s.start() && s.resizeTo(size) && s.waitFor("home-feature-favorite");
    }
    static bool shownIn(CollectionsStage& s, const char* name) {
        QQuickItem* it = s.item(name);
        return it && it->isVisible();
    }
    static bool markShown(CollectionsStage& s, int row, const char* mark) {
        return QuickItems::findVisible(s.item(QStringLiteral("kugou-collection-row-%1").arg(row)), QString::fromLatin1(mark)) != nullptr;
    }

    // The whole road of one page kind, as the row's columns name it.
    static void roads(const QString& kind, QSize size, const QString& locale) {
        const ListPageKind page = listPageKind(kind);
        const QString suffix = QStringLiteral("%1_%2x%3_%4").arg(kind).arg(size.width()).arg(size.height()).arg(locale);
        CollectionsStage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.screen.errorString()));
        QVERIFY(s.signIn());
        const auto toasts = [&] { return s.screen.app().toasts().messages(); };

        // The first page fails: the kit's words and Retry, no rows, and Play All sends nothing.
        s.platform.queue(page.songsPath, FakeReply::withStatus(503));
        QVERIFY(s.push(page.route, page.properties));
        QVERIFY(s.waitFor("kugou-collection-retry", 20'000));
        KugouCollectionPageController* list = s.controllerOf(page.page);
        QVERIFY(list);
        const QString unavailable = StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, locale);
        QTRY_COMPARE(s.item("kugou-collection-status")->property("text").toString(), unavailable);
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(s.waitAtRest("kugou-collection-retry"));
        QVERIFY(!s.item("kugou-collection-play-all")->isEnabled());
        QVERIFY(!s.shot("kugou_list_failed_" + suffix).isEmpty());
        list->playAll();
        QCOMPARE(s.playerPlays(), 0);

        // Retry loads the first page, and Play All comes back.
        const int asked = s.platform.count(page.songsPath);
        QVERIFY(s.click("kugou-collection-retry"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QTRY_COMPARE(list->model()->rowCount(), page.firstPage);
        QCOMPARE(s.platform.count(page.songsPath), asked + 1);
        QTRY_VERIFY(s.item("kugou-collection-play-all")->isEnabled());
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        // Each row's title beside its number or cover, at the leading side in either direction.
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = s.item(QStringLiteral("kugou-collection-row-%1").arg(i));
            const QString wrong = RowReading::fromItsCover(row, QuickItems::findVisible(row, u"kugou-collection-row-lead"_qs),
                                                           QuickItems::findVisible(row, u"kugou-collection-row-title"_qs),
                                                           locale == u"ar");
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("row %1: ").arg(i) + wrong));
        }
        QVERIFY(!s.shot("kugou_list_loaded_" + suffix).isEmpty());

        // The next page fails: the rows stay, the footer says why and retries.
        s.platform.queue(page.songsPath, FakeReply::withStatus(503));
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return !list->model()->moreFailure().isEmpty(); }()), 20'000);
        QCOMPARE(list->model()->rowCount(), page.firstPage);
        QVERIFY(list->model()->state()->loaded());
        QTRY_VERIFY(shownIn(s, "kugou-collection-more-retry"));
        s.scrollToEnd();
        QVERIFY(s.waitAtRest("kugou-collection-more-retry"));
        QVERIFY(!s.shot("kugou_list_more_failed_" + suffix).isEmpty());
        // The footer says why in the kit's words over its Retry, both whole in the window.
        const QString footer = StreamingMoreFooterCheck::fault(s.window, u"kugou-collection"_qs, unavailable, locale);
        QVERIFY2(footer.isEmpty(), qPrintable(footer));
        QVERIFY(s.click("kugou-collection-more-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), page.whole, 20'000);
        QVERIFY(list->model()->moreFailure().isEmpty());

        // The player never answers a row's play: the row prepares through the 30 s on the app's
        // clock, then one failure shows and the mark goes; the late answer adds nothing.
        FakeClock clock;
        list->list()->feedback()->useClock(clock);
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        QQuickItem* rows = s.item("kugou-collection-list");
        rows->setProperty("contentY", rows->property("originY"));
        QVERIFY(s.waitAtRest("kugou-collection-row-1") && s.click("kugou-collection-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(markShown(s, 1, "kugou-collection-row-preparing"));
        QVERIFY(!markShown(s, 0, "kugou-collection-row-preparing"));
        QVERIFY(!s.shot("kugou_list_preparing_" + suffix).isEmpty());
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QVERIFY(markShown(s, 1, "kugou-collection-row-preparing"));
        QVERIFY(!toasts().contains(notStarted));
        clock.advance(1);
        QTRY_VERIFY(toasts().contains(notStarted));
        QTRY_VERIFY(!markShown(s, 1, "kugou-collection-row-preparing"));
        QSignalSpy hinted(list, &KugouCollectionPageController::hint);
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!list->services()->links().device->hasPendingPlayback(), 10'000);
        QCOMPARE(hinted.size(), 0);
        QCOMPARE(toasts().count(notStarted), 1);

        // The player reports the third row's song: that row plays, no other (the titles alike or not).
        s.playerReports(*list->model()->rowAt(2));
        QTRY_COMPARE(CollectionsStage::markOf(list->model(), 2), u"playing"_qs);
        for (int row : {0, 1, 3}) QCOMPARE(CollectionsStage::markOf(list->model(), row), u"idle"_qs);

        // Play All the player never answers: the list's first row prepares through the window,
        // then one word; the late answer adds nothing.
        QVERIFY(s.waitAtRest("kugou-collection-play-all") && s.click("kugou-collection-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(markShown(s, 0, "kugou-collection-row-preparing"));
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QVERIFY(markShown(s, 0, "kugou-collection-row-preparing"));
        QCOMPARE(toasts().count(notStarted), 1);
        clock.advance(1);
        QTRY_COMPARE(toasts().count(notStarted), 2);
        QTRY_VERIFY(!markShown(s, 0, "kugou-collection-row-preparing"));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!list->services()->links().device->hasPendingPlayback(), 10'000);
        QCOMPARE(hinted.size(), 1);  // the window's one word
        QCOMPARE(toasts().count(notStarted), 2);
        QCOMPARE(s.platform.faults, QStringList());
    }
};
}  // namespace kugou_list_pages_screen
