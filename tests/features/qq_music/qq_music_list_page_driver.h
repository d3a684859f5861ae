#pragma once
#include "qq_music_clock_stage.h"
#include "data/services/device_api/device_http_success_event.h"
#include "drawn_pixels.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "streaming_list_page_contract.h"
#include "streaming_more_footer_check.h"
#include "quick_items.h"
#include "toasts_seen.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <algorithm>
#include <QTest>

// QQ Music's list pages (playlist, album, rank, singer, liked songs, new songs, the search's
// tabs) as a subscriber meets them: their kinds, their names, and QQ Music's side of the
// shared list-page road.
namespace qq_list_pages_test {
using qq_clock_stage::Stage;
using StreamingListPageContract::Kind;

struct ListPageKind {
    QString route;
    QString page;  // the page's object name
    QVariantMap properties;
    QString path;    // the player's route of the list's pages
    QString paging;  // the query naming a next page, and its value for the second
    QString second;
    QString row;     // a row's object name, before its number
    QString list;
    QString footer;  // the footer's Retry
    QString model;   // the controller's property holding the rows
    int firstPage;
    int whole;
    // The first page's Retry, the text its failure shows in, and Play All (none: the page has none).
    QString retry = u"qq-detail-retry"_qs;
    QString retryText = u"qq-detail-retry"_qs;
    QString playAll = u"qq-detail-play-all"_qs;
    // A search page's words, searched for once it opens.
    QString query = {};
};

inline ListPageKind listPageKind(const QString& kind) {
    if (kind == u"singer")
        return {u"QqMusicArtistDetailPage"_qs, u"qq-artist-detail-page"_qs,
                {{"artist", QVariantMap{{"id", "500"}, {"name", "Singer"}, {"mid", "smid500"}}}, {"initiallyFollowed", false}},
                u"/qq/music/detail/artist"_qs, u"page"_qs, u"1"_qs, u"qq-artist-song-"_qs, u"qq-artist-list"_qs,
                u"qq-artist-more-retry"_qs, u"songs"_qs, 20, 25};
    // One page a filter: every ask of it is a first page.
    if (kind == u"new songs")
        return {u"QqMusicNewContentPage"_qs, u"qq-new-content-page"_qs, {{"contentType", "songs"}},
                u"/qq/music/browse/new-songs"_qs, {}, {}, u"qq-new-song-"_qs, u"qq-new-content-list"_qs,
                {}, u"model"_qs, 2, 2, u"qq-error-retry"_qs, u"qq-error-text"_qs, {}};
    // The song hits of a search for "abc"; the search fails as a whole, and its Retry searches again.
    if (kind == u"search")
        return {u"QqMusicSearchPage"_qs, u"qq-search-page"_qs, {{"opensPages", true}},
                u"/qq/music/search/songs"_qs, u"page"_qs, u"1"_qs, u"qq-search-row-"_qs, u"qq-search-list"_qs,
                u"qq-search-more-retry"_qs, u"model"_qs, 20, 30, u"qq-search-again"_qs, u"qq-search-message"_qs, {},
                u"abc"_qs};
    if (kind == u"liked")
        return {u"QqMusicSongCollectionPage"_qs, u"qq-library-page-liked"_qs, {{"kind", "liked"}},
                u"/qq/music/mine/liked/songs"_qs, u"cursor"_qs, u"c5"_qs, u"qq-library-song-"_qs, u"qq-library-rows"_qs,
                u"qq-library-more-retry"_qs, u"rows"_qs, 5, 10, u"qq-error-retry"_qs, u"qq-error-text"_qs, {}};
    const auto detail = [&kind](QJsonObject item, const QString& paging, const QString& second) {
        return ListPageKind{u"QqMusicContentDetailPage"_qs, u"qq-content-detail-page"_qs,
                            {{"item", item.toVariantMap()}, {"detailKind", kind}, {"initiallyCollected", false}},
                            u"/qq/music/detail/"_qs + kind, paging, second, u"qq-detail-row-"_qs, u"qq-detail-list"_qs,
                            u"qq-detail-more-retry"_qs, u"model"_qs, 5, 10};
    };
    if (kind == u"album")
        return detail({{"resourceType", "album"}, {"id", "7"}, {"albumId", "7"}, {"albumMid", "amid7"}, {"title", "Album"}},
                      u"page"_qs, u"1"_qs);
    if (kind == u"rank") return detail({{"resourceType", "rank"}, {"id", "26"}, {"title", "Rank"}}, u"page"_qs, u"1"_qs);
    return detail({{"resourceType", "playlist"}, {"id", "p1"}, {"folderId", "9001"}, {"title", "List"}}, u"cursor"_qs, u"c1"_qs);
}

// The start of the names of the list's footer ("qq-detail" of "qq-detail-more-retry").
inline QString footerOf(const ListPageKind& page) {
    return page.footer.isEmpty() ? QString() : page.footer.chopped(QStringLiteral("-more-retry").size());
}

// The row brought to the list's upper part, as a swipe would, and pressable where it stands:
// the mini player and the toasts keep to the window's lower part.
inline bool bringUp(ConnectedShellStage& shell, const ListPageKind& page, int row) {
    const QString name = page.row + QString::number(row);
    QQuickItem* list = shell.item(page.list);
    if (!list) return false;
    // A row scrolled far out of the list has no item until the list brings it back.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
    if (!QuickItems::waitForFrame(shell.window)) return false;
    QQuickItem* target = shell.item(name);
    if (!target) return false;
    const qreal y = target->mapToItem(list->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    list->setProperty("contentY", y - 20);
    if (!shell.waitAtRest(name)) return false;
    QQuickItem* hit = QuickItems::pressTargetAt(shell.window, QuickItems::sceneCentre(target));
    if (!hit || !(hit == target || target->isAncestorOf(hit))) {
        qWarning().noquote() << name << "lies under" << (hit ? hit->objectName() : QStringLiteral("nothing"));
        return false;
    }
    return true;
}

inline bool pressRow(ConnectedShellStage& shell, const ListPageKind& page, int row) {
    return bringUp(shell, page, row) && shell.pressAtRest(page.row + QString::number(row));
}

// A new app in `locale` at `size`, on the Discover tab the pages open over. Two songs of
// one title stand side by side in every list: only the one played is marked.
inline bool startAt(Stage& s, QSize size, const QString& locale) {
    if (locale == u"ar") s.inArabic();
    s.qq.songs[3].title = s.qq.songs[2].title;
    return s.start() && s.shell.resizeTo(size) && s.showDiscover();
}

// Both desktop sizes, in English and Arabic.
inline void addSizeLocaleRows() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
        for (const char* locale : {"en", "ar"})
            QTest::addRow("%dx%d %s", size.width(), size.height(), locale) << size << QString::fromLatin1(locale);
}

// The fake's song a request body names by id, mid or identity; empty: none of its songs.
inline QString songNamed(const FakePlayerQqMusic& qq, const QJsonObject& body) {
    const QString identity = body.value("songIdentity").toString();
    for (const FakePlayerQqMusic::Song& song : qq.songs)
        if ((!song.mid.isEmpty() && body.value("songMid").toString() == song.mid) || body.value("songId").toInteger() == song.id ||
            identity == u"qqmusic:song:mid:"_qs + song.mid || identity == u"qqmusic:song:id:"_qs + QString::number(song.id))
            return song.title;
    return {};
}

inline QJsonObject lastBody(const ConnectedShellStage& shell, const QString& path) {
    const QList<RecordedRequest> r = shell.player.requests(path);
    return r.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(r.last().body).object();
}

inline int plays(const ConnectedShellStage& shell) {
    return shell.player.requestCount("/qq/music/playlist") + shell.player.requestCount("/qq/music/single");
}

// QQ Music's side of the shared list-page road. The player takes a play at once and starts the
// song only when told: a play it "holds" is one it took and never started.
class QqListPageDriver : public StreamingListPageContract::Driver {
public:
    Stage s;

    Kind kind(const QString& name) const override {
        const ListPageKind page = listPageKind(name);
        Kind kind;
        kind.service = u"qq"_qs;
        kind.name = name;
        kind.rowPattern = page.row + u"%1"_qs;
        kind.retry = page.retry;
        kind.message = page.retryText;
        kind.list = page.list;
        kind.footer = footerOf(page);
        kind.playAll = page.playAll;
        kind.firstRows = page.firstPage;
        kind.wholeRows = page.whole;
        kind.nextPage = page.second;
        kind.failedAs = OutcomeKind::ServerError;
        kind.reportedRow = 2;  // the third song, named as the fourth
        kind.namesakeRow = 3;
        kind.signedOutRow = 0;
        if (name == u"new songs") {
            // Filter 2's two songs, of one title, on its one page.
            kind.tab = u"qq-filter-tab-2"_qs;
            kind.pages = false;
            kind.pendingRow = 0;
            kind.reportedRow = 1;
            kind.namesakeRow = 0;
            kind.readRow = kind.silentReadRow = 0;
        }
        if (name == u"search") {
            // The song tab's hits; the page has no pull.
            kind.tab = u"qq-search-tab-1"_qs;
            kind.reloads = false;
            kind.failedAs = OutcomeKind::Failed;
            kind.nextFailedAs = OutcomeKind::Refused;  // the envelope's code 500 on the page
        }
        return kind;
    }
    bool start(QSize size, const QString& locale) override {
        if (!startAt(s, size, locale)) return false;
        m_answers = std::make_unique<QSignalSpy>(s.api, &ApiService::deviceHttpSuccess);
        return true;
    }
    QString errorString() override { return s.shell.screen.errorString(); }
    ConnectedShellStage& shell() override { return s.shell; }

    bool openFailing(const Kind& kind) override {
        const ListPageKind page = listPageKind(kind.name);
        ConnectedShellStage& shell = s.shell;
        if (!shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}})
            || !shell.waitFor(page.page, 15'000))
            return false;
        m_controller = shell.item(page.page)->property("controller").value<QObject*>();
        if (!m_controller || m_controller->metaObject()->indexOfSignal("toast(QString)") < 0) return false;
        m_said = std::make_unique<QSignalSpy>(m_controller, SIGNAL(toast(QString)));
        m_list = kind.list;
        if (kind.name == u"new songs") s.qq.songs[7].title = s.qq.songs[6].title;
        if (!page.query.isEmpty() && !(shell.typeText("qq-search-field", page.query) && shell.pressAtRest("qq-search-submit")))
            return false;
        return shell.waitFor(kind.retry, 15'000);
    }
    StreamingLoadState* failedState(const Kind& kind) override {
        if (listPageKind(kind.name).query.isEmpty()) return Driver::failedState(kind);
        return m_controller->property("searchState").value<StreamingLoadState*>();
    }
    // Every word the page says, however long the app shows each.
    int told(const QString& words) override {
        return int(std::ranges::count_if(*m_said, [&](const QList<QVariant>& said) { return said.value(0) == words; }));
    }
    StreamingListPage* list(const Kind&) override {
        return m_controller ? m_controller->property("list").value<StreamingListPage*>() : nullptr;
    }
    QObject* controller(const Kind&) override { return m_controller; }

    // Two pages of each list: the songs from the catalogue, two of one title side by side.
    void answerPages(const Kind&) override {
        s.qq.detailPages = 2;
        s.qq.artistSongCount = 25;
        s.qq.artistSongsFromCatalogue = true;
        s.qq.liked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        s.qq.likedPageSize = 5;
        s.qq.failDetailNextPages = false;
        s.qq.searchDown = false;
        s.qq.failingSearchPages = {};
        // Until the next page has failed once, it waits: a short list asks it at once, and the
        // first page's steps look at the first page alone.
        s.qq.holdDetailNextPages = !m_nextFailed;
        s.qq.install(s.shell.player);
    }
    void failFirstPage(const Kind& kind) override {
        s.qq.searchDown = true;
        s.shell.player.setRoute("GET", listPageKind(kind.name).path,
                                FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
    }
    void failNextPage(const Kind&) override {
        m_nextFailed = true;
        s.qq.holdDetailNextPages = false;
        s.qq.failDetailNextPages = true;
        s.qq.failingSearchPages = {1};
        s.shell.player.releaseHeld(FakeReply::withStatus(503, "busy"));
    }
    int firstPageAsks(const Kind& kind) override { return int(pageAsks(kind, false).size()); }
    int nextPageAsks(const Kind& kind) override { return int(pageAsks(kind, true).size()); }
    QString nextPageAsked(const Kind& kind) override {
        const QList<RecordedRequest> later = pageAsks(kind, true);
        return later.isEmpty() ? QString() : later.last().queryValue(listPageKind(kind.name).paging);
    }

    // A press where the item is drawn; one the list scrolled under the page's bar is scrolled back first.
    bool press(const QString& name) override {
        ConnectedShellStage& shell = s.shell;
        if (!shell.waitAtRest(name)) return false;
        if (!underPress(name) && shell.item(m_list)) {
            QMetaObject::invokeMethod(shell.item(m_list), "positionViewAtBeginning");
            if (!shell.waitAtRest(m_list) || !underPress(name)) return false;
        }
        return shell.pressAtRest(name);
    }
    bool pressRow(const Kind& kind, int row) override { return qq_list_pages_test::pressRow(s.shell, listPageKind(kind.name), row); }

    void holdPlays() override {
        m_holding = true;
        m_takenBefore = takenPlays();
        m_sentBefore = plays(s.shell);
    }
    void answerPlays() override { m_holding = false; }
    void releaseHeld() override { s.shell.player.releaseHeld(FakeReply::withStatus(503)); }
    // The player's held answers, and the plays it took but never started, their answers in
    // before the clock moves: else the 30 s would also run out the transport's wait for them.
    int heldCount() override { return s.shell.player.heldCount() + (m_holding ? takenPlays() - m_takenBefore : 0); }
    // While it holds plays, one counts once the player took it, for the same reason.
    int playsSent() override {
        const int sent = plays(s.shell);
        return m_holding ? std::min(sent, m_sentBefore + takenPlays() - m_takenBefore) : sent;
    }
    // The player starts the row's song, played from the row as the user plays it.
    void reportPlaying(const Kind& kind, int row) override {
        const int sent = playsSent();
        const int taken = takenPlays();
        QVERIFY(pressRow(kind, row));
        QTRY_COMPARE_WITH_TIMEOUT(playsSent(), sent + 1, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(takenPlays(), taken + 1, 10'000);
        s.qq.startTakenSong();
    }
    QString drawnMark(const Kind& kind, int row) override {
        QQuickItem* it = s.shell.item(kind.row(row));
        return it ? it->property("playbackState").toString() : QString();
    }

    void signOut() override {
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        m_readsSignedOut = signInReads();
    }
    void failSignInRead() override {
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        s.shell.player.setRoute("POST", "/qq/music/login", FakeReply::withStatus(503));
    }
    void silenceSignInRead() override { s.shell.player.setRoute("POST", "/qq/music/login", FakeReply::hold()); }
    int signInReads() override { return s.shell.player.requestCount("/qq/music/login"); }

    void extra(Step step, const Kind& kind, const QString& locale) override {
        ConnectedShellStage& shell = s.shell;
        const QString localeName = m_controller->property("localeName").toString();
        const ListPageKind page = listPageKind(kind.name);
        if (step == Step::FailedFirst) {
            // The kit's words lead the page's sentence.
            const QString unavailable = StreamingFailureText::message(failedState(kind)->failure(), localeName);
            const QString shown = shell.item(kind.message)->property("text").toString();
            QVERIFY2(shown.startsWith(unavailable), qPrintable(shown));
            if (page.query.isEmpty()) {
                // One word for Retry, as every page says it.
                const QString retryWord = MessageCatalogue::lookup(QLocale(localeName)).message(u"retry"_qs);
                const QString offered = shell.item(kind.retry)->property("text").toString();
                QVERIFY2(offered.endsWith(retryWord), qPrintable(offered));
            } else {
                // A failed search has no tabs: nothing was found to sort.
                QVERIFY(!shell.item(kind.tab) || !shell.item(kind.tab)->isVisible());
            }
            if (!kind.playAll.isEmpty()) {
                // Held back it looks it: its face is not the live green on the page's green header.
                QQuickItem* playAll = shell.item(kind.playAll);
                const QRectF box = playAll->mapRectToScene(playAll->boundingRect());
                const QImage drawn = shell.window->grabWindow();
                const qreal ratio = drawn.width() / qreal(shell.window->width());
                const QColor face = drawn.pixelColor(QPointF(box.left() + 6, box.center().y()).toPoint() * ratio);
                QVERIFY2(!(face.green() - face.red() > 80 && face.green() - face.blue() > 40),
                         qPrintable(QStringLiteral("Play All drawn %1 while held back").arg(face.name())));
            }
            // The singer page's tabs start at the leading edge, its songs first: the right one in Arabic.
            if (kind.name == u"singer") {
                const double margin = 24 * shell.item(page.page)->property("sc").toDouble();
                const QString off = QuickItems::notFromLeadingEdge(
                    shell.window, {shell.item("qq-artist-tab-0"), shell.item("qq-artist-tab-1")}, margin, locale == u"ar");
                QVERIFY2(off.isEmpty(), qPrintable(off));
            }
        }
        if (step == Step::Loaded) {
            // The filter chosen asked for its own songs, and is the one shown.
            if (kind.name == u"new songs") {
                QCOMPARE(s.shell.player.requests(page.path).last().queryValue("tag"), u"2"_qs);
                QTRY_COMPARE_WITH_TIMEOUT(m_controller->property("aside").value<QObject*>()->property("selectedFilterId").toString(), u"2"_qs, 10'000);
            }
            // The search searched again: its all tab heads with the same song hits.
            if (!page.query.isEmpty()) {
                QVERIFY(press(u"qq-search-tab-0"_qs));
                QVERIFY(shell.waitFor("qq-search-hit-1-0", 15'000));
                QQuickItem* title = QuickItems::findVisible(shell.item("qq-search-hit-1-0"), "qq-search-hit-title");
                QVERIFY(title);
                QCOMPARE(title->property("text").toString(), list(kind)->rows()->rowAt(0)->title);
                QVERIFY(press(kind.tab));
                QVERIFY(shell.waitFor(kind.row(0), 15'000));
            }
            m_title = m_controller->property("title");
            m_collectedKnown = m_controller->property("collectedKnown");
            // The description's chevron is drawn pointing where it leads, the way the page reads.
            if (kind.name == u"singer") {
                QQuickItem* description = shell.item("qq_music_artist_description_entry");
                QVERIFY(description);
                QQuickItem* chevron = QuickItems::findVisible(description, u"forward-chevron"_qs);
                QVERIFY2(chevron, "the description's chevron is not the shared one");
                QVERIFY(QuickItems::waitAtRest(shell.window));
                QCOMPARE(DrawnPixels::chevronPointing(shell.window->grabWindow(), DrawnPixels::areaOf(shell.window, chevron)),
                         locale == u"ar" ? -1 : 1);
            }
        }
        // Another tab and back: the failed page's footer Retry waits there still, and nothing was asked.
        if (step == Step::MoreFailed && !page.query.isEmpty()) {
            const int asked = shell.player.requestCount(page.path);
            QVERIFY(press(u"qq-search-tab-2"_qs));
            QVERIFY(press(kind.tab));
            QVERIFY(shell.waitFor(kind.row(0)));
            QMetaObject::invokeMethod(shell.item(kind.list), "positionViewAtEnd");
            QTRY_VERIFY(shell.item(page.footer) && shell.item(page.footer)->isVisible());
            QVERIFY(shell.waitAtRest(page.footer));
            QCOMPARE(shell.player.requestCount(page.path), asked);
        }
        // The header and the collected state stay over a failed pull.
        if (step == Step::ReloadFailed && page.route == u"QqMusicContentDetailPage") {
            QCOMPARE(m_controller->property("title"), m_title);
            QCOMPARE(m_controller->property("collectedKnown"), m_collectedKnown);
            QVERIFY(m_collectedKnown.toBool());
        }
        // The service's own pending play of the same tap says nothing more, its window long over.
        if (step == Step::Namesake) {
            const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
            const int said = told(notStarted);
            s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
            QCoreApplication::processEvents();
            QCOMPARE(told(notStarted), said);
        }
        // The tap asked the player's login once.
        if (step == Step::SignedOut) QCOMPARE(signInReads(), m_readsSignedOut + 1);
    }

private:
    bool underPress(const QString& name) const {
        QQuickItem* target = s.shell.item(name);
        QQuickItem* hit = target ? QuickItems::pressTargetAt(s.shell.window, QuickItems::sceneCentre(target)) : nullptr;
        return hit && (hit == target || target->isAncestorOf(hit));
    }
    QList<RecordedRequest> pageAsks(const Kind& kind, bool later) const {
        const ListPageKind page = listPageKind(kind.name);
        QList<RecordedRequest> asks;
        for (const RecordedRequest& r : s.shell.player.requests(page.path)) {
            const QString at = r.queryValue(page.paging);
            if ((!at.isEmpty() && at != u"0") == later) asks.append(r);
        }
        return asks;
    }
    // The plays the player has answered.
    int takenPlays() const {
        return int(std::ranges::count_if(*m_answers, [](const QList<QVariant>& event) {
            const QString path = event.value(0).value<DeviceHttpSuccessEvent>().path;
            return path.startsWith(u"/qq/music/single") || path.startsWith(u"/qq/music/playlist");
        }));
    }

    QObject* m_controller = nullptr;
    QString m_list;
    std::unique_ptr<QSignalSpy> m_said;
    std::unique_ptr<QSignalSpy> m_answers;
    bool m_holding = false;
    bool m_nextFailed = false;
    int m_takenBefore = 0;
    int m_sentBefore = 0;
    int m_readsSignedOut = 0;
    QVariant m_title;
    QVariant m_collectedKnown;
};
}  // namespace qq_list_pages_test

