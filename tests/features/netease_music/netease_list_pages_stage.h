#pragma once
#include "app_localizations.h"
#include "drawn_pixels.h"
#include "fake_clock.h"
#include "fake_netease_album_artist.h"
#include "fake_netease_catalogue.h"
#include "fake_search_routes.h"
#include "netease_screen_stage.h"
#include "streaming_more_footer_check.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "toasts_seen.h"
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// NetEase's list pages (a playlist, an album, an artist, a chart, a Mine
// song list, a search's songs tab) over the kit's list page, as a subscriber meets them: a failed
// first page in the kit's words with Retry and Play All held back, a failed
// next page's footer retry under the rows, a play the player never answers
// pending until one failure at 30 s on the app's clock, the player's report
// marking its row alone (two rows of one title), and a signed-out player
// asked to authorise with no play sent.
namespace netease_list_pages_screen {
const QString kSongsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
const QString kHeaderPath = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
const QString kSearchPath = u"/openapi/music/basic/search/song/get/v3"_qs;
const QString kRecentPath = u"/openapi/music/basic/song/play/record/list"_qs;
const QString kSingle = u"/netease/music/single"_qs;

struct ListPageKind {
    QString route;
    QString page;
    QVariantMap properties;
    QString prefix;    // the page's pieces: "<prefix>-retry", "<prefix>-song-<n>"...
    QString message;   // the first page's failure words
    QString list;      // the list the user scrolls
    // The routes whose next answer fails the first page (a chart falls back on a search).
    QStringList firstPaths;
    // The route a next page asks, its offset, and the rows the first page shows; no route: one page.
    QString morePath;
    int firstRows = 0;
    bool playsAll = true;
    QByteArray method = "GET";  // how the platform is asked
    // The rows' names ("<rows><n>"); none: "<prefix>-song-".
    QString rows;
    // A search page: its keyword searched, then its songs tab shown.
    bool searches = false;
    QString rowName(int row) const { return (rows.isEmpty() ? prefix + u"-song-"_qs : rows) + QString::number(row); }
};

inline ListPageKind listPageKind(const QString& kind) {
    const auto card = [](const QString& id, const QString& title, const QString& type) {
        return QVariantMap{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, u"Lin"_qs}, {u"resourceType"_qs, type}};
    };
    if (kind == u"playlist")
        return {u"NetEasePlaylistDetailPage"_qs, u"netease-playlist-detail-page"_qs,
                {{u"card"_qs, card(u"pl150"_qs, u"Long"_qs, u"playlist"_qs)}}, u"netease-playlist"_qs,
                u"netease-playlist-message"_qs, u"netease-playlist-list"_qs, {kSongsPath}, kSongsPath, 100};
    if (kind == u"album")
        return {u"NetEaseAlbumDetailPage"_qs, u"netease-album-page"_qs,
                {{u"card"_qs, QVariantMap{{u"id"_qs, u"al80"_qs}, {u"title"_qs, u"City Nights"_qs}, {u"artist"_qs, u"Artist 1"_qs},
                                          {u"resourceType"_qs, u"album"_qs}}}},
                u"netease-album"_qs, u"netease-album-error"_qs, u"netease-album-list"_qs,
                {FakeNetEaseAlbumArtist::kAlbumPath}, FakeNetEaseAlbumArtist::kAlbumPath, 80, true, "POST"};
    if (kind == u"artist")
        return {u"NetEaseArtistDetailPage"_qs, u"netease-artist-page"_qs,
                {{u"card"_qs, QVariantMap{{u"id"_qs, u"ar30"_qs}, {u"title"_qs, u"Zone Artist"_qs}, {u"resourceType"_qs, u"artist"_qs}}}},
                u"netease-artist"_qs, u"netease-artist-error"_qs, u"netease-artist-songs"_qs,
                {FakeNetEaseAlbumArtist::kArtistSongsPath}, FakeNetEaseAlbumArtist::kArtistSongsPath, 30};
    if (kind == u"toplist")
        return {u"NetEaseToplistDetailPage"_qs, u"netease-toplist-detail-page"_qs,
                {{u"card"_qs, card(u"hot"_qs, u"Hot"_qs, u"toplist"_qs)}}, u"netease-toplist"_qs,
                u"netease-toplist-message"_qs, u"netease-toplist-list"_qs, {kHeaderPath, kSearchPath}, {}, 12};
    if (kind == u"search") {
        // The all tab's song search fails first, then the songs tab's own first page.
        ListPageKind search{u"NetEaseSearchPage"_qs, u"netease-search-page"_qs, {}, u"netease-search"_qs,
                            u"netease-search-message"_qs, u"netease-search-list"_qs, {kSearchPath, kSearchPath}, kSearchPath, 20, false};
        search.rows = u"netease-search-row-"_qs;
        search.searches = true;
        return search;
    }
    return {u"NetEaseMineRecentPlayPage"_qs, u"netease-mine-songs-page"_qs,
            {{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}}, u"netease-mine"_qs, u"netease-mine-message"_qs,
            u"netease-mine-songs"_qs, {kRecentPath}, {}, 12, false};
}

// Rows of each kind at both desktop sizes, in English and Arabic.
inline void addListPageRows(std::initializer_list<const char*> kinds) {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const char* kind : kinds)
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
            for (const char* locale : {"en", "ar"})
                QTest::addRow("%s %dx%d %s", kind, size.width(), size.height(), locale)
                    << QString::fromLatin1(kind) << size << QString::fromLatin1(locale);
}

// `count` songs of `prefix`, the second named as the first: a mark by title would light both.
inline QJsonArray twinnedSongs(const QString& prefix, int count) {
    QJsonArray songs = FakeNetEaseCatalogue::songs(prefix, count);
    QJsonObject second = songs.at(1).toObject();
    second.insert(u"name"_qs, songs.at(0).toObject().value(u"name"_qs));
    songs.replace(1, second);
    return songs;
}

struct ListPagesStage : NetEaseScreenStage {
    FakeNetEaseCatalogue catalogue{openApi};
    FakeNetEaseAlbumArtist albumArtist{openApi};
    FakeSearchRoutes searchRoutes;

    bool startAt(QSize size, const QString& locale) {
        if (locale != u"en") {
            screen.app().localeProvider().setLanguageTag(locale);
            shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        if (!start()) return false;
        catalogue.install();
        albumArtist.install();
        catalogue.playlistSongs.insert(u"pl150"_qs, twinnedSongs(u"p"_qs, 150));
        catalogue.playlistHeaders.insert(u"pl150"_qs, FakeNetEaseCatalogue::playlistRecord(u"pl150"_qs, u"Long"_qs, 150));
        catalogue.playlistSongs.insert(u"hot"_qs, twinnedSongs(u"h"_qs, 12));
        catalogue.playlistHeaders.insert(u"hot"_qs, FakeNetEaseCatalogue::playlistRecord(u"hot"_qs, u"Hot Chart"_qs, 12));
        catalogue.recentSongs = twinnedSongs(u"r"_qs, 12);
        albumArtist.artistSongs.insert(u"ar30"_qs, twinnedSongs(u"ars"_qs, 45));
        // The search: songs page on by twenty; the other kinds find nothing; a hit the player
        // cannot keep its queue for goes over as one NetEase song.
        openApi.songs = twinnedSongs(u"s"_qs, 45);
        for (const QString& path : {u"/openapi/music/basic/search/artists/get/v2"_qs, u"/openapi/music/basic/search/album/get/v2"_qs,
                                    u"/openapi/music/basic/search/playlist/get/v2"_qs})
            openApi.serveData(path, [](const QJsonObject&) { return QJsonObject{{u"records"_qs, QJsonArray()}}; });
        searchRoutes.playStatus = u"error"_qs;
        searchRoutes.playErrorCode = u"unsupported"_qs;
        searchRoutes.install(player);
        FakeNetEaseAlbumArtist::Album& album = albumArtist.albums[u"al80"_qs];
        QJsonObject second = album.songs.at(1).toObject();
        second.insert(u"name"_qs, album.songs.at(0).toObject().value(u"name"_qs));
        album.songs.replace(1, second);
        return resizeTo(size);
    }
    QObject* controllerOf(const ListPageKind& kind) const {
        QQuickItem* page = item(kind.page);
        return page ? qvariant_cast<QObject*>(page->property("controller")) : nullptr;
    }
    bool shows(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    QStringList toasts() { return screen.app().toasts().messages(); }
    // The offset the last request to `path` asked.
    int lastOffset(const QString& path) const {
        const QList<QJsonObject> asked = openApi.bizContents(path);
        return asked.isEmpty() ? -1 : asked.last().value(u"offset"_qs).toInt();
    }
    static QString markOf(const StreamingRowModel* rows, int row) {
        return rows->data(rows->index(row), StreamingRowModel::MarkRole).toString();
    }
};

struct ListPages {
    // The search page from the side its language reads from (the right in Arabic): the back
    // button pointing out of the page, then the field; the tabs from that edge; the keyword's
    // words beside the field's leading end and the field's end icon beyond them, apart.
    static void readsFromTheLeadingSide(ListPagesStage& s, bool rtl) {
        QQuickItem* back = s.item(u"netease-search-back"_qs);
        QQuickItem* field = s.item(u"netease-search-field"_qs);
        QVERIFY(back && field);
        QString off = QuickItems::notFromLeadingEdge(s.window, {back, field}, 24, rtl);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QList<QQuickItem*> tabs;
        for (int i = 0; i < 5; ++i) tabs << s.item(u"netease-search-tab-"_qs + QString::number(i));
        off = QuickItems::notFromLeadingEdge(s.window, tabs, 24, rtl);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QImage shot = s.window->grabWindow();
        QCOMPARE(DrawnPixels::chevronPointing(shot, DrawnPixels::areaOf(s.window, back)), rtl ? 1 : -1);
        const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        // The keyword's white letters, as drawn: the hint and the icons are grey.
        double wordsLeft = box.right(), wordsRight = box.left();
        const double scale = shot.width() / double(s.window->width());
        for (int x = int(box.left() * scale); x < int(box.right() * scale); ++x)
            for (int y = int(box.top() * scale); y < int(box.bottom() * scale); ++y)
                if (qGray(shot.pixel(x, y)) > 200) {
                    wordsLeft = qMin(wordsLeft, x / scale);
                    wordsRight = qMax(wordsRight, (x + 1) / scale);
                }
        QVERIFY2(wordsLeft < wordsRight, "the keyword is not drawn");
        QQuickItem* clear = s.item(u"netease-search-clear"_qs);
        QVERIFY(clear);
        const QRectF icon = clear->mapRectToScene(clear->boundingRect());
        const double fromLead = rtl ? box.right() - wordsRight : wordsLeft - box.left();
        QVERIFY2(fromLead >= 0 && fromLead <= 24, qPrintable(QStringLiteral("the words start %1 from the field's leading end").arg(fromLead)));
        QVERIFY2(rtl ? icon.right() <= wordsLeft : icon.left() >= wordsRight,
                 qPrintable(QStringLiteral("the end icon at %1..%2, the words at %3..%4").arg(icon.left()).arg(icon.right()).arg(wordsLeft).arg(wordsRight)));
    }

    // The whole road of one page kind, as the row's columns name it.
    static void roads(const QString& kindName, QSize size, const QString& locale) {
        const ListPageKind kind = listPageKind(kindName);
        const QString suffix = QStringLiteral("%1_%2x%3_%4").arg(kindName).arg(size.width()).arg(size.height()).arg(locale);
        FakeClock clock;  // the pending play's window; it outlives the page
        ListPagesStage s;
        QVERIFY2(s.startAt(size, locale), qPrintable(s.screen.errorString()));
        const S texts = lookupS(locale);

        // The first page fails: the kit's words and Retry, no rows, and Play All held back.
        for (const QString& path : kind.firstPaths) s.openApi.queueReply(kind.method, path, FakeReply::withStatus(503, "busy"));
        QVERIFY(s.openPage(kind.route, kind.properties, kind.page));
        if (kind.searches) {
            QVERIFY(s.typeText(u"netease-search-field"_qs, u"Blue"_qs));
            QVERIFY(s.waitClick(u"netease-search-submit"_qs));
            QTRY_VERIFY_WITH_TIMEOUT(s.shows(kind.prefix + u"-retry"_qs), 20'000);
            QVERIFY(s.waitClick(u"netease-search-tab-1"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(s.controllerOf(kind)->property("currentTab").toInt(), 1, 10'000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(kind.prefix + u"-retry"_qs), 20'000);
        QObject* controller = s.controllerOf(kind);
        QVERIFY(controller);
        auto* list = qvariant_cast<StreamingListPage*>(controller->property("list"));
        QVERIFY(list);
        QVERIFY(list->state()->failed());
        QCOMPARE(list->rows()->rowCount(), 0);
        // The kit's words for what failed, inside the page's own sentence where it has one.
        const QString words = StreamingFailureText::message(list->state()->failure(), locale);
        QVERIFY(!words.isEmpty());
        QVERIFY2(s.text(kind.message).contains(words), qPrintable(s.text(kind.message)));
        QVERIFY(!list->canPlayAll());
        if (kind.playsAll) QVERIFY(!s.item(u"netease-detail-play-all"_qs)->isEnabled());
        QVERIFY(s.waitAtRest(kind.prefix + u"-retry"_qs));
        QVERIFY(!s.shot(u"netease_list_failed_"_qs + suffix).isEmpty());
        if (kind.searches) readsFromTheLeadingSide(s, locale == u"ar");
        if (QTest::currentTestFailed()) return;
        // The artist page's tabs start at the leading edge, its songs first: the right one in Arabic.
        if (kindName == u"artist") {
            const QString off = QuickItems::notFromLeadingEdge(
                s.window, {s.item(u"netease-artist-tab-0"_qs), s.item(u"netease-artist-tab-1"_qs)}, 24, locale == u"ar");
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }

        // Retry loads the first page (the platform is asked again), and Play All comes back.
        const int asked = s.openApi.requestCount(kind.firstPaths.first());
        QVERIFY(s.click(kind.prefix + u"-retry"_qs));
        const QString row0 = kind.rowName(0);
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(row0), 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), kind.firstRows, 10'000);
        QVERIFY(s.openApi.requestCount(kind.firstPaths.first()) > asked);
        QVERIFY(!s.shows(kind.prefix + u"-retry"_qs));
        QVERIFY(list->canPlayAll());
        if (kind.playsAll) QTRY_VERIFY(s.item(u"netease-detail-play-all"_qs)->isEnabled());
        QVERIFY(s.waitAtRest(row0));
        QVERIFY(!s.shot(u"netease_list_loaded_"_qs + suffix).isEmpty());

        // A pull that fails over the rows keeps them where they stand: no error, no Retry, no toast,
        // the pull ends. The album and artist pages have no pull: their reload, what one would run,
        // goes from rows scrolled down the list, which stay where they were.
        if (!kind.searches) {
            QQuickItem* view = s.item(kind.list);
            QVERIFY(view);
            const bool pulls = kindName != u"album" && kindName != u"artist";
            QMetaObject::invokeMethod(view, "positionViewAtBeginning");
            if (!pulls) view->setProperty("contentY", view->property("contentY").toReal() + 300);
            QVERIFY(s.waitAtRest(kind.list));
            const qreal place = view->property("contentY").toReal();
            for (const QString& path : kind.firstPaths) s.openApi.queueReply(kind.method, path, FakeReply::withStatus(503, "busy"));
            const int pulled = s.openApi.requestCount(kind.firstPaths.last());
            const ToastsSeen toasted(s.screen.app().toasts());
            if (pulls) QVERIFY(QuickItems::pullDown(s.window, kind.list));
            else QVERIFY(QMetaObject::invokeMethod(controller, "reload"));
            QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(kind.firstPaths.last()) > pulled && !list->state()->loading(), 20'000);
            QCOMPARE(list->rows()->rowCount(), kind.firstRows);
            QVERIFY(list->state()->loaded());
            QVERIFY(!s.shows(kind.prefix + u"-retry"_qs));
            QVERIFY(!s.shows(kind.message));
            QVERIFY(list->canPlayAll());
            QVERIFY(s.waitAtRest(kind.list));
            QVERIFY2(toasted.seen().isEmpty(), qPrintable(toasted.seen().join(u" | "_qs)));
            if (!pulls) QCOMPARE(view->property("contentY").toReal(), place);
            QVERIFY(!s.shot(u"netease_list_reload_failed_"_qs + suffix).isEmpty());
            QMetaObject::invokeMethod(view, "positionViewAtBeginning");
            QVERIFY(s.waitAtRest(kind.list));
            QVERIFY(s.shows(row0));
        }

        // The next page fails: the rows stay, the footer says why; its Retry asks that page alone again.
        if (!kind.morePath.isEmpty()) {
            QQuickItem* view = s.item(kind.list);
            QVERIFY(view);
            s.openApi.queueReply(kind.method, kind.morePath, FakeReply::withStatus(503, "busy"));
            QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                         QMetaObject::invokeMethod(view, "positionViewAtEnd");
                                         return !list->rows()->moreFailure().isEmpty();
                                     }()),
                                     20'000);
            QCOMPARE(list->rows()->rowCount(), kind.firstRows);
            QVERIFY(list->state()->loaded());
            const QString moreRetry = kind.prefix + u"-more-retry"_qs;
            QMetaObject::invokeMethod(view, "positionViewAtEnd");
            QTRY_VERIFY_WITH_TIMEOUT(s.shows(moreRetry), 10'000);
            const int moreAsked = s.openApi.requestCount(kind.morePath);
            QVERIFY(s.waitAtRest(moreRetry));
            QVERIFY(!s.shot(u"netease_list_more_failed_"_qs + suffix).isEmpty());
            // The footer says why in the kit's words over its Retry, both whole in the window, the Retry
            // clear of the volume button.
            const QString footer = StreamingMoreFooterCheck::fault(s.window, kind.prefix, list->rows()->moreFailure(), locale);
            QVERIFY2(footer.isEmpty(), qPrintable(footer));
            const QString covered = QuickItems::notClearOf(s.window, s.item(moreRetry), QuickItems::volumeButtonAtRest(s.window));
            QVERIFY2(covered.isEmpty(), qPrintable(covered));
            QVERIFY(s.click(moreRetry));
            QTRY_VERIFY_WITH_TIMEOUT(list->rows()->moreFailure().isEmpty() && !list->rows()->loadingMore(), 20'000);
            QVERIFY(s.openApi.requestCount(kind.morePath) > moreAsked);
            QVERIFY(list->rows()->rowCount() >= kind.firstRows);
            QVERIFY(list->state()->loaded());
            // The page after the first rows, not the list from its start.
            const QString pagePath = kindName == u"album" ? FakeNetEaseAlbumArtist::kAlbumSongsPath : kind.morePath;
            QCOMPARE(s.lastOffset(pagePath), kind.firstRows);
            QTRY_VERIFY(!s.shows(moreRetry));
            QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        }

        // The player never answers a row's play: the row prepares through the 30 s on the app's
        // clock, then one failure shows and the mark goes; the late answer adds nothing.
        // The page's pending play is the service's one: the hub and the search results mark it too.
        QCOMPARE(list->feedback(), s.service()->playbackFeedback());
        list->feedback()->useClock(clock);
        s.netease.singleReply = FakeReply::hold();
        const QString row1 = kind.rowName(1);
        QVERIFY(s.waitAtRest(row1));
        const int plays = s.player.requestCount(kSingle);
        QVERIFY(s.click(row1));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QCOMPARE(s.player.requestCount(kSingle), plays + 1);
        QTRY_COMPARE(ListPagesStage::markOf(list->rows(), 1), u"preparing"_qs);
        QCOMPARE(ListPagesStage::markOf(list->rows(), 0), u"idle"_qs);
        QVERIFY(!s.shot(u"netease_list_preparing_"_qs + suffix).isEmpty());
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCOMPARE(ListPagesStage::markOf(list->rows(), 1), u"preparing"_qs);
        QVERIFY(!s.toasts().contains(notStarted));
        clock.advance(1);
        QTRY_VERIFY(s.toasts().contains(notStarted));
        QTRY_COMPARE(ListPagesStage::markOf(list->rows(), 1), u"idle"_qs);
        s.netease.singleReply = FakeReply::json(R"({"code":200,"message":"ok"})");
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"busy"})"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 0, 10'000);
        QCOMPARE(s.toasts().count(notStarted), 1);

        // The player reports the second row's song: that row plays, not the first of the same title.
        const StreamingRow played = *list->rows()->rowAt(1);
        QCOMPARE(list->rows()->rowAt(0)->title, played.title);
        s.netease.reportPlaying(played.id, played.title, played.subtitle);
        QTRY_COMPARE_WITH_TIMEOUT(ListPagesStage::markOf(list->rows(), 1), u"playing"_qs, 15'000);
        for (int row : {0, 2, 3}) QCOMPARE(ListPagesStage::markOf(list->rows(), row), u"idle"_qs);

        // Signed out of NetEase on the player: a row's tap and Play All ask to authorise there and send nothing.
        s.netease.loginReply = QByteArrayLiteral(R"({"code":200,"data":{"isLogin":false}})");
        const QString authorise = texts.neteaseAuthorizeOnDevice();
        const int sent = s.player.requestCount(kSingle);
        const int asks = int(s.toasts().count(authorise));
        const QString row2 = kind.rowName(2);
        QVERIFY(s.waitAtRest(row2) && s.click(row2));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.toasts().count(authorise)), asks + 1, 10'000);
        if (kind.playsAll) {
            QVERIFY(s.waitAtRest(u"netease-detail-play-all"_qs));
            QVERIFY(s.click(u"netease-detail-play-all"_qs));
            QTRY_COMPARE_WITH_TIMEOUT(int(s.toasts().count(authorise)), asks + 2, 10'000);
        }
        QCOMPARE(s.player.requestCount(kSingle), sent);
        QCOMPARE(ListPagesStage::markOf(list->rows(), 2), u"idle"_qs);

        // The player's login route fails: that says nothing of its login, so the play goes.
        s.player.setRoute("GET", u"/netease/music/login"_qs, FakeReply::withStatus(503, "busy"));
        const int checks = s.player.requestCount(u"/netease/music/login"_qs);
        QSignalSpy askedToSignIn(list, &StreamingListPage::signInAsked);
        QVERIFY(s.waitAtRest(row2) && s.click(row2));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kSingle), sent + 1, 10'000);
        QVERIFY(s.player.requestCount(u"/netease/music/login"_qs) > checks);
        QCOMPARE(askedToSignIn.count(), 0);

        // The login route stays silent: the play waits the check's few seconds on the app's clock, then
        // goes; the row prepares through the player's 30 s counted from that send, then one word.
        s.player.setRoute("GET", u"/netease/music/login"_qs, FakeReply::hold());
        QSignalSpy said(list, &StreamingListPage::said);
        const QString row3 = kind.rowName(3);
        QVERIFY(s.waitAtRest(row3) && s.click(row3));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_COMPARE(ListPagesStage::markOf(list->rows(), 3), u"preparing"_qs);
        clock.advance(StreamingListPage::kSignInLimitMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(s.player.requestCount(kSingle), sent + 1);
        s.netease.singleReply = FakeReply::hold();
        clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kSingle), sent + 2, 10'000);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(ListPagesStage::markOf(list->rows(), 3), u"preparing"_qs);
        QCOMPARE(said.count(), 0);
        clock.advance(1);
        QTRY_COMPARE(said.count(), 1);
        QCOMPARE(said.first().first().toString(), notStarted);
        QTRY_COMPARE(ListPagesStage::markOf(list->rows(), 3), u"idle"_qs);
        s.player.releaseHeld(FakeReply::withStatus(503, "busy"));
        QCOMPARE(s.openApi.badSignatures(), 0);
    }
};
}  // namespace netease_list_pages_screen
