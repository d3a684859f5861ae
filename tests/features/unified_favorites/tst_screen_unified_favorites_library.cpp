#include "unified_favorites_stage.h"
#include "list_place.h"
#include "features/unified_favorites/presentation/unified_favorites_controller.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include "providers/locale_provider.h"
#include <QScopeGuard>
#include <functional>

// My Favorites from Home's shortcut, over the real root and a loopback fake
// player in Hong Kong: the library's sections, their covers, a new playlist, a
// failed section and a song's actions, every press looked for in the player's log.
using QuickItems::findVisible;
using namespace unified_favorites_test;

class TestScreenUnifiedFavoritesLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<Stage> m_stage;
    // The player refuses an artist's favourite songs.
    bool m_refuseArtistFavorites = false;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        // The player lists Apple Music as installed; of its recent plays one is NetEase's, one Apple Music's.
        m_stage->installedApps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        m_stage->recentSources = {{}, {}, u"netease"_qs, {}, u"apple_music"_qs, {}};
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->connectPlayer());
        QVERIFY(m_stage->useZone("", "Asia/Hong_Kong"));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The library: playlists with New Playlist, songs in pages of three,
    // albums; no empty artists. Every press is in the player's log.
    void librarySections_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("wide") << QSize(1440, 900) << "1440x900";
    }
    void librarySections() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-card-local_albums-3"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        // The artists' section stands while its list loads; an empty list takes it away.
        QTRY_VERIFY(!s.item("favorites-section-local_artists"));
        QCOMPARE(s.player.requests("/music/collect_list").first().queryValue("pageSize"), QString("100"));
        QCOMPARE(s.player.requests("/music/collect_lbums").first().queryValue("type"), QString("1"));
        QQuickItem* pages = s.item("favorites-song-pages-local_songs");
        QCOMPARE(pages->property("count").toInt(), 3);
        // The pages fill the lane.
        const qreal lane = pages->width();
        QCOMPARE(s.item("favorites-song-page-0")->width(),
                 UnifiedFavoritesController::songPageWidthIn(lane, UnifiedFavoritesController::songPageWidth(size.width())));
        QVERIFY(!s.shot("favorites_local_" + suffix).isEmpty());

        // An empty playlist says so; another opens its songs.
        QVERIFY(s.press("favorites-card-local_playlists-1"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains("Playlist has no songs"));
        QVERIFY(!s.item("playlist-songs-screen"));
        QVERIFY(s.press("favorites-card-local_playlists-0"));
        QVERIFY(s.waitFor("playlist-songs-screen"));
        QTRY_COMPARE(s.player.requests("/music/all/playlists/details").value(0).queryValue("playListId"), QString("21"));
        // The playlist's page hides the tab bar as its songs scroll, and has its default cover.
        QObject* playlist = routeShowing(s.window, "PlaylistSongsScreen", "playlistId");
        QVERIFY(playlist);
        QCOMPARE(playlist->property("bottomBarBehavior").toInt(), int(BottomBarBehavior::HideOnScroll));
        QVERIFY(playlist->property("pageProperties").toMap().value("cover").toString().startsWith("assets/images/svg/local_playlist_"));
        QVERIFY(s.waitAndPress("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen"));

        // A song plays the library's favourite songs from it and shows as playing.
        s.player.clearLog();
        QVERIFY(s.waitAndPress("favorites-song-local_songs-1"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.commands("play_music_all").isEmpty(), 10'000);
        const RecordedRequest play = s.commands("play_music_all").first();
        QCOMPARE(play.queryValue("music_all_type"), QString("FavoriteSongs"));
        QCOMPARE(play.queryValue("music_path"), QString("/music/fav/1.flac"));
        QTRY_COMPARE(s.item("favorites-song-local_songs-1")->property("playbackState").toString(), QString("selected"));
        QCOMPARE(s.commands("play_music_all").size(), 1);
    }

    // Favourite songs in more pages than the window holds: every column drawn stands whole in the
    // window, none cut by its edge (the next page lies wholly beyond it).
    void songPagesEndWholeAtTheEdge_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void songPagesEndWholeAtTheEdge() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            QVERIFY(s.home(size));
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
        s.favorites.songs = 18;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        // The section may be drawn again as its songs arrive: each read looks the strip up anew.
        QTRY_COMPARE(s.item("favorites-song-pages-local_songs")->property("count").toInt(), 6);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* pages = s.item("favorites-song-pages-local_songs");
        QVERIFY(pages);
        const QRectF shown = pages->mapRectToScene(pages->boundingRect()).intersected(QRectF(QPointF(0, 0), QSizeF(size)));
        int whole = 0;
        QList<QQuickItem*> tiles;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* from) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName().startsWith("favorites-song-local_songs-")) tiles << child;
                else collect(child);
            }
        };
        collect(pages);
        for (QQuickItem* tile : std::as_const(tiles)) {
            const QRectF box = tile->mapRectToScene(tile->boundingRect());
            if (!box.intersects(shown)) continue;
            if (shown.contains(box)) {
                // Its title just past its cover (44 wide, 12 before the texts), from the leading edge.
                const QRectF title = QuickItems::drawnTextBox(QuickItems::findVisible(tile, "favorites-song-title"));
                const double gap = language == u"ar" ? box.right() - title.right() : title.left() - box.left();
                QVERIFY2(gap <= 44 + 12 + 1, qPrintable(tile->objectName() + ": " + QString::number(gap)));
                ++whole;
                continue;
            }
            QFAIL(qPrintable(tile->objectName() + " stands cut by the window's edge"));
        }
        QVERIFY(whole >= 6);
        // New Playlist after the last playlist: 12 from it on the reading side, its label whole.
        QQuickItem* last = s.item("favorites-card-local_playlists-2");
        QQuickItem* create = s.item("favorites-new-playlist");
        QVERIFY(last && create);
        const QRectF lastBox = last->mapRectToScene(last->boundingRect());
        const QRectF createBox = create->mapRectToScene(create->boundingRect());
        const qreal gap = language == u"ar" ? lastBox.left() - createBox.right() : createBox.left() - lastBox.right();
        QVERIFY2(qAbs(gap - 12) < 1, qPrintable(QString::number(gap)));
        QVERIFY(!s.item("favorites-new-playlist-label")->property("truncated").toBool());
        QVERIFY(!s.shot("favorites_local_many_songs_" + suffix).isEmpty());
        s.favorites.songs = 7;
        if (language != u"en") {
            QVERIFY(s.home(size));
            s.useLanguage("en");
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
    }

    // Fewer favourite songs than a page holds: the strip is as tall as its rows, and the next
    // section starts right under the last song (no empty rows of a three-song page).
    void songSectionHeightFollowsItsRows_data() {
        QTest::addColumn<int>("songs");
        QTest::newRow("one song") << 1;
        QTest::newRow("two songs") << 2;
        QTest::newRow("a full page") << 3;
    }
    void songSectionHeightFollowsItsRows() {
        QFETCH(int, songs);
        Stage& s = *m_stage;
        s.favorites.songs = songs;
        QVERIFY(s.home(QSize(1440, 900)));
        QVERIFY(s.openHub());
        const QString last = QStringLiteral("favorites-song-local_songs-%1").arg(songs - 1);
        QVERIFY(s.waitFor(last));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* pages = s.item("favorites-song-pages-local_songs");
        QVERIFY(pages);
        // 54 a row, 6 between rows.
        QCOMPARE(pages->height(), songs * 54.0 + (songs - 1) * 6.0);
        QQuickItem* tile = s.item(last);
        const qreal tileBottom = tile->mapToScene(QPointF(0, tile->height())).y();
        QCOMPARE(pages->mapToScene(QPointF(0, pages->height())).y(), tileBottom);
        QVERIFY(!s.shot(QStringLiteral("favorites_local_%1_songs_1440x900").arg(songs)).isEmpty());
        s.favorites.songs = 7;
    }

    // The album cards and song tiles show their record's cover from the player;
    // the song that plays is marked over its cover.
    void tilesShowTheirCovers_data() { QmlScreenStage::addWindowSizes(); }
    void tilesShowTheirCovers() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-card-local_albums-0"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        const auto drawn = [&](const QString& tile) {
            QQuickItem* picture = findVisible(s.item(tile), "shared-music-cover-image");
            return picture && picture->property("status").toInt() == 1 &&  // Image.Ready
                   picture->property("source").toString().contains("music%2Fcover");
        };
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/music/fav/album0.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/music/fav/cover0.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_albums-0"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-song-local_songs-0"), 10'000);
        // A playlist's songs' covers: one, or the first of its grid.
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/c/5.jpg") && s.coversServed.contains("/c/1.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_playlists-2"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_playlists-0"), 10'000);

        QVERIFY(s.waitAndPress("favorites-song-local_songs-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("favorites-song-local_songs-1")->property("playbackState").toString(),
                                  QString("selected"), 10'000);
        QVERIFY(findVisible(s.item("favorites-song-local_songs-1"), "favorites-song-preparing"));
        QVERIFY(!s.shot("favorites_covers_playing_" + suffix).isEmpty());
    }

    // New Playlist asks a name and sends it.
    void newPlaylist() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-new-playlist"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = s.item("name-input-field")) != nullptr);
        field->setProperty("text", " Road Trip ");
        QVERIFY(s.press("name-input-confirm"));
        QTRY_VERIFY(!s.player.requests("/music/command").isEmpty());
        const RecordedRequest add = s.player.requests("/music/command").last();
        QCOMPARE(add.queryValue("action"), QString("playlist_update"));
        QCOMPARE(add.queryValue("playlist_operate"), QString("add"));
        QCOMPARE(add.queryValue("playlist_name"), QString("Road Trip"));
        QTRY_VERIFY(s.waitFor("favorites-card-local_playlists-3"));
    }

    // A section that fails shows its retry box; the others load; the box retries.
    void failedSection() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(1180, 820)));
        s.favorites.refuseAlbums = true;
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-section-failure-local_albums"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        QVERIFY(!s.shot("favorites_failed_section_1180x820").isEmpty());
        s.favorites.refuseAlbums = false;
        const int asked = s.player.requestCount("/music/collect_lbums");
        QVERIFY(s.press("favorites-section-failure-local_albums"));
        QTRY_COMPARE(s.player.requestCount("/music/collect_lbums"), asked + 1);
        QVERIFY(s.waitFor("favorites-card-local_albums-0"));
    }

    // A song's more button: a favourite offers Unfavorite, a recent play Remove where the
    // player drops records by id; each choice reaches the player.
    void songActions() {
        Stage& s = *m_stage;
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-local"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        QVERIFY(s.clickIn("favorites-song-local_songs-0", "favorites-song-more"));
        QVERIFY(s.waitFor("song-option-toggle_favorite"));
        QVERIFY(!s.item("song-option-remove_recent"));
        QCOMPARE(s.item("song-option-toggle_favorite")->property("text").toString(), QString("Unfavorite"));
        QVERIFY(!s.shot("favorites_song_actions").isEmpty());
        QVERIFY(s.waitAndClick("song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("0"));
        // The player took it: the section is read again and the song has left it.
        const auto firstTitle = [&] {
            QQuickItem* title = findVisible(s.item("favorites-song-local_songs-0"), "favorites-song-title");
            return title ? title->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(firstTitle(), FakeFavoritesRoutes::songName(1), 10'000);
        QCOMPARE(s.favorites.unliked, QList<int>{0});
        const auto localSongs = [&] {
            for (const QVariant& section : s.hub()->property("sections").toList())
                if (section.toMap().value("id").toString() == u"local_songs") return section.toMap().value("items").toList().size();
            return qsizetype(-1);
        };
        QCOMPARE(localSongs(), qsizetype(6));
        s.favorites.unliked.clear();

        QVERIFY(s.waitAndPress("favorites-tab-recent"));
        QVERIFY(s.waitFor("favorites-recent-row-0"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("song-option-toggle_favorite"), 10'000);
        const int before = s.mutations.size();
        QVERIFY(s.clickIn("favorites-recent-row-0", "favorites-song-more"));
        QVERIFY(s.waitAndClick("song-option-remove_recent"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.item("favorites-recent-row-0"), "favorites-song-title")
                                     && findVisible(s.item("favorites-recent-row-0"), "favorites-song-title")->property("text") == u"Played 1"_qs,
                                 10'000);
        int deletes = 0;
        for (int i = before; i < s.mutations.size(); ++i) deletes += s.mutations.at(i).value("operation").toString() == u"DELETE" ? 1 : 0;
        QCOMPARE(deletes, 1);
    }

    // A favourite artist opens over its favourite songs and starts followed, though none of its
    // songs says so; a refused first page names the favourites. A favourite album reads the
    // favourites by its name. Both keep the bar under them.
    void favouriteArtistAndAlbumReadTheFavourites() {
        Stage& s = *m_stage;
        s.player.setRouteHandler("GET", "/music/recently_collected", [this](const RecordedRequest& r) {
            if (m_refuseArtistFavorites)
                return FakeReply::json(R"({"code":-1,"message":"busy","data":[]})");
            QJsonArray data;
            for (int i = 0; i < 3; ++i)
                data.append(QJsonObject{{"name", QStringLiteral("Liked %1.flac").arg(i)},
                                        {"title", QStringLiteral("Liked %1").arg(i)},
                                        {"artist", r.queryValue("artist")},
                                        {"album", "Liked Album"},
                                        {"path", QStringLiteral("/music/liked/%1.flac").arg(i)},
                                        {"is_artist_followed", 0}});
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"message", "success"}, {"data", data}, {"total", 3}})
                                       .toJson(QJsonDocument::Compact));
        });
        s.favorites.artists = 2;
        const auto restore = qScopeGuard([&] {
            s.favorites.artists = 0;
            m_refuseArtistFavorites = false;
        });
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-local"));
        // The artists stand last, below the window's end.
        QVERIFY(s.waitFor("favorites-card-local_albums-0"));
        const auto scrollToArtists = [&] {
            QQuickItem* sections = s.item("favorites-sections");
            if (sections) QMetaObject::invokeMethod(sections, "positionViewAtEnd");
            return s.waitFor("favorites-card-local_artists-1");
        };
        QVERIFY(scrollToArtists());
        QVERIFY(s.readyForPress("favorites-card-local_artists-1"));
        QVERIFY(s.openAtRest("favorites-card-local_artists-1", "artist-detail-page"));
        QVERIFY(s.waitFor("artist-song-2"));
        const QList<RecordedRequest> asked = s.player.requests("/music/recently_collected");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue("artist"), FakeFavoritesRoutes::artistName(1));
        QCOMPARE(asked.first().queryValue("page"), QString("0"));
        QCOMPARE(asked.first().queryValue("pageSize"), QString("200"));
        QVERIFY(s.player.requests("/music/artistsagg/artist").isEmpty());
        QObject* route = routeShowing(s.window, "ArtistDetailScreen", "artistName");
        QVERIFY(route);
        QCOMPARE(route->property("bottomBarBehavior").toInt(), int(BottomBarBehavior::Fixed));
        // Followed: the menu offers to unfollow.
        QVERIFY(s.waitAndClick("artist-menu"));
        QVERIFY(s.waitAtRest("artist-menu-favorite"));
        QCOMPARE(s.item("artist-menu-favorite")->property("text").toString(), QString("Unfavorite"));
        QVERIFY(!s.shot("favorites_artist_followed").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("artist-menu-favorite"));
        QVERIFY(s.leaveAtRest("artist-back", "artist-detail-page"));

        m_refuseArtistFavorites = true;
        QVERIFY(scrollToArtists());
        QVERIFY(s.openAtRest("favorites-card-local_artists-0", "artist-detail-page"));
        QVERIFY(s.waitFor("artist-error"));
        QTRY_COMPARE(s.item("artist-error")->property("message").toString(),
                     QStringLiteral("加载艺人信息失败: 获取收藏单曲失败"));
        QVERIFY(!s.shot("favorites_artist_failed").isEmpty());
        QVERIFY(s.leaveAtRest("artist-back", "artist-detail-page"));

        s.player.clearLog();
        QMetaObject::invokeMethod(s.item("favorites-sections"), "positionViewAtBeginning");
        QVERIFY(s.waitFor("favorites-card-local_albums-1"));
        QVERIFY(s.openAtRest("favorites-card-local_albums-1", "album-songs-page"));
        const auto albumAsked = [&] {
            for (const RecordedRequest& r : s.player.requests("/music/collect_list"))
                if (r.queryValue("detailInfo") == FakeFavoritesRoutes::albumName(1)) return r.queryValue("type");
            return QString();
        };
        QTRY_COMPARE(albumAsked(), QString("1"));
        route = routeShowing(s.window, "AlbumSongsScreen", "albumName");
        QVERIFY(route);
        QCOMPARE(route->property("bottomBarBehavior").toInt(), int(BottomBarBehavior::Fixed));
        QVERIFY(s.leaveAtRest("album-back", "album-songs-page"));
    }

    // Scrolled down to the albums and artists, a page the hub opens and the back from it: the hub
    // stands where the user left it, the same section first in sight at the same height.
    void backFromAPageTheHubStandsWhereItWas_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("back");
        QTest::newRow("album") << QSize(1180, 820) << "favorites-card-local_albums-0" << "album-songs-page" << "album-back";
        QTest::newRow("artist") << QSize(1180, 820) << "favorites-card-local_artists-1" << "artist-detail-page"
                                << "artist-back";
        QTest::newRow("artist narrow") << QSize(420, 860) << "favorites-card-local_artists-0" << "artist-detail-page"
                                       << "artist-back";
    }
    void backFromAPageTheHubStandsWhereItWas() {
        QFETCH(QSize, size);
        QFETCH(QString, card);
        QFETCH(QString, page);
        QFETCH(QString, back);
        Stage& s = *m_stage;
        s.favorites.artists = 3;
        const auto restore = qScopeGuard([&] { s.favorites.artists = 0; });
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-local"));
        QTRY_VERIFY_WITH_TIMEOUT(s.hub() && s.hub()->property("sections").toList().size() == 4 && [&] {
            for (const QVariant& section : s.hub()->property("sections").toList())
                if (section.toMap().value("body").toString() != u"items") return false;
            return true;
        }(), 10'000);
        // Down to the albums: the sections above them out of sight.
        QMetaObject::invokeMethod(s.item("favorites-sections"), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 0));
        QVERIFY(s.waitFor(card));
        QVERIFY(s.readyForPress(card));
        const ListPlace::Place before = ListPlace::of(s.item("favorites-sections"), "favorites-section-");
        QVERIFY2(before.first != u"favorites-section-local_playlists" && !before.first.isEmpty(), qPrintable(before.first));

        QVERIFY(s.openAtRest(card, page));
        QVERIFY(s.leaveAtRest(back, page));
        QVERIFY(s.readyForPress(card));
        QTRY_COMPARE(ListPlace::of(s.item("favorites-sections"), "favorites-section-").text(), before.text());
    }

    // A refused first page of a favourite artist says why in the window's language, the
    // page's words and the favourites' alike (last: it leaves the window in its language).
    void aRefusedFavouriteArtistSaysWhyInTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en") << "en" << "Failed to load artist info: Failed to load favorite songs";
        QTest::newRow("ar") << "ar" << u"تعذّر تحميل معلومات الفنان: تعذّر تحميل الأغاني المفضلة"_qs;
    }
    void aRefusedFavouriteArtistSaysWhyInTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        Stage& s = *m_stage;
        s.player.setRouteHandler("GET", "/music/recently_collected", [](const RecordedRequest&) {
            return FakeReply::json(R"({"code":-1,"message":"busy","data":[]})");
        });
        s.favorites.artists = 1;
        const auto restore = qScopeGuard([&] { s.favorites.artists = 0; });
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            QVERIFY(s.home(QSize(1180, 820)));
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
        }
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-local"));
        QVERIFY(QTest::qWaitFor([&] {
            if (QQuickItem* sections = s.item("favorites-sections")) QMetaObject::invokeMethod(sections, "positionViewAtEnd");
            return s.item("favorites-card-local_artists-0") != nullptr;
        }, 15'000));
        QVERIFY(s.openAtRest("favorites-card-local_artists-0", "artist-detail-page"));
        QVERIFY(s.waitFor("artist-error"));
        const auto message = [&] {
            QQuickItem* label = findVisible(s.item("artist-error"), u"errorStateMessage"_qs);
            return label ? label->property("text").toString() : QString();
        };
        QTRY_COMPARE(message(), shown);
        QVERIFY(!s.shot("favorites_artist_failed_" + language).isEmpty());
        QVERIFY(s.leaveAtRest("artist-back", "artist-detail-page"));
    }
};

QTEST_MAIN(TestScreenUnifiedFavoritesLibrary)
#include "tst_screen_unified_favorites_library.moc"
