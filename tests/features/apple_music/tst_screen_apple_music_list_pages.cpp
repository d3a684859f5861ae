#include "apple_music_collections_screen_stage.h"
#include "apple_music_list_kinds.h"
#include "fake_clock.h"
#include "fake_search_routes.h"
#include "features/apple_music/presentation/apple_music_collection_controller.h"
#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include "streaming_more_footer_check.h"
#include <QQuickItem>
#include <QtTest>

using namespace apple_music_collections_screen;

namespace {
// One list page kind: where it opens from, what it reads, how its rows are named.
struct ListKind {
    QString entry;     // pressed on the section's library tab; empty: the search page, over a keyword
    QString pageName;
    QString path;      // its read on the catalogue
    QString rowName;   // a row's objectName, "%1" its index
    QString listName;
    bool songs = false;  // rows that play (and show the play's mark)
    QString error = "am-collection-error", retry = "am-collection-retry";
    QString preparing = "am-song-preparing-%1";
    bool search() const { return entry.isEmpty(); }
};

ListKind kindOf(const QString& name) {
    if (name == u"library songs")
        return {"am-library-entry-3", "apple-music-library-songs-page", kCollectionsSongs, "am-song-row-%1",
                "am-collection-rows", true};
    if (name == u"search")
        return {{}, "apple-music-search-page", "/v1/catalog/cn/search", "am-search-result-%1", "am-search-results", true,
                "am-search-message", "am-search-retry", "am-search-preparing-%1"};
    return {"am-library-entry-2", "apple-music-library-collection-page", "/v1/me/library/albums",
            "am-collection-card-%1", "am-collection-grid", false};
}

// 25 entries from `from` (the page at `offset`), two of one title: rows 1 and 2 are "Twin".
QByteArray pageOf(const ListKind& kind, int from, int count) {
    QJsonArray out;
    for (int i = from; i < from + count; ++i) {
        const QString id = QStringLiteral("l.%1").arg(i);
        const QString title = i == 1 || i == 2 ? QStringLiteral("Twin") : QStringLiteral("Entry %1").arg(i);
        out.append(kind.songs ? FakeAppleMusic::song(id, title, QStringLiteral("Singer"))
                              : FakeAppleMusic::resource(id, "library-albums", title));
    }
    return kind.search() ? FakeAppleMusic::searchReply(out) : FakeAppleMusic::dataReply(out);
}

// The kit's list page behind a page of this kind.
StreamingListPage* listOf(const AppleMusicCollectionsScreenStage& s, const ListKind& kind) {
    QQuickItem* p = s.item(kind.pageName);
    if (!p) return nullptr;
    if (kind.search()) {
        auto* search = qvariant_cast<AppleMusicSearchPageController*>(p->property("controller"));
        return search ? search->list() : nullptr;
    }
    AppleMusicCollectionController* page = s.page(kind.pageName);
    return page ? page->list() : nullptr;
}
}  // namespace

// The Apple Music list pages on the shared list page, in the real shell over a
// loopback player and catalogue, in both desktop windows and both directions
// of writing: a failed first page with the kit's words and Retry, a failed
// next page under the rows with its own Retry, a play the player never
// answers (30 s on the page's clock, then one message), the player's report
// marking the played row only, and a play while signed out asking to sign in.
class TestScreenAppleMusicListPages : public QObject {
    Q_OBJECT
private slots:
    void aListPageLoadsFailsAndPlays_data() {
        addAppleMusicListKindRows({"library songs", "library albums", "search"});
    }
    void aListPageLoadsFailsAndPlays() {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        const ListKind k = kindOf(kind);
        const QString suffix = QStringLiteral("%1_%2_%3x%4").arg(QString(kind).replace(' ', '_'), language).arg(size.width()).arg(size.height());
        AppleMusicCollectionsScreenStage s;
        FakeSearchRoutes search;
        search.keepsQueue = false;  // a search hit goes to the player on its own
        search.install(s.player);
        s.reportsNowPlaying = true;
        s.useLanguage(language);
        QVERIFY(s.start());
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        if (!k.search()) QVERIFY(s.waitClick("am-tab-3"));
        const auto visible = [&](const QString& name) {
            QQuickItem* it = s.item(name);
            return it && it->isVisible();
        };
        const auto row = [&](int i) { return k.rowName.arg(i); };

        // The first page fails: the kit's words with Retry, nothing to play.
        s.platform.setRoute("GET", k.path, FakeReply::drop());
        if (k.search()) {
            QVERIFY(s.openAtRest("am-search", k.pageName));
            QVERIFY(s.typeText("am-search-field", "entry"));
            QVERIFY(s.waitClick("am-search-submit"));
        } else {
            QVERIFY(s.openAtRest(k.entry, k.pageName));
        }
        StreamingListPage* list = listOf(s, k);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->state()->failed(), 10'000);
        const QString locale = list->localeName();
        QVERIFY(!locale.isEmpty());
        const QString offline = StreamingFailureText::message(Failure{OutcomeKind::Connection, {}, 0}, locale);
        QTRY_VERIFY(visible(k.error) && visible(k.retry));
        QVERIFY(s.item(k.error)->property("text").toString().contains(offline));
        QVERIFY(!list->canPlayAll());
        QVERIFY(!s.item(row(0)));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("apple_music_list_failed_" + suffix).isEmpty());

        // Retry reads the first page again; the next one fails under the rows.
        bool nextFails = true;
        bool firstFails = false;
        s.platform.setRouteHandler("GET", k.path, [&](const RecordedRequest& r) {
            const int offset = r.queryValue("offset").toInt();
            if (offset > 0 && nextFails) return FakeReply::drop();
            if (offset == 0 && firstFails) return FakeReply::drop();
            return FakeReply::json(pageOf(k, offset, offset == 0 ? 25 : 24));
        });
        const qsizetype asked = s.offsets(k.path, "25").count("0");
        QVERIFY(s.pressAtRest(k.retry));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(row(0)), 10'000);
        QCOMPARE(s.offsets(k.path, "25").count("0"), asked + 1);
        QCOMPARE(list->rows()->rowCount(), 25);
        QVERIFY(s.scrollToEnd(k.listName));
        QTRY_VERIFY_WITH_TIMEOUT(visible("am-collection-more-retry"), 10'000);
        QCOMPARE(list->rows()->rowCount(), 25);
        QVERIFY(list->state()->loaded());
        // Scrolled on to the end the footer grew to: its words and Retry stand whole in the window.
        QVERIFY(s.scrollToEnd(k.listName));
        QVERIFY(s.waitAtRest(u"am-collection-more-retry"_qs));
        QVERIFY(!s.shot("apple_music_list_more_failed_" + suffix).isEmpty());
        // The kit's words for the lost connection over its Retry, as every service's list ends.
        const QString footer = StreamingMoreFooterCheck::fault(s.window, u"am-collection"_qs, offline, locale);
        QVERIFY2(footer.isEmpty(), qPrintable(footer));
        nextFails = false;
        const QStringList before = s.offsets(k.path, "25");
        QVERIFY(s.scrollToEnd(k.listName));  // the footer grew by its Retry: the user scrolls to it
        QVERIFY(s.pressAtRest("am-collection-more-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), 49, 10'000);
        QCOMPARE(s.offsets(k.path, "25"), before + QStringList{"25"});  // that page only
        QVERIFY(!visible("am-collection-more-retry"));

        // A pull that fails: the library's pages empty their list for the failure and its Retry,
        // the pull ends; Retry reads the first page again.
        if (!k.search()) {
            QVERIFY(QMetaObject::invokeMethod(s.item(k.listName), "positionViewAtBeginning"));
            QVERIFY(s.waitAtRest(k.listName));
            firstFails = true;
            const qsizetype firsts = s.offsets(k.path, "25").count("0");
            QVERIFY(QuickItems::pullDown(s.window, k.listName));
            QTRY_VERIFY_WITH_TIMEOUT(s.offsets(k.path, "25").count("0") > firsts && !list->state()->loading(), 10'000);
            QVERIFY(list->state()->failed());
            QCOMPARE(list->rows()->rowCount(), 0);
            QTRY_VERIFY(visible(k.error) && visible(k.retry));
            QVERIFY(s.item(k.error)->property("text").toString().contains(offline));
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(!s.shot("apple_music_list_reload_failed_" + suffix).isEmpty());
            firstFails = false;
            QVERIFY(s.pressAtRest(k.retry));
            QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), 25, 10'000);
            QTRY_VERIFY(s.item(row(0)));
        }
        if (!k.songs) return;

        // A play the player never answers: preparing for 30 s on the page's clock, then said once.
        QVERIFY(QMetaObject::invokeMethod(s.item(k.listName), "positionViewAtBeginning"));
        FakeClock clock;
        list->feedback()->useClock(clock);
        const auto preparing = [&](int i) { return visible(k.preparing.arg(i)); };
        // The row's mark as the list draws it.
        const auto mark = [&](int i) { return list->rows()->data(list->rows()->index(i), StreamingRowModel::MarkRole).toString(); };
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        QVERIFY(s.waitClick(row(1)));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).last().queryValue("extra_song_id"), QString("l.1"));
        QTRY_VERIFY(preparing(1));
        QVERIFY(!preparing(2));
        QVERIFY(!s.shot("apple_music_list_preparing_" + suffix).isEmpty());
        QSignalSpy said(list, &StreamingListPage::said);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QVERIFY(preparing(1));
        clock.advance(1);
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.first().first().toString(), notStarted);
        const auto snack = [&] { return QmlItemSearch::find(s.item(k.pageName), "am-outcome-text"); };
        QTRY_VERIFY(snack() && snack()->property("text").toString() == notStarted);
        QVERIFY(!preparing(1));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QCOMPARE(said.size(), 1);  // the late answer says nothing

        // The player reports the second "Twin": that row plays, not the one of the same title.
        FakeAppleMusic::reportPlaying(s.player, "l.2", "Twin", "Singer");
        QTRY_COMPARE_WITH_TIMEOUT(mark(2), QString("playing"), 15'000);
        QCOMPARE(mark(1), QString("idle"));
        if (!k.search()) QVERIFY(visible("am-song-playing-2") && !visible("am-song-playing-1"));
        QVERIFY(!s.shot("apple_music_list_playing_" + suffix).isEmpty());

        // Signed out on the player meanwhile: the page asks to sign in and sends no play.
        QSignalSpy asked2(list, &StreamingListPage::signInAsked);
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"message":"未登录","data":{"isLogin":false}})"));
        s.player.clearLog();
        QVERIFY(s.waitClick(row(3)));
        QTRY_COMPARE_WITH_TIMEOUT(asked2.size(), 1, 10'000);
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kLogin), 1);
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kPlaySingle), 0);
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}, 0}, locale);
        QTRY_VERIFY(snack() && snack()->property("text").toString() == signIn);
        QVERIFY(!preparing(3));

        // The login route fails: that says nothing of the login, so the play goes.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::withStatus(503, "busy"));
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::json(R"({"code":200,"message":"ok"})"));
        QVERIFY(s.waitClick(row(3)));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1, 10'000);
        QCOMPARE(asked2.size(), 1);

        // The login route stays silent: the play waits the check's few seconds on the page's clock,
        // then goes; the row prepares through the player's 30 s counted from that send, then one word.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold());
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        said.clear();
        QVERIFY(s.waitClick(row(4)));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(preparing(4));
        clock.advance(StreamingListPage::kSignInLimitMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kPlaySingle), 1);
        clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kPlaySingle), 2, 10'000);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(preparing(4));
        QCOMPARE(said.size(), 0);
        clock.advance(1);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.first().first().toString(), notStarted);
        QTRY_VERIFY(!preparing(4));
        s.player.releaseHeld(FakeReply::withStatus(503, "busy"));
    }
};

QTEST_MAIN(TestScreenAppleMusicListPages)
#include "tst_screen_apple_music_list_pages.moc"
