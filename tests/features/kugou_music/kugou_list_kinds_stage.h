#pragma once
#include "kugou_list_pages_stage.h"
#include "streaming_more_footer_check.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/presentation/kugou_mine_list_controller.h"
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "toasts_seen.h"

// The account's lists, a singer's and a category's songs and the search's songs tab over the kit's list page, as a subscriber meets them, at
// both desktop sizes in English and Arabic on the fake clock: a failed first
// page in the kit's words with Retry and nothing to play, Retry's one request,
// a failed next page's footer retry that asks that page alone, and on the
// song lists a play the player never answers, the player's own report
// marking its row alone, and a signed-out account asked to sign in.
namespace kugou_list_kinds_screen {
using namespace kugou_list_pages_screen;

// A list page as the platform pages it: a full first page whose total says two more
// follow, then those two. The second and third songs of a song list share a title.
struct KugouListKind {
    QString route;
    QString page;
    QString path;
    QString itemsKey;
    int pageSize = 0;
    bool plays = false;
    // The start of the list's object names, what a failed page is said as, what the page opens with.
    QString prefix = u"kugou-mine"_qs;
    OutcomeKind failedAs = OutcomeKind::ServerError;
    QVariantMap properties;
    // The search's songs tab: reached by a keyword and the tab, its parts named as the search page names them.
    bool search = false;
    // How a pull that fails over the rows is said: "" nothing, "toast" once, "bar" the search's error bar.
    QString reloadSaid;
    // The page's pull without a gesture (a page drawn with no pull runs what one would); empty: a pull on the list.
    QByteArray reloadCall;

    // The start of the names of the list's footer (the kit's one footer of a failed next page).
    QString footer() const { return search ? prefix : prefix + u"-list"_qs; }
    // The object name of the page's part `name` ("list-retry", "row-preparing").
    QString part(const QString& name) const {
        static const QHash<QString, QString> searchNames{
            {u"list"_qs, u"kugou-search-results"_qs},        {u"list-retry"_qs, u"kugou-search-retry"_qs},
            {u"list-status"_qs, u"kugou-search-failed-text"_qs}, {u"list-more-retry"_qs, u"kugou-search-more-retry"_qs}};
        return search ? searchNames.value(name, prefix + u'-' + name) : prefix + u'-' + name;
    }

    QJsonObject answer(int first, int count, int total) const {
        QJsonArray items;
        for (int i = first; i < first + count; ++i) {
            const QString n = QString::number(i);
            if (itemsKey == u"songs")
                items.append(FakeKugouPlatform::songRecord(u"l"_qs + n, i == 2 || i == 3 ? u"Twin"_qs : u"Liked "_qs + n,
                                                           u"List Singer"_qs));
            else if (itemsKey == u"albums")
                items.append(QJsonObject{{"album_id", u"fa"_qs + n}, {"album_name", u"Kept Album "_qs + n},
                                         {"singer_name", "Album Singer"}, {"song_count", 9}});
            else
                items.append(QJsonObject{{"singer_id", u"fs"_qs + n}, {"singer_name", u"Followed "_qs + n}});
        }
        return {{itemsKey, items}, {"total", total}};
    }
};

inline KugouListKind kugouListKind(const QString& name) {
    if (name == u"liked songs")
        return {u"KugouMineFavoriteSongsPage"_qs, u"kugou-mine-favorite-songs-page"_qs, u"/favorite/song"_qs, u"songs"_qs, 30, true};
    if (name == u"favourite albums")
        return {u"KugouMineFavoriteAlbumsPage"_qs, u"kugou-mine-favorite-albums-page"_qs, u"/favorite/album/list"_qs, u"albums"_qs, 40,
                false};
    if (name == u"category songs") {
        KugouListKind kind{u"KugouCategorySongsPage"_qs, u"kugou-category-songs-page"_qs, u"/category/songs"_qs, u"songs"_qs, 20, true,
                           u"kugou-category"_qs, OutcomeKind::ServerError, {{"categoryId", "c7"}, {"categoryName", "Night"}}};
        kind.reloadCall = "reload";
        return kind;
    }
    if (name == u"search songs") {
        KugouListKind kind{u"KugouSearchPage"_qs, u"kugou-search-page"_qs, u"/search/song"_qs, u"songs"_qs, 20, true,
                           u"kugou-search"_qs, OutcomeKind::ServerError};
        kind.search = true;
        kind.reloadSaid = u"bar"_qs;
        kind.reloadCall = "refresh";
        return kind;
    }
    if (name == u"singer songs") {
        KugouListKind kind{u"KugouSingerSongsPage"_qs, u"kugou-singer-songs-page"_qs, u"/singer/songs"_qs, u"songs"_qs, 20, true,
                           u"kugou-singer"_qs, OutcomeKind::ServerError, {{"singerId", "s57"}, {"singerName", "Fifty Seven"}}};
        kind.reloadCall = "reload";
        return kind;
    }
    KugouListKind singers{u"KugouMineFavoriteSingersPage"_qs, u"kugou-mine-favorite-singers-page"_qs, u"/favorite/singer/list"_qs,
                          u"singers"_qs, 50, false};
    singers.reloadSaid = u"toast"_qs;
    return singers;
}

struct KugouListKinds {
    static void roads(const KugouListKind& kind, QSize size, const QString& locale) {
        const QString suffix = QStringLiteral("%1_%2x%3_%4").arg(kind.itemsKey).arg(size.width()).arg(size.height()).arg(locale);
        CollectionsStage s;
        QVERIFY2(ListPages::startAt(s, size, locale), qPrintable(s.screen.errorString()));
        QVERIFY(s.signIn());
        const auto toasts = [&] { return s.screen.app().toasts().messages(); };
        const auto row = [&](int i) { return QStringLiteral("%1-row-%2").arg(kind.prefix).arg(i); };
        const auto part = [&](const char* name) { return kind.part(QString::fromLatin1(name)); };
        const auto markShown = [&](int i, const char* mark) { return QuickItems::findVisible(s.item(row(i)), part(mark)) != nullptr; };

        // The first page fails: the kit's words for an unavailable service and Retry, no rows, nothing to play.
        s.platform.queue(kind.path, FakeReply::withStatus(503));
        QVERIFY(s.push(kind.route, kind.properties));
        if (kind.search) {
            // A keyword's composite, then the songs tab.
            s.platform.answerData("/search/composite", QJsonObject{{"songs", kind.answer(1, 3, 3).value("songs")}});
            s.platform.answerData("/search/singer", QJsonObject{{"singers", QJsonArray{}}});
            // A player that cannot keep its queue: a song goes to the service's own list play.
            s.player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
            QVERIFY(s.waitAtRest("kugou-search-field") && s.click("kugou-search-field"));
            QVERIFY(s.typeText("kugou-search-field", "twin"));
            QVERIFY(s.waitAtRest("kugou-search-submit") && s.click("kugou-search-submit"));
            QVERIFY(s.waitFor(row(0), 20'000));
            QVERIFY(s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1"));
        }
        QVERIFY(s.waitFor(part("list-retry"), 20'000));
        QObject* controller = s.item(kind.page)->property("controller").value<QObject*>();
        QVERIFY(controller);
        auto* model = controller->property("model").value<StreamingRowModel*>();
        auto* page = controller->property("list").value<StreamingListPage*>();
        auto* services = controller->property("services").value<KugouMineServices*>();
        QVERIFY(model && page && services);
        const QString refused = StreamingFailureText::message(Failure{kind.failedAs, {}}, locale);
        QTRY_COMPARE(s.item(part("list-status"))->property("text").toString(), refused);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!page->canPlayAll());
        QVERIFY(s.waitAtRest(part("list-retry")));
        QVERIFY(!s.shot("kugou_list_failed_" + suffix).isEmpty());

        // Retry asks the first page once more and shows it.
        const int asked = s.platform.count(kind.path);
        s.platform.queue(kind.path, FakeKugouPlatform::success(kind.answer(1, kind.pageSize, kind.pageSize + 2)));
        QVERIFY(s.click(part("list-retry")));
        QVERIFY(s.waitFor(row(0), 20'000));
        QTRY_COMPARE(model->rowCount(), kind.pageSize);
        QCOMPARE(s.platform.count(kind.path), asked + 1);
        QVERIFY(model->hasMore());
        QVERIFY(s.waitAtRest(row(0)));
        QVERIFY(!s.shot("kugou_list_loaded_" + suffix).isEmpty());

        // A pull that fails over the rows keeps them and ends; the page says it as its kind does: not
        // at all, once as a toast, or on the search's error bar over the rows. No Retry over them.
        {
            const ToastsSeen toasted(s.screen.app().toasts());
            const int pulled = s.platform.count(kind.path);
            s.platform.queue(kind.path, FakeReply::withStatus(503));
            if (kind.reloadCall.isEmpty()) QVERIFY(s.pull(part("list")));
            else QVERIFY(QMetaObject::invokeMethod(controller, kind.reloadCall.constData()));
            QTRY_VERIFY_WITH_TIMEOUT(s.platform.count(kind.path) > pulled && !model->state()->loading(), 20'000);
            QCOMPARE(model->rowCount(), kind.pageSize);
            QVERIFY(model->state()->loaded());
            QVERIFY(s.item(row(0)) && s.item(row(0))->isVisible());
            QVERIFY(!s.item(part("list-retry")) || !s.item(part("list-retry"))->isVisible());
            QVERIFY(page->canPlayAll() || !kind.plays);
            QVERIFY(QuickItems::waitAtRest(s.window));
            QCOMPARE(toasted.seen(), kind.reloadSaid == u"toast" ? QStringList{refused} : QStringList());
            if (kind.reloadSaid == u"bar") {
                QQuickItem* bar = s.item(u"kugou-search-error-text"_qs);
                QVERIFY(bar && bar->isVisible());
                QCOMPARE(bar->property("text").toString(), refused);
            }
            QVERIFY(!s.shot("kugou_list_reload_failed_" + suffix).isEmpty());
        }

        // The next page fails: the rows stay, the footer says why; its Retry asks that page alone.
        s.platform.queue(kind.path, FakeReply::withStatus(503));
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(part("list")); return !model->moreFailure().isEmpty(); }()),
                                 20'000);
        QCOMPARE(model->rowCount(), kind.pageSize);
        QVERIFY(model->state()->loaded());
        QTRY_VERIFY(s.item(part("list-more-retry")) && s.item(part("list-more-retry"))->isVisible());
        s.scrollToEnd(part("list"));
        QVERIFY(s.waitAtRest(part("list-more-retry")));
        QVERIFY(!s.shot("kugou_list_more_failed_" + suffix).isEmpty());
        // The footer says why in the kit's words over its Retry, both whole in the window.
        const QString footer = StreamingMoreFooterCheck::fault(s.window, kind.footer(), refused, locale);
        QVERIFY2(footer.isEmpty(), qPrintable(footer));
        const int before = s.platform.count(kind.path);
        s.platform.queue(kind.path, FakeKugouPlatform::success(kind.answer(kind.pageSize + 1, 2, kind.pageSize + 2)));
        QVERIFY(s.click(part("list-more-retry")));
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), kind.pageSize + 2, 20'000);
        QCOMPARE(s.platform.count(kind.path), before + 1);
        QCOMPARE(s.platform.bodies(kind.path).last().value("page").toInt(), 2);
        QVERIFY(model->moreFailure().isEmpty());
        QVERIFY(!model->hasMore());
        if (!kind.plays) return;

        // The player never answers a song's play: the row prepares through the 30 s on the app's
        // clock, then one failure shows and the mark goes; the late answer adds nothing.
        FakeClock clock;
        page->feedback()->useClock(clock);
        s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold());
        QQuickItem* rows = s.item(part("list"));
        rows->setProperty("contentY", rows->property("originY").toReal() - rows->property("topMargin").toReal());
        QVERIFY(s.waitAtRest(row(1)) && s.click(row(1)));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_VERIFY(markShown(1, "row-preparing"));
        QVERIFY(!markShown(0, "row-preparing") && !markShown(2, "row-preparing"));
        QVERIFY(!s.shot("kugou_list_preparing_" + suffix).isEmpty());
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QVERIFY(markShown(1, "row-preparing"));
        QVERIFY(!toasts().contains(notStarted));
        clock.advance(1);
        QTRY_VERIFY(toasts().contains(notStarted));
        QTRY_VERIFY(!markShown(1, "row-preparing"));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!services->links().device->hasPendingPlayback(), 10'000);
        QCOMPARE(toasts().count(notStarted), 1);

        // The player reports the third song, "Twin" as the second is: that row plays, no other.
        s.playerReports(u"l3"_qs, u"Twin"_qs, u"List Singer"_qs);
        QTRY_COMPARE(CollectionsStage::markOf(model, 2), u"playing"_qs);
        for (int i : {0, 1, 3}) QCOMPARE(CollectionsStage::markOf(model, i), u"idle"_qs);
        QTRY_VERIFY(markShown(2, "row-playing"));
        QVERIFY(!markShown(1, "row-playing"));

        // Signed out on the player and here: a tap opens the sign-in page and sends no play.
        const int plays = s.playerPlays();
        s.kugou.loggedIn = false;
        auto cleared = std::make_shared<bool>(false);
        Async::startDetached([](KugouAuthService* auth, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await auth->clearAuth();
            *done = true;
        }(services->links().auth, cleared), "sign out for the test");
        QTRY_VERIFY(*cleared);
        QVERIFY(s.waitAtRest(row(0)) && s.click(row(0)));
        QVERIFY(s.waitFor("kugouLoginPage", 20'000));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, locale);
        QTRY_VERIFY(toasts().contains(signIn));
        QCOMPARE(s.playerPlays(), plays);
        QCOMPARE(s.platform.faults, QStringList());
    }
};
}  // namespace kugou_list_kinds_screen
