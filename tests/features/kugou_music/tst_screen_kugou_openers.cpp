#include "kugou_shell_stage.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace kugou_openers_screen {
// The first shown item under `from` whose name starts with `prefix`.
QQuickItem* kugouOpenerItemNamedFrom(QQuickItem* from, const QString& prefix) {
    if (!from) return nullptr;
    if (from->objectName().startsWith(prefix) && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = kugouOpenerItemNamedFrom(child, prefix)) return found;
    return nullptr;
}
// Whether a request to `path` carried `value` under any of `keys` (a platform form names its id several ways).
bool kugouOpenerAsked(const FakeKugouPlatform& platform, const QString& path, const QStringList& keys, const QString& value) {
    for (const QJsonObject& body : platform.bodies(path))
        for (const QString& key : keys) {
            const QJsonValue v = body.value(key);
            if (v.toVariant().toString() == value || (v.isArray() && v.toArray().contains(QJsonValue(value)))) return true;
        }
    return false;
}
// A page an opener lands on: the page, its back button and the request that shows which item it loads.
struct KugouOpenerLanding {
    const char* page;
    const char* back;
    const char* path;
    QStringList keys;
    QString id;
};
KugouOpenerLanding kugouAlbumLanding(const QString& id) {
    return {"kugou-album-detail-page", "kugou-collection-back", "/album/songs", {"album_id", "albumId"}, id};
}
KugouOpenerLanding kugouSingerLanding(const QString& id) {
    return {"kugou-singer-detail-page", "kugou-singer-back", "/singer/infos", {"singer_ids", "singer_id"}, id};
}
KugouOpenerLanding kugouPlaylistLanding(const QString& id) {
    return {"kugou-playlist-detail-page", "kugou-collection-back", "/favorite/song", {"playlistid"}, id};
}
}  // namespace kugou_openers_screen
using namespace kugou_openers_screen;

// Where other screens open Kugou's pages, pressed where they are drawn: a
// recent play's singer and album, the Search tab's album and singer rows and
// the hub's cards; and the detail pages' rows keep their more icon clear of
// the floating volume button.
class TestScreenKugouOpeners : public QObject {
    Q_OBJECT

    struct OpenersStage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            platform.answerData("/favorite/self/list",
                                ownPlaylists({QJsonObject{{"playlist_id", "p9"}, {"name", "Night Drive"}, {"playlist_extra_id", "e9"},
                                              {"song_count", 45}}}));
            platform.answerData("/favorite/other/list",
                                QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "o1"}, {"name", "Kept List"}, {"song_count", 12}}}}});
            platform.answerData("/favorite/album/list",
                                QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a20"}, {"album_name", "Kept Album"},
                                                                             {"singer_name", "Kugou Singer"}, {"song_count", 20}}}}});
            platform.answerData("/favorite/singer/list",
                                QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "s5"}, {"singer_name", "Kept Singer"}}}}});
            // Liked songs, and the own playlist "p9" of 45 songs by pages of 40.
            platform.answerBy("/favorite/song", [](const QJsonObject& body) {
                const QString playlist = body.value("playlistid").toVariant().toString();
                const int page = body.value("page").toInt(1);
                QJsonArray songs;
                const int first = playlist == u"p9" ? (page - 1) * 40 + 1 : 1;
                const int last = playlist == u"p9" ? std::min(45, page * 40) : 3;
                for (int i = first; i <= last; ++i) {
                    QJsonObject s = FakeKugouPlatform::songRecord(QStringLiteral("ps%1").arg(i), QStringLiteral("List Song %1").arg(i), "List Singer");
                    s.insert("song_extra_id", QStringLiteral("x%1").arg(i));
                    songs.append(s);
                }
                return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
            });
            platform.answerBy("/album/songs", [](const QJsonObject& body) {
                const QString id = body.value("album_id").toString(body.value("albumId").toString());
                const int page = body.value("page").toInt();
                QJsonArray songs;
                for (int i = 1; page == 1 && i <= 20; ++i)
                    songs.append(FakeKugouPlatform::songRecord(QStringLiteral("%1-%2").arg(id).arg(i), QStringLiteral("Album Song %1").arg(i),
                                                               "Album Singer"));
                return FakeKugouPlatform::success(QJsonObject{{"album_name", "Album " + id}, {"songs", songs},
                                                              {"singers", QJsonArray{QJsonObject{{"singer_id", "as1"}, {"singer_name", "Album Singer"}}}}});
            });
            platform.answerBy("/singer/infos", [](const QJsonObject& body) {
                QString id = body.value("singer_id").toString();
                if (id.isEmpty()) id = body.value("singer_ids").toArray().at(0).toString();
                return FakeKugouPlatform::success(QJsonObject{
                    {"singer_infos", QJsonArray{QJsonObject{{"singer_name", "Singer " + id}, {"song_count", 3}}}}});
            });
            platform.answerData("/singer/songs", QJsonObject{{"songs", QJsonArray{}}, {"total", 0}});
            platform.answerData("/singer/albums", QJsonObject{{"albums", QJsonArray{}}});
            // The catalogue's searches: the recent play's singer and album by name, the Search tab's rows.
            platform.answerBy("/search/singer", [](const QJsonObject& body) {
                const QString keyword = body.value("keyword").toString();
                const QString id = keyword == u"Recent Singer" ? QStringLiteral("rs9") : QStringLiteral("ts4");
                return FakeKugouPlatform::success(QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", id}, {"singer_name", keyword == u"Recent Singer" ? keyword : QStringLiteral("Tune Singer")}}}}});
            });
            platform.answerBy("/search/album", [](const QJsonObject& body) {
                const QString keyword = body.value("keyword").toString();
                const QJsonObject album = keyword == u"Recent Album"
                                              ? FakeKugouPlatform::albumRecord("ra9", "Recent Album", "Recent Singer")
                                              : FakeKugouPlatform::albumRecord("ta3", "Tune Album", "Tune Singer");
                return FakeKugouPlatform::success(QJsonObject{{"albums", QJsonArray{album}}});
            });
            platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{FakeKugouPlatform::songRecord("t1", "Tune One", "Tune Singer")}}});
            for (const char* path : {"/favorite/oper/album", "/favorite/oper/playlist", "/favorite/oper/singer"})
                platform.serve(QString::fromLatin1(path));
            return startKugou();
        }
        // The page stands still and asked for its own item.
        bool landsOn(const KugouOpenerLanding& l) {
            return settledPage(l.page)
                   && QTest::qWaitFor([&] { return kugouOpenerAsked(platform, l.path, l.keys, l.id); }, 10'000);
        }
        bool leaves(const KugouOpenerLanding& l) { return leave(l.back, l.page); }
        bool settledPage(const QString& page) {
            return QTest::qWaitFor([&] { return settled(page); }, 15'000);
        }
        QString textOf(const QString& name) const {
            QQuickItem* it = item(name);
            return it ? it->property("text").toString() : QString();
        }
        bool openSearchResults(const QString& keyword) {
            auto* tabs = qvariant_cast<MainTabController*>(item("shell")->property("controller"));
            tabs->tabTap(3);
            if (!waitFor("searchScreen")) return false;
            QMetaObject::invokeMethod(item("searchScreen"), "openResults", Q_ARG(QVariant, QVariant(keyword)));
            return waitFor("searchResultsPage") && settledPage("searchResultsPage");
        }
        // Presses the results page's tab until a row named `prefix`… shows.
        QQuickItem* searchRow(const QString& tab, const QString& prefix) {
            QQuickItem* row = nullptr;
            const auto shown = [&] { return (row = kugouOpenerItemNamedFrom(item("searchResultsPage"), prefix)) != nullptr; };
            (void)QTest::qWaitFor([&] {
                if (shown()) return true;
                (void)waitClick(tab);
                return QTest::qWaitFor(shown, 5'000);
            }, 30'000);
            return row;
        }
        // Scrolls the hub's sections until the card `name` lies wholly in view.
        bool revealHubCard(const QString& name) {
            return QTest::qWaitFor([&] {
                QQuickItem* list = item("favorites-sections");
                if (!list) return false;
                if (QQuickItem* card = item(name)) {
                    const QRectF box = card->mapRectToItem(list, card->boundingRect());
                    if (box.top() >= 0 && box.bottom() <= list->height() && waitAtRest(name)) return true;
                }
                // A page down, from the top again once past the end.
                const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
                const qreal end = list->property("contentHeight").toReal() + list->property("originY").toReal()
                                  + list->property("bottomMargin").toReal() - list->height();
                const qreal y = list->property("contentY").toReal();
                list->setProperty("contentY", y >= end - 0.5 ? top : std::min(end, y + list->height() / 2));
                return false;
            }, 15'000);
        }
    };

private slots:
    // The recent list's Kugou play: its sheet's singer and album rows find
    // them by name in the catalogue and land on their pages.
    void recentPlayOpensItsSingerAndAlbum() {
        OpenersStage s;
        s.favorites.recent.append({.recordId = 1, .name = QStringLiteral("Recent Kugou"), .sourcePlatform = QStringLiteral("kugou"),
                                   .album = QStringLiteral("Recent Album"), .sourceId = QStringLiteral("k5")});
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitFor("home-screen"));
        QMetaObject::invokeMethod(s.item("home-screen"), "openRecentList");
        QVERIFY(s.waitFor("recent-row-0", 15'000));

        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-singer"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-singer"));
        QVERIFY(s.landsOn(kugouSingerLanding("rs9")));
        QCOMPARE(s.platform.bodies("/search/singer").first().value("keyword").toString(), QStringLiteral("Recent Singer"));
        QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-singer-name"), QStringLiteral("Singer rs9"), 10'000);
        QVERIFY(!s.shot("kugou_recent_opens_singer_420x860").isEmpty());
        QVERIFY(s.leaves(kugouSingerLanding("rs9")));

        QVERIFY(s.clickIn("recent-row-0", "song-row-more"));
        QVERIFY(s.waitFor("kugou-song-sheet-row-album"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-album"));
        QVERIFY(s.landsOn(kugouAlbumLanding("ra9")));
        QCOMPARE(s.platform.bodies("/search/album").first().value("keyword").toString(), QStringLiteral("Recent Album"));
        QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-collection-title"), QStringLiteral("Album ra9"), 10'000);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The Search tab's Kugou album and singer rows open their pages with the hit's id; nothing is looked up.
    void searchRowsOpenTheirPages() {
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.openSearchResults("tune"));
        const struct {
            const char* tab;
            const char* row;
            KugouOpenerLanding landing;
            const char* title;
        } rows[] = {
            {"searchResultsTab1", "searchCollectionRow_kugou_album_", kugouAlbumLanding("ta3"), "kugou-collection-title"},
            {"searchResultsTab2", "searchCollectionRow_kugou_artist_", kugouSingerLanding("ts4"), "kugou-singer-name"},
        };
        for (const auto& r : rows) {
            QQuickItem* row = s.searchRow(r.tab, r.row);
            QVERIFY2(row, qPrintable(s.platform.unserved().join(',')));
            QVERIFY(!s.shot(QStringLiteral("%1_1180x820").arg(QString::fromLatin1(r.row).chopped(1))).isEmpty());
            QVERIFY(s.waitClick(row->objectName()));
            QVERIFY2(s.landsOn(r.landing), r.landing.page);
            QTRY_VERIFY_WITH_TIMEOUT(s.textOf(r.title).endsWith(r.landing.id), 10'000);
            QVERIFY(s.leaves(r.landing));
        }
        // The pages opened with the hits' own ids: the lanes' searches were the only ones.
        QCOMPARE(s.platform.count("/search/album"), 1);
        QCOMPARE(s.platform.count("/search/singer"), 1);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The hub's Kugou cards: a singer's round avatar and the generated covers; the own
    // playlist, the kept album and the followed singer each open their page.
    void hubCardsOpenTheirPages() {
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAndClick("home-feature-favorite"));
        QVERIFY(s.waitAndClick("favorites-tab-kugou"));
        QVERIFY(s.waitFor("favorites-card-kugou_self_playlists-0", 15'000));
        QQuickItem* playlistCover = s.item("favorites-card-cover-kugou_self_playlists-0");
        QVERIFY(playlistCover);
        QTRY_VERIFY(QuickItems::findVisible(playlistCover, "kugou-hub-card-generated"));
        QVERIFY(!QuickItems::findVisible(playlistCover, "kugou-hub-card-avatar"));
        QVERIFY(s.settled("favorites-card-kugou_self_playlists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_1180x820").isEmpty());
        QVERIFY(s.revealHubCard("favorites-card-kugou_artists-0"));
        QTRY_VERIFY(QuickItems::findVisible(s.item("favorites-card-cover-kugou_artists-0"), "kugou-hub-card-avatar"));
        QVERIFY(!s.shot("kugou_hub_cards_end_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.revealHubCard("favorites-card-kugou_self_playlists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_420x860").isEmpty());
        QVERIFY(s.revealHubCard("favorites-card-kugou_artists-0"));
        QVERIFY(!s.shot("kugou_hub_cards_end_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));

        const struct {
            const char* card;
            KugouOpenerLanding landing;
        } opens[] = {
            {"favorites-card-kugou_self_playlists-0", kugouPlaylistLanding("p9")},
            {"favorites-card-kugou_albums-0", kugouAlbumLanding("a20")},
            {"favorites-card-kugou_artists-0", kugouSingerLanding("s5")},
        };
        for (const auto& open : opens) {
            QVERIFY2(s.revealHubCard(open.card), open.card);
            QVERIFY2(s.waitClick(open.card), open.card);
            QVERIFY2(s.landsOn(open.landing), open.landing.page);
            if (open.landing.id == u"p9") {
                QTRY_COMPARE_WITH_TIMEOUT(s.textOf("kugou-collection-title"), QStringLiteral("Night Drive"), 10'000);
                QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-0"), 10'000);
                QCOMPARE(QuickItems::findVisible(s.item("kugou-collection-row-0"), "kugou-collection-row-title")->property("text").toString(),
                         QStringLiteral("List Song 1"));
            }
            QVERIFY2(s.leaves(open.landing), open.landing.page);
            QVERIFY(s.waitFor("favorites-sections", 15'000));
        }

        // A liked song's sheet: its singer row finds the singer by name and opens the page.
        QVERIFY(s.revealHubCard("favorites-song-kugou_songs-0"));
        for (int attempt = 0; attempt < 5 && !s.service->songSheet().open(); ++attempt)
            if (s.clickIn("favorites-song-kugou_songs-0", "favorites-song-more"))
                (void)QTest::qWaitFor([&] { return s.service->songSheet().open(); }, 2000);
        QVERIFY(s.waitFor("kugou-song-sheet-row-singer"));
        QVERIFY(s.pressAtRest("kugou-song-sheet-row-singer"));
        QVERIFY(s.landsOn(kugouSingerLanding("ts4")));
        QCOMPARE(s.platform.bodies("/search/singer").last().value("keyword").toString(), QStringLiteral("List Singer"));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The album's and the own playlist's rows: the one under the floating volume button keeps its
    // more icon clear of it, and a press on the icon opens the song's sheet, not a play.
    void songRowMoreClearsTheVolumeButton_data() { QmlScreenStage::addWindowSizes(); }
    void songRowMoreClearsTheVolumeButton() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        OpenersStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const struct {
            const char* route;
            QVariantMap properties;
            const char* page;
        } pages[] = {
            {"KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Kept Album"}}, "kugou-album-detail-page"},
            {"KugouPlaylistDetailPage", {{"playlistId", "p9"}, {"playlistExtraId", "e9"}, {"playlistTitle", "Night Drive"},
                                         {"source", "selfBuilt"}, {"songCount", 45}},
             "kugou-playlist-detail-page"},
        };
        for (const auto& p : pages) {
            QVERIFY(s.push(p.route, p.properties));
            QVERIFY(s.settledPage(p.page));
            QVERIFY(s.waitFor("kugou-collection-row-3", 15'000));
            const QRectF button = QuickItems::volumeButtonAtRest(s.window);
            QVERIFY(!button.isEmpty());
            QQuickItem* row = QuickItems::rowAcross(s.window, button, "kugou-collection-row-", 40);
            QVERIFY2(row, "no row lies under the volume button");
            QQuickItem* more = QuickItems::findVisible(row, "kugou-collection-row-more");
            QVERIFY(more);
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                         qPrintable(QuickItems::notClearOf(s.window, more, button)));
            QVERIFY(!s.shot(QStringLiteral("%1_lane_%2").arg(QString::fromLatin1(p.page), suffix)).isEmpty());
            const QString title = QuickItems::findVisible(row, "kugou-collection-row-title")->property("text").toString();
            const int plays = s.player.requests("/kugou/music/single").size();
            QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
            QTRY_VERIFY_WITH_TIMEOUT(s.service->songSheet().open(), 10'000);
            QCOMPARE(s.service->songSheet().title(), title);
            QCOMPARE(s.player.requests("/kugou/music/single").size(), plays);  // the press reached the icon, not the row
            s.service->songSheet().dismiss();
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-song-sheet"), 10'000);
            QVERIFY(s.leave("kugou-collection-back", p.page));
        }
    }
};

QTEST_MAIN(TestScreenKugouOpeners)
#include "tst_screen_kugou_openers.moc"
