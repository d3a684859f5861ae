#include "qq_music_clock_stage.h"
#include "data/services/device_api/device_http_success_event.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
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

// QQ Music's list pages (playlist, album, rank, singer, liked songs) over the kit's list
// page, as a subscriber meets them at both desktop sizes in English and
// Arabic: a failed first page in the kit's
// words with Retry and Play All held back, a failed next page's footer retry
// under the rows, a play the player takes but never starts pending until one
// failure at 30 s on the app's clock, the player's report marking its row
// alone, and a signed-out player asked for nothing.
namespace qq_list_pages_test {
using qq_clock_stage::Stage;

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
};

ListPageKind listPageKind(const QString& kind) {
    if (kind == u"singer")
        return {u"QqMusicArtistDetailPage"_qs, u"qq-artist-detail-page"_qs,
                {{"artist", QVariantMap{{"id", "500"}, {"name", "Singer"}, {"mid", "smid500"}}}, {"initiallyFollowed", false}},
                u"/qq/music/detail/artist"_qs, u"page"_qs, u"1"_qs, u"qq-artist-song-"_qs, u"qq-artist-list"_qs,
                u"qq-artist-more-retry"_qs, u"songs"_qs, 20, 25};
    if (kind == u"new songs")
        return {u"QqMusicNewContentPage"_qs, u"qq-new-content-page"_qs, {{"contentType", "songs"}},
                u"/qq/music/browse/new-songs"_qs, u"tag"_qs, {}, u"qq-new-song-"_qs, u"qq-new-content-list"_qs,
                {}, u"model"_qs, 2, 2};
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
QString footerOf(const ListPageKind& page) { return page.footer.chopped(QStringLiteral("-more-retry").size()); }

// The kit's words for the list's failed next page.
QString moreFailureOf(QObject* controller, const ListPageKind& page) {
    auto* rows = controller->property(page.model.toLatin1().constData()).value<StreamingRowModel*>();
    return rows ? rows->moreFailure() : QString();
}

QString retryText(const ConnectedShellStage& shell, const ListPageKind& page) {
    QQuickItem* text = shell.item(page.retryText);
    return text && text->isVisible() ? text->property("text").toString() : QString();
}

QString markOf(const ConnectedShellStage& shell, const ListPageKind& page, int row) {
    QQuickItem* it = shell.item(page.row + QString::number(row));
    return it ? it->property("playbackState").toString() : QString();
}

// The row brought to the list's upper part, as a swipe would, and pressable where it stands:
// the mini player and the toasts keep to the window's lower part.
bool bringUp(ConnectedShellStage& shell, const ListPageKind& page, int row) {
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

bool pressRow(ConnectedShellStage& shell, const ListPageKind& page, int row) {
    return bringUp(shell, page, row) && shell.pressAtRest(page.row + QString::number(row));
}

// A new app in `locale` at `size`, on the Discover tab the pages open over. Two songs of
// one title stand side by side in every list: only the one played is marked.
bool startAt(Stage& s, QSize size, const QString& locale) {
    if (locale == u"ar") s.inArabic();
    s.qq.songs[3].title = s.qq.songs[2].title;
    return s.start() && s.shell.resizeTo(size) && s.showDiscover();
}

// Both desktop sizes, in English and Arabic.
void addSizeLocaleRows() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
        for (const char* locale : {"en", "ar"})
            QTest::addRow("%dx%d %s", size.width(), size.height(), locale) << size << QString::fromLatin1(locale);
}

// Every list kind of the shared list page, at both sizes, in English and Arabic.
void addKindSizeLocaleRows() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const char* kind : {"playlist", "album", "rank", "singer", "liked"})
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
            for (const char* locale : {"en", "ar"})
                QTest::addRow("%s %dx%d %s", kind, size.width(), size.height(), locale)
                    << QString::fromLatin1(kind) << size << QString::fromLatin1(locale);
}

// The fake's song a request body names by id, mid or identity; empty: none of its songs.
QString songNamed(const FakePlayerQqMusic& qq, const QJsonObject& body) {
    const QString identity = body.value("songIdentity").toString();
    for (const FakePlayerQqMusic::Song& song : qq.songs)
        if ((!song.mid.isEmpty() && body.value("songMid").toString() == song.mid) || body.value("songId").toInteger() == song.id ||
            identity == u"qqmusic:song:mid:"_qs + song.mid || identity == u"qqmusic:song:id:"_qs + QString::number(song.id))
            return song.title;
    return {};
}

QJsonObject lastBody(const ConnectedShellStage& shell, const QString& path) {
    const QList<RecordedRequest> r = shell.player.requests(path);
    return r.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(r.last().body).object();
}

int plays(const ConnectedShellStage& shell) {
    return shell.player.requestCount("/qq/music/playlist") + shell.player.requestCount("/qq/music/single");
}

// The player takes `pending`'s play but never starts the song: it prepares through the 30 s on the
// app's clock, then one word (the first of `said`), and the mark goes. Then the player starts
// `played`'s song: that row plays, the `idle` rows (its namesake among them) do not.
void pendsThenMarks(Stage& s, const ListPageKind& page, const QSignalSpy& said, const QString& notStarted, int pending,
                    int played, const QList<int>& idle) {
    ConnectedShellStage& shell = s.shell;
    const int before = plays(shell);
    QSignalSpy answered(s.api.get(), &ApiService::deviceHttpSuccess);
    QVERIFY(pressRow(shell, page, pending));
    QTRY_COMPARE_WITH_TIMEOUT(plays(shell), before + 1, 10'000);
    // The player's answer is in before the fake clock moves: else the clock's 30 s would also run
    // out the 20 s the transport waits for it, and the play would fail as unanswered first.
    QTRY_VERIFY_WITH_TIMEOUT(std::ranges::any_of(answered, [](const QList<QVariant>& event) {
                                 return event.value(0).value<DeviceHttpSuccessEvent>().path.startsWith(u"/qq/music/");
                             }),
                             10'000);
    QTRY_COMPARE(markOf(shell, page, pending), u"preparing"_qs);
    QCOMPARE(markOf(shell, page, played == pending ? idle.first() : played), u"idle"_qs);
    s.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
    QCoreApplication::processEvents();
    QCOMPARE(said.count(), 0);
    s.clock.advance(1);
    QTRY_COMPARE(said.count(), 1);
    QCOMPARE(said.first().value(0).toString(), notStarted);
    QTRY_COMPARE(markOf(shell, page, pending), u"idle"_qs);

    QVERIFY(pressRow(shell, page, played));
    QTRY_COMPARE_WITH_TIMEOUT(plays(shell), before + 2, 10'000);
    s.qq.startTakenSong();
    QTRY_COMPARE_WITH_TIMEOUT(markOf(shell, page, played), u"playing"_qs, 15'000);
    for (int row : idle) QCOMPARE(markOf(shell, page, row), u"idle"_qs);
}
}  // namespace qq_list_pages_test

using namespace qq_list_pages_test;

class TestScreenQqMusicListPages : public QObject {
    Q_OBJECT
private slots:
    void listPageRoads_data() {
        addKindSizeLocaleRows();
    }
    void listPageRoads() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const ListPageKind page = listPageKind(kind);
        const QString suffix = QStringLiteral("%1_%2x%3_%4").arg(kind).arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        const auto toasts = [&] { return shell.screen.app().toasts().messages(); };

        // The first page fails: the kit's words and Retry, no rows, and Play All sends nothing.
        shell.player.setRoute("GET", page.path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        QObject* controller = shell.item(page.page)->property("controller").value<QObject*>();
        const auto rows = [&] { return controller->property(page.model.toLatin1().constData()).value<QAbstractItemModel*>()->rowCount(); };
        const QString localeName = controller->property("localeName").toString();
        const QString unavailable = StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(!retryText(shell, page).isEmpty(), 15'000);
        QVERIFY2(retryText(shell, page).startsWith(unavailable), qPrintable(retryText(shell, page)));
        // One word for Retry, as every page says it.
        const QString retryWord = MessageCatalogue::lookup(QLocale(localeName)).message(u"retry"_qs);
        const QString offered = shell.item(page.retry)->property("text").toString();
        QVERIFY2(offered.endsWith(retryWord), qPrintable(offered));
        QVERIFY(!shell.item(page.row + u'0'));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        if (!page.playAll.isEmpty()) {
            QQuickItem* playAll = shell.item(page.playAll);
            QVERIFY(!playAll->isEnabled());
            // Held back it looks it: its face is not the live green on the page's green header.
            const QRectF box = playAll->mapRectToScene(playAll->boundingRect());
            const QImage drawn = shell.window->grabWindow();
            const qreal ratio = drawn.width() / qreal(shell.window->width());
            const QColor face = drawn.pixelColor(QPointF(box.left() + 6, box.center().y()).toPoint() * ratio);
            QVERIFY2(!(face.green() - face.red() > 80 && face.green() - face.blue() > 40),
                     qPrintable(QStringLiteral("Play All drawn %1 while held back").arg(face.name())));
        }
        QVERIFY(!shell.shot("qq_list_failed_" + suffix).isEmpty());
        // The singer page's tabs start at the leading edge, its songs first: the right one in Arabic.
        if (kind == u"singer") {
            const double margin = 24 * shell.item(page.page)->property("sc").toDouble();
            const QString off = QuickItems::notFromLeadingEdge(
                shell.window, {shell.item("qq-artist-tab-0"), shell.item("qq-artist-tab-1")}, margin, locale == u"ar");
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
        if (!page.playAll.isEmpty()) QMetaObject::invokeMethod(controller, "playAll");
        QCOMPARE(plays(shell), 0);

        // Retry, pressed where it is drawn, loads the first page; Play All comes back.
        s.qq.install(shell.player);
        s.qq.detailPages = 2;
        s.qq.artistSongCount = 25;
        s.qq.artistSongsFromCatalogue = true;
        s.qq.liked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        s.qq.likedPageSize = 5;
        s.qq.holdDetailNextPages = true;
        const int asked = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest(page.retry));
        QVERIFY(shell.waitFor(page.row + u'4', 15'000));
        QCOMPARE(rows(), page.firstPage);
        QCOMPARE(shell.player.requestCount(page.path), asked + 1);
        if (!page.playAll.isEmpty()) QTRY_VERIFY(shell.item(page.playAll)->isEnabled());
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_loaded_" + suffix).isEmpty());
        if (kind == u"singer") {
            // The description's chevron points the way the page reads.
            QQuickItem* description = shell.item("qq_music_artist_description_entry");
            QVERIFY(description);
            const QString entry = description->property("text").toString();
            QVERIFY2(entry.endsWith(locale == u"ar" ? u'‹' : u'›'), qPrintable(entry));
        }

        // The next page fails: the rows stay, and the footer's Retry asks that page alone again.
        QQuickItem* list = shell.item(page.list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.heldCount(), 1, 10'000);
        shell.player.releaseHeld(FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QTRY_VERIFY_WITH_TIMEOUT(shell.item(page.footer) && shell.item(page.footer)->isVisible(), 10'000);
        QCOMPARE(rows(), page.firstPage);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QVERIFY(shell.waitAtRest(page.footer));
        QVERIFY(!shell.shot("qq_list_more_failed_" + suffix).isEmpty());
        {
            // The footer says why in the kit's words over its Retry, both whole in the window.
            const QString cut = StreamingMoreFooterCheck::fault(shell.window, footerOf(page), moreFailureOf(controller, page), locale);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        s.qq.holdDetailNextPages = false;
        const int before = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest(page.footer));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), page.whole, 10'000);
        QCOMPARE(shell.player.requestCount(page.path), before + 1);
        QCOMPARE(shell.player.requests(page.path).last().queryValue(page.paging), page.second);
        QTRY_VERIFY(!shell.item(page.footer) || !shell.item(page.footer)->isVisible());

        // The player takes a row's play but never starts the song: the row prepares through the
        // 30 s on the app's clock, then one word, and the mark goes.
        QVERIFY(pressRow(shell, page, 1));
        QTRY_COMPARE_WITH_TIMEOUT(plays(shell), 1, 10'000);
        QTRY_COMPARE(markOf(shell, page, 1), u"preparing"_qs);
        QCOMPARE(markOf(shell, page, 0), u"idle"_qs);
        QVERIFY(!shell.shot("qq_list_preparing_" + suffix).isEmpty());
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
        // Every word the page says, however long the app shows each.
        QSignalSpy said(controller, SIGNAL(toast(QString)));
        const auto saidCount = [&](const QString& text) {
            return int(std::count_if(said.cbegin(), said.cend(), [&](const QList<QVariant>& a) { return a.value(0) == text; }));
        };
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(markOf(shell, page, 1), u"preparing"_qs);
        QVERIFY(!toasts().contains(notStarted));
        s.clock.advance(1);
        QTRY_VERIFY(toasts().contains(notStarted));
        QTRY_COMPARE(markOf(shell, page, 1), u"idle"_qs);
        QCOMPARE(saidCount(notStarted), 1);
        // The service's own pending play of the same tap says nothing more.
        QCOMPARE(int(toasts().count(notStarted)), 1);

        // The player starts the third row's song: that row plays, not its namesake beside it.
        QVERIFY(pressRow(shell, page, 2));
        QTRY_COMPARE_WITH_TIMEOUT(plays(shell), 2, 10'000);
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(markOf(shell, page, 2), u"playing"_qs, 15'000);
        for (int row : {0, 1, 3}) QCOMPARE(markOf(shell, page, row), u"idle"_qs);
        s.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCoreApplication::processEvents();
        QCOMPARE(saidCount(notStarted), 1);

        // Signed out on the player: a row's tap asks to sign in and sends no play.
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        const int sent = plays(shell);
        const int checks = shell.player.requestCount("/qq/music/login");
        QVERIFY(pressRow(shell, page, 0));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(toasts().contains(signIn), 10'000);
        QCOMPARE(shell.player.requestCount("/qq/music/login"), checks + 1);
        QCOMPARE(plays(shell), sent);
        QCOMPARE(markOf(shell, page, 0), u"idle"_qs);

        // The login route stays silent: the play waits the check's few seconds on the app's clock, not
        // the platform's 20 s, then goes while the login is still unanswered; the row prepares on.
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        shell.player.setRoute("POST", "/qq/music/login", FakeReply::hold());
        QVERIFY(pressRow(shell, page, 3));
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.heldCount(), 1, 10'000);
        QTRY_COMPARE(markOf(shell, page, 3), u"preparing"_qs);
        s.clock.advance(StreamingListPage::kSignInLimitMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(plays(shell), sent);
        s.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(plays(shell), sent + 1, 10'000);
        QCOMPARE(shell.player.heldCount(), 1);
        QCOMPARE(markOf(shell, page, 3), u"preparing"_qs);
        shell.player.releaseHeld(FakeReply::withStatus(503));
    }

    // A pull that fails over the rows keeps them, the header and the collected state: no error,
    // no Retry, no toast, and the pull ends.
    void aPullThatFailsKeepsTheList_data() {
        addKindSizeLocaleRows();
    }
    void aPullThatFailsKeepsTheList() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const ListPageKind page = listPageKind(kind);
        const QString suffix = QStringLiteral("%1_%2x%3_%4").arg(kind).arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        s.qq.detailPages = 2;
        s.qq.artistSongCount = 25;
        s.qq.artistSongsFromCatalogue = true;
        s.qq.liked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        s.qq.likedPageSize = 5;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        QObject* controller = shell.item(page.page)->property("controller").value<QObject*>();
        QVERIFY(controller);
        auto* listPage = controller->property("list").value<StreamingListPage*>();
        QVERIFY(listPage);
        const auto rows = [&] { return controller->property(page.model.toLatin1().constData()).value<QAbstractItemModel*>()->rowCount(); };
        QVERIFY(shell.waitFor(page.row + u'4', 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(listPage->state()->loaded() && !listPage->rows()->loadingMore(), 15'000);
        QVERIFY(shell.waitAtRest(page.list));
        const int shown = rows();
        QVERIFY(shown >= page.firstPage);
        const bool detail = page.route == u"QqMusicContentDetailPage";
        const QVariant title = controller->property("title");
        const QVariant known = controller->property("collectedKnown");
        shell.player.setRoute("GET", page.path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        const int pulled = shell.player.requestCount(page.path);
        const ToastsSeen toasted(shell.screen.app().toasts());
        QVERIFY(QuickItems::pullDown(shell.window, page.list));
        QTRY_VERIFY_WITH_TIMEOUT(shell.player.requestCount(page.path) > pulled, 15'000);
        QTRY_VERIFY_WITH_TIMEOUT(!listPage->state()->loading(), 15'000);
        QVERIFY(listPage->state()->loaded());
        QCOMPARE(rows(), shown);
        QVERIFY(shell.item(page.row + u'0') && shell.item(page.row + u'0')->isVisible());
        QVERIFY(retryText(shell, page).isEmpty());
        QVERIFY(!shell.item(page.retry) || !shell.item(page.retry)->isVisible());
        if (detail) {
            QCOMPARE(controller->property("title"), title);
            QCOMPARE(controller->property("collectedKnown"), known);
            QVERIFY(controller->property("collectedKnown").toBool());
        }
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY2(toasted.seen().isEmpty(), qPrintable(toasted.seen().join(u" | "_qs)));
        QVERIFY(!shell.shot("qq_list_reload_failed_" + suffix).isEmpty());
    }

    // A row's ⋮ on each list page opens the song sheet over that row's song: its title heads the
    // sheet, the favourite state is asked for that song (a liked list's is known), and the sheet's
    // favourite entry sets that song.
    void rowSheetHasItsSong_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char* kind : {"playlist", "album", "singer", "liked", "new songs"})
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                QTest::addRow("%s %dx%d", kind, size.width(), size.height()) << QString::fromLatin1(kind) << size;
    }
    void rowSheetHasItsSong() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        const ListPageKind page = listPageKind(kind);
        Stage s;
        const bool liked = kind == u"liked";
        s.qq.artistSongsFromCatalogue = true;
        s.qq.liked = liked ? QList<int>{0, 1, 2, 3, 4} : QList<int>{};
        QVERIFY2(startAt(s, size, u"en"_qs), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), page.route, {{"properties", page.properties}}));
        QVERIFY(shell.waitFor(page.page, 15'000));
        const QString rowName = page.row + u'1';
        QVERIFY(shell.waitFor(rowName, 15'000));
        QVERIFY(bringUp(shell, page, 1));
        const QString title = QuickItems::findVisible(shell.item(rowName), "qq-row-title")->property("text").toString();
        QVERIFY(!title.isEmpty());
        shell.player.clearLog();

        QVERIFY(shell.clickIn(rowName, "qq-row-more"));
        QVERIFY(shell.waitFor("qq-song-sheet-title", 10'000));
        QTRY_COMPARE(shell.item("qq-song-sheet-title")->property("text").toString(), title);
        QVERIFY(shell.waitFor("qq-song-sheet-option-favorite", 10'000) && shell.waitAtRest("qq-song-sheet-option-favorite"));
        if (liked) {
            QCOMPARE(shell.player.requestCount("/qq/music/favorite/query"), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount("/qq/music/favorite/query"), 1, 10'000);
            QCOMPARE(songNamed(s.qq, lastBody(shell, u"/qq/music/favorite/query"_qs)), title);
        }
        QVERIFY(shell.pressAtRest("qq-song-sheet-option-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount("/qq/music/favorite/set"), 1, 10'000);
        const QJsonObject set = lastBody(shell, u"/qq/music/favorite/set"_qs);
        QCOMPARE(songNamed(s.qq, set), title);
        QCOMPARE(set.value("targetFavorite").toBool(), !liked);
        QCOMPARE(shell.player.requestCount("/qq/music/favorite/set"), 1);
    }

    // The new songs under their filters: a failed load in the kit's words with its Retry, which
    // loads; a filter chosen asks for its songs; a play pending until one word at 30 s; marks by
    // song (two songs of one title); signed out, no play.
    void newContentRoads_data() {
        addSizeLocaleRows();
    }
    void newContentRoads() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const QString suffix = QStringLiteral("new_songs_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        s.qq.songs[7].title = s.qq.songs[6].title;  // the songs of filter 2
        ConnectedShellStage& shell = s.shell;
        const QString path = u"/qq/music/browse/new-songs"_qs;
        const ListPageKind page{{}, {}, {}, path, u"tag"_qs, {}, u"qq-new-song-"_qs, u"qq-new-content-list"_qs, {}, u"model"_qs, 2, 2};
        const auto toasts = [&] { return shell.screen.app().toasts().messages(); };

        shell.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), u"QqMusicNewContentPage"_qs,
                                                       {{"properties", QVariantMap{{"contentType", "songs"}}}}));
        QVERIFY(shell.waitFor("qq-new-content-page", 15'000));
        QObject* controller = shell.item("qq-new-content-page")->property("controller").value<QObject*>();
        const QString localeName = controller->property("localeName").toString();
        const QString unavailable = StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(shell.item("qq-error-text") && shell.item("qq-error-text")->isVisible(), 15'000);
        QCOMPARE(shell.item("qq-error-text")->property("text").toString(), unavailable);
        QVERIFY(!shell.item("qq-new-song-0"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_failed_" + suffix).isEmpty());

        // Retry loads the player's chosen filter; another filter's tab asks for its songs.
        s.qq.install(shell.player);
        const int asked = shell.player.requestCount(path);
        QVERIFY(shell.pressAtRest("qq-error-retry"));
        QVERIFY(shell.waitFor("qq-new-song-1", 15'000));
        QCOMPARE(shell.player.requestCount(path), asked + 1);
        QVERIFY(shell.pressAtRest("qq-filter-tab-2"));
        QTRY_COMPARE_WITH_TIMEOUT(shell.player.requestCount(path), asked + 2, 10'000);
        QCOMPARE(shell.player.requests(path).last().queryValue(page.paging), u"2"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(controller->property("selectedFilterId").toString(), u"2"_qs, 10'000);
        QVERIFY(shell.waitFor("qq-new-song-1", 15'000));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_loaded_" + suffix).isEmpty());

        // A song's play pending until one word at 30 s; the player's report marks its row, not its namesake's.
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
        QSignalSpy said(controller, SIGNAL(toast(QString)));
        pendsThenMarks(s, page, said, notStarted, 0, 1, {0});
        if (QTest::currentTestFailed()) return;

        // Signed out on the player: a song's tap asks to sign in and sends no play.
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(pressRow(shell, page, 0));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, localeName);
        QTRY_VERIFY_WITH_TIMEOUT(toasts().contains(signIn), 10'000);
        QCOMPARE(plays(shell), 2);
        QCOMPARE(markOf(shell, page, 0), u"idle"_qs);
    }

    // The rank page's groups: a failed load in the kit's words with its Retry, which loads them.
    void rankPageRetries_data() {
        addSizeLocaleRows();
    }
    void rankPageRetries() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        const QString path = u"/qq/music/browse/ranks"_qs;
        shell.player.setRoute("GET", path, FakeReply::withStatus(503, R"({"code":503,"message":"upstream down"})"));
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicRankPage")));
        QVERIFY(shell.waitFor("qq-rank-page", 15'000));
        QObject* controller = shell.item("qq-rank-page")->property("controller").value<QObject*>();
        const QString unavailable =
            StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, controller->property("localeName").toString());
        QTRY_VERIFY_WITH_TIMEOUT(shell.item("qq-error-text") && shell.item("qq-error-text")->isVisible(), 15'000);
        QCOMPARE(shell.item("qq-error-text")->property("text").toString(), unavailable);
        QVERIFY(!shell.item("qq-tile-rank:0-0"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot(QStringLiteral("qq_list_failed_rank_page_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale))
                     .isEmpty());
        s.qq.install(shell.player);
        const int asked = shell.player.requestCount(path);
        QVERIFY(shell.pressAtRest("qq-error-retry"));
        QVERIFY(shell.waitFor("qq-tile-rank:0-1", 15'000));
        QCOMPARE(shell.player.requestCount(path), asked + 1);
        QTRY_VERIFY(!shell.item("qq-error-text") || !shell.item("qq-error-text")->isVisible());
    }

    // The search page's tabs: a failed search in the kit's words with its Retry; the song tab's
    // failed next page keeps its footer Retry across a visit to another tab, and that Retry asks
    // the page alone; a hit's play pending until one word at 30 s; marks by song; signed out, no play.
    void searchTabRoads_data() {
        addSizeLocaleRows();
    }
    void searchTabRoads() {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        const QString suffix = QStringLiteral("search_%1x%2_%3").arg(size.width()).arg(size.height()).arg(locale);
        Stage s;
        QVERIFY2(startAt(s, size, locale), qPrintable(s.shell.screen.errorString()));
        ConnectedShellStage& shell = s.shell;
        const ListPageKind page{{}, {}, {}, u"/qq/music/search/songs"_qs, u"page"_qs, u"1"_qs, u"qq-search-row-"_qs,
                                u"qq-search-list"_qs, u"qq-search-more-retry"_qs, u"model"_qs, 20, 30};

        // The search fails: its state in the kit's words with its Retry, no tabs.
        s.qq.searchDown = true;
        QVERIFY(shell.screen.app().appNavigator().push(shell.item("discoverScreen"), QStringLiteral("QqMusicSearchPage"),
                                                       {{"properties", QVariantMap{{"opensPages", true}}}}));
        QVERIFY(shell.waitFor("qq-search-page", 15'000));
        QObject* controller = shell.item("qq-search-page")->property("controller").value<QObject*>();
        const QString localeName = controller->property("localeName").toString();
        QVERIFY(shell.typeText("qq-search-field", "abc"));
        QVERIFY(shell.pressAtRest("qq-search-submit"));
        QVERIFY(shell.waitFor("qq-search-again", 15'000));
        const auto* searchState = controller->property("searchState").value<StreamingLoadState*>();
        QVERIFY(searchState && searchState->failed());
        QCOMPARE(shell.item("qq-search-message")->property("text").toString(),
                 StreamingFailureText::message(searchState->failure(), localeName));
        QVERIFY(!shell.item("qq-search-tab-1"));
        QVERIFY(QuickItems::waitAtRest(shell.window));
        QVERIFY(!shell.shot("qq_list_failed_" + suffix).isEmpty());
        s.qq.searchDown = false;
        const int searched = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest("qq-search-again"));
        QVERIFY(shell.waitFor("qq-search-hit-1-0", 15'000));
        QCOMPARE(shell.player.requestCount(page.path), searched + 1);

        // The song tab's next page fails: the rows stay under the footer's Retry, another tab and
        // back keeps it and asks nothing, and the Retry asks that page alone.
        s.qq.failingSearchPages = {1};
        QVERIFY(shell.pressAtRest("qq-search-tab-1"));
        QVERIFY(shell.waitFor("qq-search-row-0"));
        QQuickItem* list = shell.item(page.list);
        const auto rows = [&] { return controller->property("model").value<QAbstractItemModel*>()->rowCount(); };
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(shell.item(page.footer) && shell.item(page.footer)->isVisible(), 10'000);
        QCOMPARE(rows(), page.firstPage);
        const int failed = shell.player.requestCount(page.path);
        QVERIFY(shell.pressAtRest("qq-search-tab-2"));
        QVERIFY(shell.pressAtRest("qq-search-tab-1"));
        QVERIFY(shell.waitFor("qq-search-row-0"));
        QTRY_VERIFY(shell.item(page.footer) && shell.item(page.footer)->isVisible());
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QVERIFY(shell.waitAtRest(page.footer));
        QCOMPARE(shell.player.requestCount(page.path), failed);
        QVERIFY(!shell.shot("qq_list_more_failed_" + suffix).isEmpty());
        {
            // The footer says why in the kit's words over its Retry, as every service's list does.
            const QString cut = StreamingMoreFooterCheck::fault(shell.window, footerOf(page), moreFailureOf(controller, page), locale);
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        s.qq.failingSearchPages = {};
        QVERIFY(shell.pressAtRest(page.footer));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), page.whole, 10'000);
        QCOMPARE(shell.player.requestCount(page.path), failed + 1);
        QCOMPARE(shell.player.requests(page.path).last().queryValue(page.paging), page.second);

        // A hit's play pending until one word at 30 s; the player's report marks its hit, not its namesake's.
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, localeName);
        QSignalSpy said(controller, SIGNAL(toast(QString)));
        pendsThenMarks(s, page, said, notStarted, 1, 2, {0, 1, 3});
        if (QTest::currentTestFailed()) return;

        // Signed out on the player: a hit's tap asks to sign in and sends no play.
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(pressRow(shell, page, 0));
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}}, localeName);
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 2, 10'000);
        QCOMPARE(said.last().value(0).toString(), signIn);
        QCOMPARE(plays(shell), 2);
    }
};

QTEST_MAIN(TestScreenQqMusicListPages)
#include "tst_screen_qq_music_list_pages.moc"
