#include "kugou_shell_stage.h"
#include "fake_cover_reply.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_singer_page_controller.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/widgets/device_cover_artwork_source.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace kugou_collections_screen {
// `count` songs of a list, ids and entries numbered from `first`.
QJsonArray kugouListSongs(const QString& prefix, int first, int count) {
    QJsonArray out;
    for (int i = first; i < first + count; ++i) {
        QJsonObject s = FakeKugouPlatform::songRecord(prefix + QString::number(i), QStringLiteral("Track %1").arg(i), "List Singer");
        s.insert("song_extra_id", QStringLiteral("x%1").arg(i));
        s.insert("album_id", "la1");
        if (i == 3)  // a song of two singers
            s.insert("singers", QJsonArray{QJsonObject{{"singer_id", "s-List Singer"}, {"singer_name", "List Singer"}},
                                           QJsonObject{{"singer_name", "Guest Singer"}}});
        out.append(s);
    }
    return out;
}
QJsonObject kugouPlayerBody(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
// A cover as the fake player serves it: the app asks its covers over TLS, the player answers plain HTTP.
QCoro::Task<std::optional<QByteArray>> kugouCoverFromPlayer(QNetworkAccessManager* network, QString url) {
    if (url.startsWith(u"https://")) url = u"http://"_qs + url.mid(8);
    QNetworkReply* reply = network->get(QNetworkRequest(QUrl(url)));
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    co_return reply->readAll();
}
}  // namespace kugou_collections_screen
using namespace kugou_collections_screen;

// The album and playlist pages over the real root, the fake player and the
// fake open platform: paging, the pinned bar, plays, the favourite, the own
// playlist's edits with their guard, and the rows that open the pages.
class TestScreenKugouCollections : public QObject {
    Q_OBJECT

    struct CollectionsStage : KugouShellStage {
        bool start() {
            if (!platform.start()) return false;
            // Album "a20": 20 songs, then 5; "a19": 19.
            platform.answerBy("/album/songs", [this](const QJsonObject& body) {
                const QString id = body.value("album_id").toString(body.value("albumId").toString());
                const int page = body.value("page").toInt();
                const int count = id == u"a19" ? (page == 1 ? 19 : 0) : page == 1 ? 20 : page == 2 ? 5 : 0;
                QJsonArray songs;
                for (int i = 1; i <= count; ++i)
                    songs.append(FakeKugouPlatform::songRecord(QStringLiteral("%1-%2-%3").arg(id).arg(page).arg(i),
                                                               QStringLiteral("Album Song %1").arg((page - 1) * 20 + i), "Album Singer"));
                return FakeKugouPlatform::success(QJsonObject{
                    {"album_name", "Loaded Album"}, {"album_img", id == u"ared" ? redCover : "http://img/{size}/" + id + ".jpg"},
                    {"singers", QJsonArray{QJsonObject{{"singer_id", "as1"}, {"singer_name", "Album Singer"}}}},
                    {"publish_time", "2023-05-01"}, {"quality_label", "TAPE_192KHZ"}, {"songs", songs}});
            });
            // The own playlist "p9" of 45 songs: 40, then 5; a removed song is gone from later pages.
            platform.answerBy("/favorite/song", [removed = removedExtras](const QJsonObject& body) {
                const int page = body.value("page").toInt();
                QJsonArray kept;
                for (const QJsonValue& song : kugouListSongs("p9s", 1, 45))
                    if (!removed->contains(song.toObject().value("song_extra_id").toString())) kept.append(song);
                QJsonArray songs;
                for (int i = (page - 1) * 40; page >= 1 && i < std::min<int>(kept.size(), page * 40); ++i) songs.append(kept.at(i));
                return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
            });
            platform.answerBy("/favorite/oper/song", [removed = removedExtras](const QJsonObject& body) {
                if (body.value("cmd").toInt() == 2) removed->append(body.value("song_extra_id").toString());
                return FakeKugouPlatform::success(QJsonObject{});
            });
            platform.answerData("/favorite/self/list",
                                ownPlaylists({QJsonObject{{"playlist_id", "p9"}, {"name", "Name"}, {"playlist_extra_id", "e9"},
                                              {"song_count", 45}}}));
            platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/favorite/album/list",
                                QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a19"}, {"album_name", "Kept Album"},
                                                                              {"singer_name", "Album Singer"}, {"song_count", 19}}}}});
            platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
            platform.answerData("/search/singer",
                                QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "g7"}, {"singer_name", "Guest Singer"}}}}});
            // Singer "s57": a profile of 57 songs, five hot songs with no total, three albums; its
            // full lists answer by page and order.
            platform.answerData("/singer/infos", QJsonObject{{"singer_infos", QJsonArray{QJsonObject{
                                                     {"singer_name", "Fifty Seven"}, {"intro", "A singer of the test."},
                                                     {"song_count", 57}}}}});
            platform.answerBy("/singer/songs", [](const QJsonObject& body) {
                const int page = body.value("page").toInt();
                const int size = body.value("size").toInt();
                const int sort = body.value("sort").toInt();
                QJsonArray songs;
                const int count = size == 6 ? 5 : page <= 2 ? 20 : 5;
                for (int i = 1; i <= count; ++i) {
                    QJsonObject song = FakeKugouPlatform::songRecord(QStringLiteral("ss%1-%2-%3").arg(sort).arg(page).arg(i),
                                                                     QStringLiteral("Singer Song %1").arg((page - 1) * 20 + i),
                                                                     "Fifty Seven");
                    song.insert("album_id", "sa1");
                    songs.append(song);
                }
                // Page 2 repeats page 1's first song.
                if (page == 2) songs.append(FakeKugouPlatform::songRecord(QStringLiteral("ss%1-1-1").arg(sort), "Again", "Fifty Seven"));
                return FakeKugouPlatform::success(QJsonObject{{"songs", songs}, {"total", size == 6 ? 0 : 45}});
            });
            platform.answerBy("/singer/albums", [](const QJsonObject& body) {
                const int size = body.value("size").toInt();
                QJsonArray albums;
                for (int i = 1; i <= (size == 12 ? 3 : 4); ++i)
                    albums.append(QJsonObject{{"album_id", QStringLiteral("sa%1").arg(i)},
                                              {"album_name", QStringLiteral("Singer Album %1").arg(i)},
                                              {"singer_name", "Fifty Seven"}, {"publish_time", "2021-03-04"}});
                return FakeKugouPlatform::success(QJsonObject{{"albums", albums}});
            });
            for (const char* path : {"/favorite/oper/album", "/favorite/oper/playlist", "/favorite/oper/singer", "/favorite/modify/list",
                                     "/favorite/delete/list"})
                platform.serve(QString::fromLatin1(path));
            return startKugou();
        }
        KugouCollectionPageController* controllerOf(const QString& page) const {
            QQuickItem* it = item(page);
            return it ? it->property("controller").value<KugouCollectionPageController*>() : nullptr;
        }
        // Scrolls the list to its end, as a user's fling leaves it.
        void scrollToEnd(const QString& name = QStringLiteral("kugou-collection-list")) {
            if (QQuickItem* list = item(name)) QMetaObject::invokeMethod(list, "positionViewAtEnd");
        }
        // The page's back: the pinned bar's while it shows, else the header's,
        // chosen again on each try once the bar's fade is over, since the list
        // may still be settling at its end when the first try is made.
        bool leaveCollection(const QString& page) {
            for (int attempt = 0; attempt < 3 && item(page); ++attempt) {
                QTest::qWaitFor([&] {
                    QQuickItem* bar = item("kugou-collection-pinned-bar");
                    return !bar || bar->opacity() == 0.0 || bar->opacity() == 1.0;
                }, 5000);
                QQuickItem* bar = item("kugou-collection-pinned-bar");
                const QString back = bar && bar->opacity() > 0 ? "kugou-collection-pinned-back" : "kugou-collection-back";
                if (!waitAtRest(back) || !click(back)) qWarning().noquote() << "[CollectionsStage] could not press" << back;
                QTest::qWaitFor([&] { return item(page) == nullptr; }, 5000);
            }
            return item(page) == nullptr;
        }
        bool sheetRowShown(const QString& key) {
            return waitFor("kugou-song-sheet-row-" + key) && waitAtRest("kugou-song-sheet-row-" + key);
        }
        // Presses the page's "more" until the sheet shows `key`.
        bool openMoreFor(const QString& key) {
            if (!QTest::qWaitFor([&] { return !service->songSheet().open() && !item("kugou-song-sheet"); }, 10'000)) return false;
            for (int attempt = 0; attempt < 5 && !service->songSheet().open(); ++attempt)
                if (waitAtRest("kugou-collection-more") && click("kugou-collection-more"))
                    QTest::qWaitFor([&] { return service->songSheet().open(); }, 2000);
            return sheetRowShown(key);
        }
        // The account's followed singers opened and left: the player's login taken over, as a user's visit does.
        bool signIn() {
            return push("KugouMineFavoriteSingersPage") && waitFor("kugou-mine-list-status", 20'000)
                   && leave("kugou-mine-back", "kugou-mine-favorite-singers-page");
        }
        // Album "ared"'s cover (set by its test), served red by the player.
        QString redCover;
        int playerPlays() const { return player.requests("/kugou/music/single").size(); }
        std::shared_ptr<QStringList> removedExtras = std::make_shared<QStringList>();
    };

private slots:
    // An album of 20 asks for page 2 and ends there; 19 asks no more. The
    // pinned bar follows the title; play-all sends the album as one resource,
    // a row plays its song in the album, the heart sends the favourite.
    void albumPagesAndPlays() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        // From the account's favourite albums: "a19", 19 songs, no second page, a favourite.
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouMineFavoriteAlbumsPage", {{"initialTotal", 1}}));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-album-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* short19 = s.controllerOf("kugou-album-detail-page");
        QVERIFY(short19);
        QCOMPARE(short19->property("collectionId").toString(), QStringLiteral("a19"));
        QTRY_COMPARE(short19->model()->rowCount(), 19);
        QTRY_VERIFY(!short19->model()->loading());
        const int before = s.platform.count("/album/songs");
        s.scrollToEnd();
        QVERIFY(!short19->model()->hasMore());
        QCOMPARE(s.platform.count("/album/songs"), before);
        QTRY_VERIFY_WITH_TIMEOUT(short19->favorite(), 10'000);
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-albums-page"));

        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", ""}}));
        QVERIFY(s.waitFor("kugou-album-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* album = s.controllerOf("kugou-album-detail-page");
        QVERIFY(album);
        QTRY_COMPARE(album->model()->rowCount(), 20);
        QCOMPARE(album->displayTitle(), QStringLiteral("Loaded Album"));
        QCOMPARE(album->shownQuality(), QStringLiteral("超母带"));
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        QVERIFY(!s.item("kugou-collection-pinned-bar"));  // hidden until the title reaches the top
        QVERIFY(!s.shot("kugou_album_detail_1180x820").isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return album->model()->rowCount() == 25; }()), 20'000);
        QTRY_VERIFY(!album->model()->loading());
        QVERIFY(!album->model()->hasMore());
        const QList<QJsonObject> asked = s.platform.bodies("/album/songs");
        QCOMPARE(asked.last().value("page").toInt(), 2);
        s.scrollToEnd();
        QCOMPARE(s.platform.bodies("/album/songs").size(), asked.size());
        QTRY_VERIFY(s.item("kugou-collection-pinned-bar") && s.item("kugou-collection-pinned-bar")->opacity() == 1.0);
        QVERIFY(s.waitAtRest("kugou-collection-pinned-title"));
        QVERIFY(!s.shot("kugou_album_detail_pinned_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-collection-pinned-title"));
        QVERIFY(!s.shot("kugou_album_detail_pinned_420x860").isEmpty());

        // A row: one song in the album's context; the player plays it and the row is marked.
        QVERIFY(s.click("kugou-collection-row-21"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().size(), 1);
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("a20-2-2"));
        QCOMPARE(played.value("card").toObject().value("extAlbumId").toString(), QStringLiteral("a20"));
        QCOMPARE(played.value("card").toObject().value("extSongId").toString(), QStringLiteral("a20-2-2"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("album"));
        QTRY_VERIFY_WITH_TIMEOUT(album->model()->rowAt(21).value("playing").toBool(), 20'000);

        // Play-all: the album as one resource.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            QQuickItem* list = s.item("kugou-collection-list");
            if (list) list->setProperty("contentY", list->property("originY"));
            return !s.item("kugou-collection-pinned-bar");
        }()), 10'000);
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_detail_420x860").isEmpty());
        QVERIFY(s.click("kugou-collection-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 2, 10'000);
        played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("resourceType").toString(), QStringLiteral("album"));
        QCOMPARE(played.value("currentIndex").toInt(), 0);

        // The heart: the platform's favourite request.
        const int favorites = s.platform.count("/favorite/oper/album");
        QVERIFY(s.click("kugou-collection-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/album") > favorites, 10'000);
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));

        QCOMPARE(s.platform.faults, QStringList());
    }

    // The album's header starts on the page's own colour and takes its top
    // colour from the cover once the player serves it.
    void theHeaderTakesTheCoversColours() {
        QStringList served;  // outlives the stage's player
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.redCover = s.screen.app().api().baseUrl() + QStringLiteral("/music/cover?path=%2Fkugou%2Fred.png");
        QVERIFY2(s.redCover.startsWith(u"http"), qPrintable(s.redCover));
        s.player.setRouteHandler("GET", "/music/cover", [&served](const RecordedRequest& r) {
            served << r.queryValue("path");
            return fakeCoverReply(QColor("#C8322D"));
        });
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "ared"}, {"albumTitle", "Red Album"}}));
        QVERIFY(s.waitFor("kugou-collection-header-background"));
        QNetworkAccessManager network;
        DeviceCoverArtworkSource artwork([&network](QString url) { return kugouCoverFromPlayer(&network, std::move(url)); },
                                         s.screen.app().coverPalette());
        s.controllerOf("kugou-album-detail-page")->setArtwork(&artwork);
        QQuickItem* header = s.item("kugou-collection-header-background");
        QTRY_VERIFY_WITH_TIMEOUT(header->property("paletteColors").toList().size() == 2, 20'000);
        const QColor top = header->property("resolvedTop").value<QColor>();
        QCOMPARE(top, header->property("paletteColors").toList().first().value<QColor>());
        QVERIFY2(top != header->property("topColor").value<QColor>(), qPrintable(top.name()));
        QVERIFY2(top.red() > top.green() && top.red() > top.blue(), qPrintable(top.name()));
        QVERIFY2(served.contains(u"/kugou/red.png"), qPrintable(served.join(u' ')));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_cover_colours_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_cover_colours_420x860").isEmpty());
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));
        QCOMPARE(s.platform.faults, QStringList());
    }

    // The own playlist opened from the account's playlists: 40 + 5 of 45;
    // the same name with spaces changes nothing; back while a rename runs
    // stays; a delete closes the page and hands "deleted" to the opener.
    void ownPlaylistEdits() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouMinePlaylistsPage", {{"selfTotal", 1}, {"favoriteTotal", 0}}));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-playlist-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* list = s.controllerOf("kugou-playlist-detail-page");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 40);
        QVERIFY(list->model()->hasMore());
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 45; }()), 20'000);
        QTRY_VERIFY(!list->model()->loading());
        QVERIFY(!list->model()->hasMore());
        const QList<QJsonObject> pages = s.platform.bodies("/favorite/song");
        QCOMPARE(pages.last().value("page").toInt(), 2);
        QCOMPARE(pages.last().value("type").toString(), QStringLiteral("self"));
        s.scrollToEnd();
        QCOMPARE(s.platform.count("/favorite/song"), pages.size());
        QVERIFY(!s.item("kugou-collection-favorite"));  // no favourite of one's own playlist

        // A row plays its song within the playlist.
        QVERIFY(s.waitAtRest("kugou-collection-row-44"));
        QVERIFY(s.click("kugou-collection-row-44"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        const QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("card").toObject().value("extPlaylistId").toString(), QStringLiteral("p9"));
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("p9s45"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-playing-cover") && s.item("kugou-collection-row-playing-cover")->isVisible(), 20'000);
        // Opened again while it plays: the playing song's row is marked as its page lands, the rows
        // before it are not (a page marks its own rows; the track has not changed meanwhile).
        QVERIFY(s.leaveCollection("kugou-playlist-detail-page"));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-playlist-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        list = s.controllerOf("kugou-playlist-detail-page");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 40);
        QVERIFY(!list->model()->rowAt(0).value("playing").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 45; }()), 20'000);
        QVERIFY(list->model()->rowAt(44).value("playing").toBool());
        QVERIFY(!list->model()->rowAt(43).value("playing").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-collection-row-playing-cover") && s.item("kugou-collection-row-playing-cover")->isVisible(), 20'000);
        QVERIFY(!s.shot("kugou_own_playlist_420x860").isEmpty());
        QQuickItem* rows = s.item("kugou-collection-list");
        rows->setProperty("contentY", rows->property("originY"));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_own_playlist_1180x820").isEmpty());

        // " Name ": unchanged, nothing sent.
        QSignalSpy keys(list, &KugouCollectionPageController::toastKey);
        QVERIFY(s.openMoreFor("rename"));
        QVERIFY(s.item("kugou-song-sheet-row-delete"));
        QVERIFY(!s.item("kugou-song-sheet-row-favorite"));
        QVERIFY(!s.shot("kugou_own_playlist_more_1180x820").isEmpty());
        QVERIFY(s.click("kugou-song-sheet-row-rename"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QCOMPARE(s.item("name-input-field")->property("text").toString(), QStringLiteral("Name"));
        s.item("name-input-field")->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", " Name "));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistNameUnchanged"));
        QCOMPARE(s.platform.count("/favorite/modify/list"), 0);

        // A rename held by the platform: back refuses to leave.
        s.platform.queue("/favorite/modify/list", FakeReply::hang());
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("name-input-field"), 10'000);
        QVERIFY(s.openMoreFor("rename"));
        QVERIFY(s.click("kugou-song-sheet-row-rename"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        s.item("name-input-field")->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", "Road Trip"));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
        QVERIFY(list->editing());
        QVERIFY(s.waitFor("kugou-playlist-editing"));
        QVERIFY(!s.shot("kugou_own_playlist_editing_1180x820").isEmpty());
        // The window's back key reaches the page as the stack hands it on (the layer covers the page's own buttons).
        QMetaObject::invokeMethod(s.item("kugou-playlist-detail-page"), "handleBack");
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistMutationInProgress"));
        QVERIFY(s.item("kugou-playlist-detail-page"));
        QCOMPARE(s.platform.bodies("/favorite/modify/list").last().value("name").toString(), QStringLiteral("Road Trip"));
        s.platform.tls.releaseHeld(FakeKugouPlatform::success(QJsonObject{}));
        QTRY_VERIFY_WITH_TIMEOUT(!list->editing(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouPlaylistRenameSuccess"));
        QTRY_COMPARE(s.item("kugou-collection-title")->property("text").toString(), QStringLiteral("Road Trip"));

        // A row's "remove": the platform drops the song by its link id; the row goes and the
        // list reloads without it, the next page still reaching the playlist's last song.
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        QVERIFY(s.clickIn("kugou-collection-row-0", "kugou-collection-row-more"));
        QVERIFY(s.sheetRowShown("remove"));
        QVERIFY(!s.shot("kugou_own_playlist_song_more_1180x820").isEmpty());
        QVERIFY(s.click("kugou-song-sheet-row-remove"));
        const int songPages = s.platform.count("/favorite/song");
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), 1, 10'000);
        const QJsonObject removal = s.platform.bodies("/favorite/oper/song").last();
        QCOMPARE(removal.value("cmd").toInt(), 2);
        QCOMPARE(removal.value("playlist_id").toString(), QStringLiteral("p9"));
        QCOMPARE(removal.value("song_id").toString(), QStringLiteral("p9s1"));
        QCOMPARE(removal.value("song_extra_id").toString(), QStringLiteral("x1"));
        QTRY_VERIFY_WITH_TIMEOUT(!keys.isEmpty(), 10'000);
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("kugouRemoveSongFromPlaylistSuccess"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/song") > songPages && !list->model()->loading(), 10'000);
        QCOMPARE(s.platform.bodies("/favorite/song").at(songPages).value("page").toInt(), 1);  // the list reloads
        QCOMPARE(list->model()->rowAt(0).value("id").toString(), QStringLiteral("p9s2"));
        QCOMPARE(list->model()->indexOfField(QStringLiteral("extraId"), QStringLiteral("x1")), -1);
        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return list->model()->rowCount() == 44; }()), 20'000);
        QTRY_VERIFY(!list->model()->loading());
        QCOMPARE(list->model()->rowAt(43).value("id").toString(), QStringLiteral("p9s45"));
        rows->setProperty("contentY", rows->property("originY"));

        // A song of two singers: the picker's second singer, found by its name, opens its page.
        QCOMPARE(list->model()->rowAt(1).value("id").toString(), QStringLiteral("p9s3"));
        // The removal's sheet gone first: a press while it still closes lands on its shade.
        QVERIFY(QTest::qWaitFor([&] { return !s.service->songSheet().open() && !s.item("kugou-song-sheet"); }, 10'000));
        QVERIFY(s.waitAtRest("kugou-collection-row-1"));
        QVERIFY(s.clickIn("kugou-collection-row-1", "kugou-collection-row-more"));
        QVERIFY(s.sheetRowShown("singer"));
        QVERIFY(s.click("kugou-song-sheet-row-singer"));
        QVERIFY(s.waitFor("kugou-singer-picker-row-1"));
        QVERIFY(s.waitAtRest("kugou-singer-picker-row-1"));
        QVERIFY(!s.shot("kugou_own_playlist_singer_picker_1180x820").isEmpty());
        QVERIFY(s.open("kugou-singer-picker-row-1", "kugou-singer-detail-page"));
        QCOMPARE(s.platform.bodies("/search/singer").last().value("keyword").toString(), QStringLiteral("Guest Singer"));
        auto* guest = s.item("kugou-singer-detail-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(guest);
        QCOMPARE(guest->property("singerId").toString(), QStringLiteral("g7"));
        QVERIFY(s.leave("kugou-singer-back", "kugou-singer-detail-page"));
        QVERIFY(s.waitFor("kugou-playlist-detail-page"));

        // Delete, confirmed: the page closes and its opener hears "deleted".
        QQuickItem* route = s.item("kugou-playlist-detail-page");
        while (route && route->property("isAppPageRoute").toBool() != true) route = route->parentItem();
        QVERIFY(route);
        QSignalSpy finished(route, SIGNAL(finished(QVariant)));
        const int ownLists = s.platform.count("/favorite/self/list");
        QVERIFY(s.openMoreFor("delete"));
        QVERIFY(s.click("kugou-song-sheet-row-delete"));
        QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
        QVERIFY(!s.shot("kugou_own_playlist_delete_1180x820").isEmpty());
        QVERIFY(s.click("kugou-playlist-delete-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/delete/list"), 1, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10'000);
        QCOMPARE(finished.first().first().toString(), QStringLiteral("deleted"));
        QCOMPARE(keys.takeFirst().first().toString(), QStringLiteral("deleteSuccess"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-playlist-detail-page"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/self/list") > ownLists, 10'000);  // the opener reloads
        QCOMPARE(s.platform.faults, QStringList());
    }
    // A singer of 57 songs whose songs answer no total shows "57首歌曲";
    // five hot songs stand in two columns; play-all, a hot song and the
    // follow reach the player and the platform; the full songs list pages
    // by the total and drops a repeat; "最新" reloads with its order; the
    // albums list opens an album.
    void singerPages() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.signIn());
        QVERIFY(s.push("KugouSingerDetailPage", {{"singerId", "s57"}, {"singerName", ""}, {"imageUrl", ""}}));
        QVERIFY(s.waitFor("kugou-singer-detail-page"));
        QVERIFY(s.waitFor("kugou-singer-hot-4", 20'000));
        auto* singer = s.item("kugou-singer-detail-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(singer);
        QTRY_COMPARE(singer->songTotalText(), QStringLiteral("57首歌曲"));
        QVERIFY(!s.item("kugou-singer-total")->property("text").toString().isEmpty());
        QCOMPARE(s.item("kugou-singer-name")->property("text").toString(), QStringLiteral("Fifty Seven"));
        QCOMPARE(s.item("kugou-singer-song-columns")->property("count").toInt(), 2);
        QVERIFY(s.waitAtRest("kugou-singer-album-2"));
        QVERIFY(!s.shot("kugou_singer_detail_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-singer-play-all"));
        QVERIFY(!s.shot("kugou_singer_detail_420x860").isEmpty());

        QVERIFY(s.click("kugou-singer-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("resourceType").toString(), QStringLiteral("singer"));
        QCOMPARE(played.value("card").toObject().value("extSingerId").toString(), QStringLiteral("s57"));
        QVERIFY(s.click("kugou-singer-hot-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 2, 10'000);
        played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("ss1-1-2"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("singer"));
        const int follows = s.platform.count("/favorite/oper/singer");
        QVERIFY(s.click("kugou-singer-follow"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/singer") > follows, 10'000);

        // The songs list: 20 + 20 (a repeat dropped) + 5 of 45, then no more.
        QVERIFY(s.open("kugou-singer-songs-header", "kugou-singer-songs-page"));
        QVERIFY(s.waitFor("kugou-singer-row-0", 20'000));
        auto* songs = s.item("kugou-singer-songs-page")->property("controller").value<KugouSingerPageController*>();
        QVERIFY(songs);
        QCOMPARE(songs->listTitle(), QStringLiteral("Fifty Seven的歌曲"));
        const auto toEnd = [&] { s.scrollToEnd("kugou-singer-list"); };
        QTRY_VERIFY_WITH_TIMEOUT(([&] { toEnd(); return songs->model()->rowCount() == 45; }()), 20'000);
        QTRY_VERIFY(!songs->model()->loading());
        QVERIFY(!songs->model()->hasMore());
        const int songPages = s.platform.count("/singer/songs");
        toEnd();
        QCOMPARE(s.platform.count("/singer/songs"), songPages);
        QVERIFY(!s.shot("kugou_singer_songs_420x860").isEmpty());
        // "最新": the list again from page one with its order.
        QVERIFY(s.click("kugou-singer-list-sort"));
        QVERIFY(s.waitAtRest("kugou-sort-option-1"));
        QVERIFY(!s.shot("kugou_sort_sheet_420x860").isEmpty());
        QVERIFY(s.click("kugou-sort-option-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.bodies("/singer/songs").last().value("sort").toInt() == 2, 10'000);
        QCOMPARE(s.platform.bodies("/singer/songs").last().value("page").toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(songs->model()->rowAt(0).value("id").toString(), QStringLiteral("ss2-1-1"), 10'000);
        QVERIFY(s.leave("kugou-singer-list-back", "kugou-singer-songs-page"));

        // The albums list: a row opens its album's page.
        QVERIFY(s.resizeTo({1180, 820}));
        s.item("kugou-singer-detail-scroll")->setProperty("contentY", 400);  // where a user's scroll leaves it
        QVERIFY(s.waitAtRest("kugou-singer-albums-header"));
        QVERIFY(!s.shot("kugou_singer_detail_albums_1180x820").isEmpty());
        QVERIFY(s.open("kugou-singer-albums-header", "kugou-singer-albums-page"));
        QVERIFY(s.waitFor("kugou-singer-row-3", 20'000));
        QVERIFY(s.waitAtRest("kugou-singer-row-3"));
        QVERIFY(!s.shot("kugou_singer_albums_1180x820").isEmpty());
        QVERIFY(s.open("kugou-singer-row-1", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.bodies("/album/songs").size() > 0, 10'000);
        QCOMPARE(s.platform.bodies("/album/songs").last().value("album_id").toString(), QStringLiteral("sa2"));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouCollections)
#include "tst_screen_kugou_collections.moc"
