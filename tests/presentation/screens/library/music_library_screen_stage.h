#pragma once
#include "connected_shell_stage.h"
#include "data/repositories/music_repository.h"
#include "fake_cover_reply.h"
#include "fake_device_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "my_app.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QTest>
#include <memory>

// The music library page over the real root, connected to a loopback player
// serving a generated library. One root and window serve a whole program: a
// root torn down while the poll still reads the player would be a test of
// teardown, not of this page.
struct MusicLibraryScreenStage : ConnectedShellStage {
    std::unique_ptr<FakeMusicLibrary> library = std::make_unique<FakeMusicLibrary>(500);
    // Overview requests answered 500 before the library is served.
    int failOverviews = 0;
    QStringList coversServed;

    ~MusicLibraryScreenStage() { player.stop(); }
    bool start() {
        if (!serveHandshake("SN-L", R"({"httpMusicCategoryPagingV1":true})")) return false;
        FakeDeviceRoutes::installCommandRoute(player);
        useLibrary(500);
        screen.setDisplayRate(30);  // pages slide in every step; no check looks at a single frame
        return showAndConnect();
    }
    void useLibrary(int songs) {
        library = std::make_unique<FakeMusicLibrary>(songs);
        failOverviews = 0;
        library->install(player);
        // Another library behind the app's back: a new revision, as a finished scan announces.
        screen.app().musicRepository().libraryChanged();
        // Kept over the whole run: a cover fetched once is served from the app's cache after.
        player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
            coversServed << r.queryValue("path");
            return fakeCoverReply();
        });
        player.setRouteHandler("GET", "/music/library_overview", [this](const RecordedRequest& r) {
            if (failOverviews > 0 && failOverviews--) return FakeReply::withStatus(500, "{}");
            return FakeReply::json(library->overviewReply(qMax(1, r.queryValue("limit").toInt())));
        });
    }
    // Home again, at `size`, with `songs` in the library.
    bool reset(QSize size, int songs) {
        // Each press waits for what it does (a sub-list closes, a tab gives way to the
        // overview, the page leaves): a second press during a slide lands on whatever
        // lies under the pointer by then.
        for (int i = 0; i < 4 && item("music-management-page"); ++i) {
            const bool sub = item("recently-added-back") != nullptr;
            const bool onOverview = !sub && item("library-overview-tab") != nullptr;
            if (!click(sub ? "recently-added-back" : "music-library-back")) return false;
            const bool done = QTest::qWaitFor(
                [&] {
                    if (!item("music-management-page")) return true;
                    if (sub) return !item("recently-added-back");
                    return !onOverview && item("library-overview-tab") != nullptr;
                },
                15'000);
            if (!done) return false;
        }
        if (item("music-management-page")) return false;
        useLibrary(songs);
        player.clearLog();
        return resizeTo(size);
    }
    QString title() const { return item("music-library-title")->property("text").toString(); }
    QString stat(const QString& name) const {
        return QuickItems::findVisible(item("library-stat-" + name), "statValue")->property("text").toString();
    }
    QObject* overview() const {
        return item("library-overview-tab")->property("overview").value<QObject*>();
    }
    // The window in `language` (shown again when it changes) at `size`, over `songs` songs, on Home.
    bool resetIn(const QString& language, QSize size, int songs) {
        if (language != screen.app().localeProvider().currentLanguageTag()) {
            if (!reset(size, songs)) return false;
            useLanguage(language);
            if (!show()) {
                qWarning().noquote() << screen.errorString();
                return false;
            }
        }
        return reset(size, songs);
    }
    bool openFromHome(const QString& entry) {
        if (!waitFor(entry, 15'000)) return false;
        // A press while Home still settles can be lost on a loaded machine: press again.
        return QTest::qWaitFor([&] {
            if (!item("music-management-page")) click(entry);
            return waitFor("music-management-page", 3000);
        }, 20'000);
    }
    // The page from Home, its overview read, then tab `tab` titled `title`, with a clear log.
    // The songs tab over 20,000 songs at 1440×900, its first page of 200 in and the window at rest:
    // the list, or null.
    QQuickItem* openLongSongs() {
        if (!reset(QSize(1440, 900), 20'000) || !openTab(1, "songs", "20000", "Songs(20000)")) return nullptr;
        QQuickItem* list = nullptr;
        if (!QTest::qWaitFor([&] { return (list = item("songs-list")) && list->property("count").toInt() == 200; }, 10'000))
            return nullptr;
        return QuickItems::waitAtRest(window) ? list : nullptr;
    }
    bool openTab(int tab, const QString& stat, const QString& count, const QString& title) {
        if (!openFromHome("home_music_library_card")) return false;
        if (!QTest::qWaitFor([&] { return this->stat(stat) == count; }, 10'000)) return false;
        player.clearLog();
        return click("music-library-tab-" + QString::number(tab)) &&
               QTest::qWaitFor([&] { return this->title() == title; }, 5000);
    }
};
