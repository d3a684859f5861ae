#pragma once
#include "data/services/session/device_session.h"
#include "connected_shell_stage.h"
#include "fake_device_routes.h"
#include "fake_genre_library.h"
#include "fake_library_song_routes.h"
#include "fake_music_library.h"
#include "fake_player.h"
#include "fake_player_storage.h"
#include "fake_scan_music_list.h"
#include "fake_scan_sources.h"
#include "platform/preferences_plugin.h"
#include "my_app.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The real root's tab shell over a loopback player that serves the library's
// genres, scan folders with their songs and the player's storage, and declares
// play next and removal: what the screen tests of the genre and scan-source
// tabs stand on, with the presses that open and leave the library's pages.
struct LibraryTabsStage : ConnectedShellStage {
    FakeMusicLibrary library{60};
    FakeGenreLibrary genres{library};
    FakeScanSources sources;
    FakePlayerStorage storage;
    FakeScanMusicList folderSongs;

    ~LibraryTabsStage() { player.stop(); }
    bool start() {
        // A player that declares play next and removal, so the song sheets offer them.
        if (!serveHandshake("SN-G", R"({"httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true})"))
            return false;
        FakeDeviceRoutes::installCommandRoute(player);
        FakeLibrarySongRoutes::install(player);  // the action routes; the library's own lists replace its songs
        library.sourceCount = int(sources.folders.size());  // the overview and the sources tab agree
        library.install(player);
        genres.install(player);
        sources.install(player);
        storage.addVolume({"emulated", "/storage/emulated/0", "", ""});
        storage.addVolume({"USB", "/mnt/usb", "", ""});
        storage.folder("/mnt/usb").folders = {"Music", "New Rips"};
        storage.folder("/mnt/usb").files = {"readme.txt"};
        storage.folder("/mnt/usb/New Rips").folders = {"Disc 1"};
        storage.install(player);
        folderSongs.folders.insert("/mnt/usb/Music", {450, {"Live", "Studio"}});
        folderSongs.folders.insert("/mnt/usb/Music/Live", {3, {}});
        folderSongs.install(player);
        screen.setDisplayRate(20);  // pages slide in every step; no check looks at a single frame
        return showAndConnect();
    }
    QString text(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // A tab beyond a narrow window's edge is brought in as the tab bar would scroll to it.
    bool openTab(int index, const QString& shown) {
        const QString name = "music-library-tab-" + QString::number(index);
        QQuickItem* tabButton = item(name);
        if (!tabButton) return false;
        if (tabButton->mapToScene(QPointF(tabButton->width(), 0)).x() > window->width())
            QMetaObject::invokeMethod(item("music-management-page")->property("pageState").value<QObject*>(), "selectTab",
                                      Q_ARG(int, index));
        else if (!QuickItems::pressWhereDrawn(window, name))
            return false;
        return waitFor(shown);
    }
    bool pressIn(const QString& parent, const QString& child) { return item(parent) && click(child, item(parent)); }
    // The shell shown again in `language` unless it already reads it.
    bool showIn(const QString& language) {
        if (language == screen.app().localeProvider().currentLanguageTag()) return true;
        useLanguage(language);
        return show();
    }
    // The options sheet of `row`, once the previous sheet and dialog closed.
    bool openOptions(const QString& row) {
        if (!QTest::qWaitFor([&] { return !item("song-option-show_details") && !item("appConfirmationConfirm"); }, 10'000))
            return false;
        return waitFor(row) && pressIn(row, "song-row-more") && waitFor("song-option-show_details");
    }
    // Presses `press` once its page stands still, until `page` shows: a press while
    // the navigator still moves a page in is refused, and a retry would wait for nothing.
    bool openSettled(const QString& press, const QString& page) {
        return QTest::qWaitFor([&] { return settled(press); }, 10'000) && open(press, page);
    }
    // Back on a tab shows the overview first; back there leaves the page.
    bool leaveLibrary() {
        for (int attempt = 0; attempt < 6 && item("music-management-page"); ++attempt) {
            const bool onOverview = item("library-overview-tab") != nullptr;
            if (!QTest::qWaitFor([&] { return settled("music-library-back"); }, 10'000) || !click("music-library-back"))
                return false;
            (void)QTest::qWaitFor([&] { return !item("music-management-page") || (!onOverview && item("library-overview-tab")); },
                            3000);
        }
        return item("music-management-page") == nullptr;
    }
    // The library page from Home at `size`, on tab `index` once `shown` is.
    bool openLibraryTab(QSize size, int index, const QString& shown) {
        return resizeTo(size) && waitFor("home_music_library_card") &&
               openSettled("home_music_library_card", "music-management-page") && openTab(index, shown);
    }
};

// A program's cases on one stage, built before the first case and again after
// a case that failed: a case finds the library closed, on Home.
class LibraryTabsCases : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<LibraryTabsStage> m_stage;

private slots:
    void init() {
        if (m_stage) return;
        m_stage = std::make_unique<LibraryTabsStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }
};
