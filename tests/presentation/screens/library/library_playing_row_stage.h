#pragma once
#include "connected_shell_stage.h"
#include "fake_album_library.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_genre_library.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_scan_music_list.h"
#include "fake_scan_sources.h"
#include "presentation/widgets/library/song_row_item.h"
#include "presentation/screens/library/library_page_services.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <memory>

// The library over the real root and a loopback player that reports through
// its now-playing route the track it plays, and serves its songs' covers.
struct PlayingRowStage : ConnectedShellStage {
    FakeMusicLibrary library{40};
    FakeAlbumLibrary albums{library};
    FakeGenreLibrary genres{library};
    FakeScanSources sources;
    FakeScanMusicList folderSongs;
    QStringList coversServed;  // the cover paths the player was asked for
    QJsonObject playing;  // the track the player reports; none while empty
    QVariantMap lastPlayed;  // the record of the row play() last named
    bool paused = false;  // the track is reported as paused
    int revision = 1;

    ~PlayingRowStage() { player.stop(); }
    bool start() {
        if (!serveHandshake("SN-P", R"({"httpNowPlayingV2":true})")) return false;
        FakeDeviceRoutes::installCommandRoute(player);
        library.install(player);
        albums.install(player);
        genres.install(player);
        sources.install(player);
        folderSongs.folders.insert("/mnt/usb/Music", {30, {}});
        folderSongs.install(player);
        player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
            coversServed << r.queryValue("path");
            return fakeCoverReply();
        });
        player.setRouteHandler("GET", "/music/now_playing/v2", [this](const RecordedRequest&) {
            QJsonObject snapshot{{"code", 1},
                                 {"serviceInstanceId", "svc"},
                                 {"snapshotRevision", revision},
                                 {"controlContextId", "ctx-1"},
                                 {"source", QJsonObject{{"packageName", "com.vessany.vsnplayer"}, {"kind", "local"}}},
                                 {"active", !playing.isEmpty()},
                                 {"playback", QJsonObject{{"isPlaying", !playing.isEmpty() && !paused},
                                                          {"positionMs", 1000},
                                                          {"durationMs", 200000}}}};
            if (!playing.isEmpty()) snapshot.insert("track", playing);
            return FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
        });
        // Pages slide in every step and the shell draws all the time; no check
        // looks at a single frame, so a slow display draws fewer of them.
        screen.setDisplayRate(20);
        return showAndConnect();
    }
    // The player reports the song of the row `name` as the one playing.
    void play(const QString& name) {
        const QVariantMap song = item(name)->property("music").toMap();
        lastPlayed = song;
        paused = false;
        playing = {{"title", song.value("title").toString()},
                   {"artist", song.value("artist").toString()},
                   {"songPath", song.value("path").toString()}};
        ++revision;
    }
    // The rows among `names` whose title is drawn in the accent.
    // The library's tab `tab` at `size` once `shown` is drawn; pressing it opens `page` when one is named.
    bool openList(QSize size, int tab, const QString& shown, const QString& page = {}) {
        const QString tabName = "music-library-tab-" + QString::number(tab);
        if (!resizeTo(size) || !waitFor("home_music_library_card", 15'000) ||
            !open("home_music_library_card", "music-management-page") || !waitFor(tabName) || !click(tabName) ||
            !waitFor(shown, 15'000))
            return false;
        return page.isEmpty() || open(shown, page);
    }
    // Back on Home as a new case finds it: what the last case opened closed
    // with its back buttons, no library song playing, and the songs read again with
    // covers tagged `tag`, so that the covers it draws are its own.
    bool reset(const QString& tag) {
        // The pages a case may leave open, the top one first, each with its back button.
        static const QList<std::pair<QString, QString>> pages{
            {"album-songs-page", "album-back"},       {"artist-detail-page", "artist-back"},
            {"genre-songs-page", "genre-back"},       {"folder-music-page", "folder-music-back"},
            {"music-management-page", "music-library-back"}};
        const auto above = [&] {
            QStringList shown;
            if (item("song-option-show_details")) shown << "song-option-show_details";
            for (const auto& [page, back] : pages)
                if (item(page)) shown << page;
            return shown.join(u' ');
        };
        if (item("song-option-show_details")) {
            if (!QuickItems::waitAtRest(window)) return false;
            QTest::keyClick(window, Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return !item("song-option-show_details"); }, 3000);
        }
        // The library's back leaves an open tab for its overview first, so
        // a page can take two presses.
        for (const auto& [page, back] : pages)
            for (int attempt = 0; attempt < 10 && item(page); ++attempt)
                if (readyForPress(back) && click(back)) (void)QTest::qWaitFor([&] { return !item(page); }, 500);
        // Home takes the next case's press once the last page has left.
        if (!above().isEmpty() || !waitFor("home_music_library_card") || !readyForPress("home_music_library_card")) {
            qWarning().noquote() << "[PlayingRowStage] not back on Home; open:" << above();
            return false;
        }
        // The app keeps showing the last track a player stopped on, so the
        // player moves on to one from outside the library instead, paused:
        // a playing track's bars would draw frames through the next case.
        if (!lastPlayed.isEmpty()) {
            playing = {{"title", "Not in the library"}, {"artist", "Elsewhere"}, {"songPath", "/mnt/other/elsewhere.flac"}};
            paused = true;
            ++revision;
            MusicProvider& music = screen.app().musicProvider();
            if (!QTest::qWaitFor([&] { return !music.isMusicPlaying(lastPlayed); }, 15'000)) {
                qWarning().noquote() << "[PlayingRowStage] still playing:" << lastPlayed.value("title").toString();
                return false;
            }
            lastPlayed.clear();
        }
        coversServed.clear();
        library.coverTag = tag;
        screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-P"), {});
        player.clearLog();
        return true;
    }
    QStringList marked(const QStringList& names) const {
        QStringList out;
        for (const QString& name : names)
            if (QQuickItem* row = item(name); row && row->property("accented").toBool()) out << name;
        return out;
    }
};

// One app for the English cases and one for the Arabic ones, in turn: a case
// that failed leaves its app for the next case to build again (cleanup()).
struct PlayingRowStages {
    std::unique_ptr<PlayingRowStage> stage;
    QString language;
    // The stage in `language` (English when empty) back on Home, its covers tagged `tag`.
    bool in(const QString& wanted, const QString& tag = {}) {
        if (stage && language != wanted) stage.reset();  // one app at a time
        if (stage) return stage->reset(tag);
        stage = std::make_unique<PlayingRowStage>();
        language = wanted;
        if (!wanted.isEmpty()) {
            stage->shellQml = QmlScreenStage::mirroringShellWindow(0);
            stage->screen.app().localeProvider().setLanguageTag(wanted);
        }
        stage->library.coverTag = tag;
        if (stage->start()) return true;
        qWarning().noquote() << "[PlayingRowStage] not started:" << stage->screen.errorString();
        return false;
    }
    void cleanup() {
        if (QTest::currentTestFailed()) stage.reset();
    }
};
