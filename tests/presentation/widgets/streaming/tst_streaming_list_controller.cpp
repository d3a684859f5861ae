#include "qml_screen_stage.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace list_controller {
// What the shelf's list page reads and where its plays land, as the test scripts them.
class Shelf : public QObject {
    Q_OBJECT
public:
    Outcome<> signIn;
    QStringList played;  // "<row id>@<index>", "all" for Play All
    int pagesRead = 0;
};

// Another service's services, which no shelf route reads.
class Crate : public QObject {
    Q_OBJECT
};

Shelf* shelfOf(const StreamingListOpening& opening) { return opening.servicesOf<Shelf>(); }

// What the shelf's openers hand: a songs page its count, a tabbed page its first tab, a paged one
// whether it reads on near its end.
struct ShelfCount {
    Q_GADGET
    Q_PROPERTY(int count MEMBER count)
public:
    int count = 0;
};
struct ShelfTab {
    Q_GADGET
    Q_PROPERTY(int tab MEMBER tab)
public:
    int tab = 0;
};
struct ShelfPaging {
    Q_GADGET
    Q_PROPERTY(bool nearEnd MEMBER nearEnd)
public:
    bool nearEnd = false;
};

// The letters of the pages asked for, in order.
QStringList shelfAsked;

// Its one page: as many songs as the opener's "count", named by the page's own letter.
class ShelfSongs final : public StreamingPageSource {
public:
    ShelfSongs(int count, QString letter) : m_count(count), m_letter(std::move(letter)) {}
    int pageSize() const override { return 20; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int, QString) override {
        shelfAsked << m_letter;
        if (m_count < 0) co_return Outcome<StreamingPage>::failure(OutcomeKind::Failed, u"shelf gone"_qs);
        StreamingPage page;
        for (int n = 0; n < m_count; ++n) page.rows.append({m_letter + QString::number(n), u"Song %1"_qs.arg(n)});
        co_return Outcome<StreamingPage>::success(std::move(page));
    }

private:
    int m_count;
    QString m_letter;
};

// Three pages of two rows, the last short; each read counted on the shelf.
class ShelfPages final : public StreamingPageSource {
public:
    explicit ShelfPages(Shelf* shelf) : m_shelf(shelf) {}
    int pageSize() const override { return 2; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString) override {
        if (m_shelf) ++m_shelf->pagesRead;
        StreamingPage page;
        for (int n = 0; n < (index < 2 ? 2 : 1); ++n) page.rows.append({u"p%1.%2"_qs.arg(index).arg(n), u"Song"_qs});
        co_return Outcome<StreamingPage>::success(std::move(page));
    }

private:
    QPointer<Shelf> m_shelf;
};

// One page source a tab: so many songs, named by the tab's letter.
std::vector<std::unique_ptr<StreamingPageSource>> shelves(std::initializer_list<std::pair<int, QString>> tabs) {
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    for (const auto& [count, letter] : tabs) sources.push_back(std::make_unique<ShelfSongs>(count, letter));
    return sources;
}

[[maybe_unused]] const bool kShelfLists = StreamingListRoutes::add({
    {.name = u"ShelfSongsPage"_qs,
     .servicesType = &Shelf::staticMetaObject,
     .givenType = &ShelfCount::staticMetaObject,
     .titleKey = u"shelfSongs"_qs,
     .emptyKey = u"noShelfSongs"_qs,
     .rowStyle = StreamingRowStyle::Song,
     .sources =
         [](const StreamingListOpening& opening) {
             std::vector<std::unique_ptr<StreamingPageSource>> sources;
             sources.push_back(std::make_unique<ShelfSongs>(opening.values<ShelfCount>().count, u"s"_qs));
             return sources;
         },
     .signIn = [](StreamingListOpening opening) -> QCoro::Task<Outcome<>> {
         co_return shelfOf(opening) ? shelfOf(opening)->signIn : Outcome<>();
     },
     .playRow = [](StreamingListOpening opening, StreamingRow row, int index) -> QCoro::Task<Outcome<>> {
         if (Shelf* shelf = shelfOf(opening)) shelf->played << row.id + u'@' + QString::number(index);
         co_return Outcome<>();
     }},
    // Two tabs, one source each; Play All plays the list.
    {.name = u"ShelfTabsPage"_qs,
     .servicesType = &Shelf::staticMetaObject,
     .givenType = &ShelfTab::staticMetaObject,
     .rowStyle = StreamingRowStyle::Album,
     .tabKeys = {u"shelfNew"_qs, u"shelfOld"_qs},
     .sources = [](const StreamingListOpening&) { return shelves({{2, u"new"_qs}, {1, u"old"_qs}}); },
     .playRow = [](StreamingListOpening, StreamingRow, int) -> QCoro::Task<Outcome<>> { co_return Outcome<>(); },
     .playList = [](StreamingListOpening opening) -> QCoro::Task<Outcome<>> {
         if (Shelf* shelf = shelfOf(opening)) shelf->played << u"all"_qs;
         co_return Outcome<>();
     },
     .firstTab = [](const StreamingListOpening& opening) { return opening.values<ShelfTab>().tab; }},
    // Songs beside a grid of albums: each tab draws its rows its own way.
    {.name = u"ShelfMixedPage"_qs,
     .rowStyle = StreamingRowStyle::Song,
     .tabKeys = {u"shelfSongs"_qs, u"shelfAlbums"_qs},
     .sources = [](const StreamingListOpening&) { return shelves({{2, u"s"_qs}, {1, u"a"_qs}}); },
     .playRow = [](StreamingListOpening, StreamingRow, int) -> QCoro::Task<Outcome<>> { co_return Outcome<>(); },
     .tabRowStyles = {StreamingRowStyle::Song, StreamingRowStyle::Album}},
    // Counted words in the user's language, the failure's own words, and rows that open their page.
    {.name = u"ShelfAlbumsPage"_qs,
     .givenType = &ShelfCount::staticMetaObject,
     .rowStyle = StreamingRowStyle::Album,
     .tabKeys = {u"shelfMine"_qs},
     .sources =
         [](const StreamingListOpening& opening) {
             std::vector<std::unique_ptr<StreamingPageSource>> sources;
             sources.push_back(std::make_unique<ShelfSongs>(opening.values<ShelfCount>().count, u"a"_qs));
             return sources;
         },
     .playRow = [](StreamingListOpening, StreamingRow, int) -> QCoro::Task<Outcome<>> { co_return Outcome<>(); },
     .title = [](const StreamingListController& page) {
         return (page.localeName() == u"de" ? u"Alben (%1)"_qs : u"Albums (%1)"_qs).arg(page.count());
     },
     .emptyText = [](const StreamingListController& page) { return page.localeName() == u"de" ? u"Keine Alben"_qs : u"No albums"_qs; },
     .errorText = [](const StreamingListController& page) { return u"Albums failed: "_qs + page.list()->state()->message(); },
     .tabTitle = [](const StreamingListController& page, int) { return u"Mine %1"_qs.arg(page.count()); },
     .openRow =
         [](StreamingListController& page, const StreamingRow& row, int index) {
             if (index == 0) page.tell(u"not this one"_qs);
             else page.openPage(u"ShelfAlbumPage"_qs, {{u"id"_qs, row.id}});
         }},
    // Pages on while the view is within 100 pixels of the list's end ("nearEnd" in the opener: without, never).
    {.name = u"ShelfPagedPage"_qs,
     .servicesType = &Shelf::staticMetaObject,
     .givenType = &ShelfPaging::staticMetaObject,
     .sources =
         [](const StreamingListOpening& opening) {
             std::vector<std::unique_ptr<StreamingPageSource>> sources;
             sources.push_back(std::make_unique<ShelfPages>(shelfOf(opening)));
             return sources;
         },
     .playRow = [](StreamingListOpening, StreamingRow, int) -> QCoro::Task<Outcome<>> { co_return Outcome<>(); },
     .nearEnd = [](const StreamingListController& page, double remaining) {
         return page.opening()->values<ShelfPaging>().nearEnd && remaining <= 100;
     }},
});
}  // namespace list_controller

using namespace list_controller;
Q_DECLARE_METATYPE(OutcomeKind)

// A plain list page as its QML makes it: the kit's one controller builds the route's value on the
// clock it is handed, with the services and what the opener gave, and plays through the route's roads.
class TestStreamingListController : public QObject {
    Q_OBJECT

    std::unique_ptr<StreamingListController> make(QmlScreenStage& stage, const QByteArray& route, QObject* shelf,
                                                  const QVariantMap& given) {
        QQmlComponent component(&stage.engine());
        component.setData("import Vessany\nStreamingListController { route: \"" + route + "\" }", QUrl());
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{u"services"_qs, QVariant::fromValue(shelf)}, {u"given"_qs, given}}));
        if (!made) qWarning().noquote() << component.errorString();
        return std::unique_ptr<StreamingListController>(qobject_cast<StreamingListController*>(made.release()));
    }

private slots:
    void buildsTheRoutesListWithWhatWasGiven() {
        QmlScreenStage stage;
        Shelf shelf;
        auto page = make(stage, "ShelfSongsPage", &shelf, {{u"count"_qs, 3}});
        QVERIFY(page && page->list());
        QCOMPARE(page->titleKey(), u"shelfSongs"_qs);
        QCOMPARE(page->emptyKey(), u"noShelfSongs"_qs);
        QCOMPARE(page->list()->tabCount(), 1);
        // It loads as it opens.
        QTRY_VERIFY(page->list()->state()->loaded());
        QCOMPARE(page->list()->rows()->rowCount(), 3);

        // The opener hands another list: a page of it, never the old rows under it.
        QPointer<StreamingListPage> old = page->list();
        QSignalSpy rebuilt(page.get(), &StreamingListController::listChanged);
        page->setGiven({{u"count"_qs, 1}});
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(!old);
        QTRY_VERIFY(page->list()->state()->loaded());
        QCOMPARE(page->list()->rows()->rowCount(), 1);
    }

    void aPlayGoesThroughTheRoutesRoads_data() {
        QTest::addColumn<OutcomeKind>("signIn");
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<int>("asked");
        QTest::newRow("signed in") << OutcomeKind::None << QStringList{u"s2@2"_qs} << 0;
        QTest::newRow("signed out") << OutcomeKind::NotSignedIn << QStringList{} << 1;
        // A sign-in read that fails proves nothing: the play goes.
        QTest::newRow("unread") << OutcomeKind::Connection << QStringList{u"s2@2"_qs} << 0;
    }
    void aPlayGoesThroughTheRoutesRoads() {
        QFETCH(OutcomeKind, signIn);
        QFETCH(QStringList, played);
        QFETCH(int, asked);
        QmlScreenStage stage;
        Shelf shelf;
        if (signIn != OutcomeKind::None) shelf.signIn = Outcome<>::failure(signIn);
        auto page = make(stage, "ShelfSongsPage", &shelf, {{u"count"_qs, 3}});
        QVERIFY(page && page->list());
        QTRY_COMPARE(page->list()->rows()->rowCount(), 3);
        QSignalSpy signInAsked(page->list(), &StreamingListPage::signInAsked);
        page->list()->play(2);
        QTRY_COMPARE(shelf.played.size() + signInAsked.count(), 1);
        QCOMPARE(shelf.played, played);
        QCOMPARE(signInAsked.count(), asked);
    }

    void tabsAreTheRoutesSourcesAndPlayAllItsRoad() {
        QmlScreenStage stage;
        Shelf shelf;
        auto page = make(stage, "ShelfTabsPage", &shelf, {});
        QVERIFY(page && page->list());
        QCOMPARE(page->tabKeys(), (QStringList{u"shelfNew"_qs, u"shelfOld"_qs}));
        QCOMPARE(page->rowStyle(), StreamingRowStyle::Album);
        QCOMPARE(page->list()->tabCount(), 2);
        QTRY_COMPARE(page->list()->rows()->rowCount(), 2);
        page->list()->setTab(1);
        QTRY_COMPARE(page->list()->rows()->rowCount(), 1);
        QCOMPARE(page->list()->rows()->rowAt(0)->id, u"old0"_qs);
        QTRY_VERIFY(page->list()->canPlayAll());
        page->list()->playAll();
        QTRY_COMPARE(shelf.played, QStringList{u"all"_qs});
    }

    // The opener names the tab shown first: only that one loads; one past the tabs is the last.
    void itOpensOnTheTabTheRouteNames_data() {
        QTest::addColumn<int>("named");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("asked");
        QTest::newRow("none") << -1 << 0 << u"new"_qs;
        QTest::newRow("the second") << 1 << 1 << u"old"_qs;
        QTest::newRow("past the tabs") << 5 << 1 << u"old"_qs;
    }
    void itOpensOnTheTabTheRouteNames() {
        QFETCH(int, named);
        QFETCH(int, shown);
        QFETCH(QString, asked);
        QmlScreenStage stage;
        Shelf shelf;
        shelfAsked.clear();
        auto page = make(stage, "ShelfTabsPage", &shelf, named < 0 ? QVariantMap{} : QVariantMap{{u"tab"_qs, named}});
        QVERIFY(page && page->list());
        QCOMPARE(page->list()->tab(), shown);
        QTRY_VERIFY(page->list()->state()->loaded());
        QCOMPARE(page->list()->rows()->rowAt(0)->id, asked + u'0');
        QCOMPARE(shelfAsked, QStringList{asked});
    }

    // The page draws the shown tab's rows as the route says for that tab, else in its one style.
    void eachTabDrawsItsRowsAsTheRouteSays() {
        QmlScreenStage stage;
        Shelf shelf;
        auto one = make(stage, "ShelfTabsPage", &shelf, {});
        QVERIFY(one && one->list());
        one->list()->setTab(1);
        QCOMPARE(one->shownRowStyle(), StreamingRowStyle::Album);
        auto mixed = make(stage, "ShelfMixedPage", &shelf, {});
        QVERIFY(mixed && mixed->list());
        QCOMPARE(mixed->shownRowStyle(), StreamingRowStyle::Song);
        QSignalSpy redrawn(mixed.get(), &StreamingListController::wordsChanged);
        mixed->list()->setTab(1);
        QVERIFY(!redrawn.isEmpty());
        QCOMPARE(mixed->shownRowStyle(), StreamingRowStyle::Album);
        QCOMPARE(mixed->rowStyle(), StreamingRowStyle::Song);
    }

    // The page's QML reads the shown style by its name.
    void theQmlReadsTheStyleByItsName() {
        QmlScreenStage stage;
        QQmlComponent component(&stage.engine());
        component.setData("import Vessany\nStreamingListController { route: \"ShelfMixedPage\"\n"
                          "    readonly property bool albums: shownRowStyle === StreamingRowStyle.Album }",
                          QUrl());
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto* mixed = qobject_cast<StreamingListController*>(made.get());
        QVERIFY(mixed && mixed->list());
        QCOMPARE(made->property("albums").toBool(), false);
        mixed->list()->setTab(1);
        QTRY_VERIFY(made->property("albums").toBool());
    }

    void itsWordsFollowTheLanguageTheListAndItsFailure() {
        QmlScreenStage stage;
        Shelf shelf;
        auto page = make(stage, "ShelfAlbumsPage", &shelf, {{u"count"_qs, 2}});
        QVERIFY(page && page->list());
        QTRY_COMPARE(page->title(), u"Albums (2)"_qs);
        QCOMPARE(page->tabTitles(), QStringList{u"Mine 2"_qs});
        QCOMPARE(page->errorText(), QString());
        QCOMPARE(page->list()->state()->emptyText(), u"No albums"_qs);
        QSignalSpy words(page.get(), &StreamingListController::wordsChanged);
        page->setLocaleName(u"de"_qs);
        QVERIFY(words.count() > 0);
        QCOMPARE(page->title(), u"Alben (2)"_qs);
        QCOMPARE(page->list()->state()->emptyText(), u"Keine Alben"_qs);
        QCOMPARE(page->list()->localeName(), u"de"_qs);

        // A list handed anew keeps the language; one that fails says its own words.
        page->setGiven({{u"count"_qs, -1}});
        QTRY_VERIFY(page->list()->state()->failed());
        QCOMPARE(page->list()->localeName(), u"de"_qs);
        // The failure in the user's language, under the route's own words.
        QCOMPARE(page->errorText(), u"Albums failed: Laden fehlgeschlagen. Bitte versuchen Sie es erneut."_qs);
        QCOMPARE(page->title(), u"Alben (0)"_qs);
    }

    void aRowOpensItsPageWhereTheRouteSaysSoElseItPlays() {
        QmlScreenStage stage;
        Shelf shelf;
        auto albums = make(stage, "ShelfAlbumsPage", &shelf, {{u"count"_qs, 2}});
        QVERIFY(albums && albums->list());
        QTRY_COMPARE(albums->count(), 2);
        QSignalSpy opened(albums.get(), &StreamingListController::openRoute);
        QSignalSpy told(albums.get(), &StreamingListController::toast);
        albums->open(1);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toString(), u"ShelfAlbumPage"_qs);
        QCOMPARE(opened.at(0).at(1).toMap().value(u"id"_qs).toString(), u"a1"_qs);
        albums->open(0);
        QCOMPARE(told.count(), 1);
        albums->open(7);  // past the end: nothing
        QCOMPARE(opened.count() + told.count(), 2);

        auto songs = make(stage, "ShelfSongsPage", &shelf, {{u"count"_qs, 3}});
        QVERIFY(songs);
        QTRY_COMPARE(songs->count(), 3);
        songs->open(1);
        QTRY_COMPARE(shelf.played, QStringList{u"s1@1"_qs});
    }

    // The view tells how far the list's end is: near it the next page is read, and a page that
    // lands with the end still near reads the one after; far from it, or on a route that does not
    // page by scrolling, nothing more is read.
    void aListNearItsEndReadsOn_data() {
        QTest::addColumn<bool>("nearEnd");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rows");
        QTest::newRow("far from the end") << true << 101.0 << 1 << 2;
        QTest::newRow("at the end's edge") << true << 100.0 << 3 << 5;
        QTest::newRow("past the end") << true << -40.0 << 3 << 5;
        QTest::newRow("a route that does not page so") << false << 0.0 << 1 << 2;
    }
    void aListNearItsEndReadsOn() {
        QFETCH(bool, nearEnd);
        QFETCH(double, remaining);
        QFETCH(int, pages);
        QFETCH(int, rows);
        QmlScreenStage stage;
        Shelf shelf;
        auto page = make(stage, "ShelfPagedPage", &shelf, {{u"nearEnd"_qs, nearEnd}});
        QVERIFY(page && page->list());
        QTRY_COMPARE(page->count(), 2);
        page->scrolled(remaining);
        QTRY_COMPARE(page->count(), rows);
        QTRY_VERIFY(!page->list()->rows()->loadingMore());
        QCOMPARE(shelf.pagesRead, pages);
        // A full load again: the view has not told where the new list ends, so it reads one page.
        page->list()->reload();
        QTRY_VERIFY(page->list()->state()->loaded() && !page->list()->rows()->loadingMore());
        QCOMPARE(page->count(), 2);
        QCOMPARE(shelf.pagesRead, pages + 1);
    }

    // What the page hands is checked against the route's own types as it opens: another service's
    // services, another route's value or a value of another type opens nothing and says which route.
    void aPageHandedWhatItsRouteDoesNotTakeOpensNothing_data() {
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<bool>("crate");
        QTest::addColumn<QVariantMap>("given");
        QTest::addColumn<QString>("said");
        QTest::newRow("another service's services") << QByteArray("ShelfSongsPage") << true << QVariantMap{{u"count"_qs, 3}}
                                                    << u"ShelfSongsPage: services are list_controller::Crate, not list_controller::Shelf"_qs;
        QTest::newRow("another route's value") << QByteArray("ShelfSongsPage") << false << QVariantMap{{u"tab"_qs, 1}}
                                               << u"ShelfSongsPage: no value named tab in list_controller::ShelfCount"_qs;
        QTest::newRow("a misspelt value") << QByteArray("ShelfPagedPage") << false << QVariantMap{{u"nearend"_qs, true}}
                                          << u"ShelfPagedPage: no value named nearend in list_controller::ShelfPaging"_qs;
        QTest::newRow("a value of another type") << QByteArray("ShelfTabsPage") << false
                                                 << QVariantMap{{u"tab"_qs, QVariantList{1, 2}}}
                                                 << u"ShelfTabsPage: tab is a QVariantList, not a int"_qs;
    }
    void aPageHandedWhatItsRouteDoesNotTakeOpensNothing() {
        QFETCH(QByteArray, route);
        QFETCH(bool, crate);
        QFETCH(QVariantMap, given);
        QFETCH(QString, said);
        QmlScreenStage stage;
        Shelf shelf;
        Crate other;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"[StreamingListController] "_qs + said));
        auto page = make(stage, route, crate ? static_cast<QObject*>(&other) : &shelf, given);
        QVERIFY(page);
        QVERIFY(!page->list());
        QVERIFY(!page->findChild<StreamingListPage*>());

        // Handed what it takes, the same page opens its list.
        if (crate) page->setServices(&shelf);
        else page->setGiven({});
        QVERIFY(page->list());
    }

    // NetEase's seven lists are routes of their own, each drawing its rows its own way; one handed
    // another list's kind, as their one route once took, opens nothing and says which route.
    void netEasesListsAreRoutesOfTheirOwn_data() {
        QTest::addColumn<QByteArray>("route");
        QTest::addColumn<StreamingRowStyle::Value>("style");
        QTest::newRow("created playlists") << QByteArray("NetEaseMineCreatedPlaylists") << StreamingRowStyle::Playlist;
        QTest::newRow("collected playlists") << QByteArray("NetEaseMineCollectedPlaylists") << StreamingRowStyle::Playlist;
        QTest::newRow("recommended playlists") << QByteArray("NetEaseMineRecommendedPlaylists") << StreamingRowStyle::Playlist;
        QTest::newRow("collected albums") << QByteArray("NetEaseMineCollectedAlbums") << StreamingRowStyle::Album;
        QTest::newRow("followed artists") << QByteArray("NetEaseMineFollowedArtists") << StreamingRowStyle::Singer;
        QTest::newRow("liked songs") << QByteArray("NetEaseMineLikedSongs") << StreamingRowStyle::Song;
        QTest::newRow("recent songs") << QByteArray("NetEaseMineRecentSongs") << StreamingRowStyle::Song;
    }
    void netEasesListsAreRoutesOfTheirOwn() {
        QFETCH(QByteArray, route);
        QFETCH(StreamingRowStyle::Value, style);
        QmlScreenStage stage;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"[StreamingListController] %1: no value named kind in NetEaseMineListGiven"_qs
                                                          .arg(QString::fromLatin1(route))));
        auto page = make(stage, route, nullptr, {{u"kind"_qs, u"albums"_qs}, {u"knownCount"_qs, 3}});
        QVERIFY(page);
        QCOMPARE(page->rowStyle(), style);
        QVERIFY(!page->list());
    }

    void aRouteNoServiceListedBuildsNothing() {
        QmlScreenStage stage;
        QTest::ignoreMessage(QtWarningMsg, "[StreamingListController] no list route named NoSuchPage");
        auto page = make(stage, "NoSuchPage", nullptr, {});
        QVERIFY(page);
        QVERIFY(!page->list());
        QVERIFY(!page->findChild<StreamingListPage*>());
    }
};

QTEST_MAIN(TestStreamingListController)
#include "tst_streaming_list_controller.moc"
