#include "data/services/session/device_session.h"
#include "shown_text.h"
#include "dialog_keys.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "connected_shell_stage.h"
#include "drawn_pixels.h"
#include "fake_cover_reply.h"
#include "fake_player.h"
#include "fake_playlist_routes.h"
#include "my_app.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The player's playlists and a playlist's songs, from Home, over the real
// root and a loopback fake player: every press is looked for in its log.
using QuickItems::findVisible;

namespace {
const QColor kCoverBlue("#2E86C1");
}  // namespace

class TestScreenDevicePlaylists : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakePlaylistRoutes routes;

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-P")) return false;
            routes.install(player);
            return showAndConnect();
        }
        void usePlaylists() {
            routes.refuseUpdates = false;
            routes.holdPlays = false;
            routes.refusedIds = {44};
            routes.emptyIds = {23};
            routes.playlists = {
                {21, "Late Night", 120, {"/c/1.jpg", "/c/2.jpg", "/c/3.jpg", "/c/4.jpg", "/c/5.jpg", "/c/6.jpg"}},
                {22, "Mix", 12, {"/c/7.jpg"}},
                {23, "Mix", 3, {"/c/8.jpg", "/c/9.jpg", "/c/10.jpg"}},
                {24, "Unsorted", 0, {}},
                {44, "Archive", 5, {}},
            };
        }
        // Home at `size`, with a clear log.
        bool reset(QSize size) {
            for (const QString page : {"playlist-songs", "my-playlist"}) {
                if (!item(page + "-screen")) continue;
                // A page on its way out (its playlist just deleted) leaves by itself.
                QuickItems::waitAtRest(window);
                // It may also have gone by itself while its back button was awaited.
                if (item(page + "-screen") && !click(page + "-back") && item(page + "-screen")) return false;
                if (!QTest::qWaitFor([&] { return !item(page + "-screen"); }, 5000)) return false;
            }
            usePlaylists();
            player.clearLog();
            return resizeTo(size);
        }
        bool openPlaylists() {
            return waitAndClick("home-feature-playlist") && QTest::qWaitFor([&] {
                       QQuickItem* page = item("my-playlist-screen");
                       // Pressed only once the page has slid into place.
                       return page && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5 && item("my-playlist-row-4");
                   }, 10'000);
        }
        QStringList rowNames() const {
            QStringList out;
            for (int i = 0; QQuickItem* row = item("my-playlist-row-" + QString::number(i)); ++i)
                out << findVisible(row, "my-playlist-row-name")->property("text").toString();
            return out;
        }
        bool typeName(const QString& text) {
            QQuickItem* field = nullptr;
            if (!QTest::qWaitFor([&] { return (field = item("name-input-field")) != nullptr; }, 5000)) return false;
            field->setProperty("text", text);
            return click("name-input-confirm");
        }
        // Playlist `row`'s songs, in place (a press lost while the list settles is pressed again).
        bool openSongs(int row, const QString& shown = "playlist-song-row-0") {
            return QTest::qWaitFor([&] {
                if (item("playlist-songs-screen")) return true;
                click("my-playlist-row-" + QString::number(row));
                return QTest::qWaitFor([&] { return item("playlist-songs-screen") != nullptr; }, 2000);
            }, 10'000) && QTest::qWaitFor([&] {
                QQuickItem* page = item("playlist-songs-screen");
                return page && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5 && item(shown);
            }, 10'000);
        }
        // The options sheet of row `row`, once the dialogs before it have closed.
        bool openOptions(int row, const QString& option) {
            if (!QTest::qWaitFor([&] { return !item("name-input-field") && !item("appConfirmationConfirm"); }, 5000))
                return false;
            return QTest::qWaitFor([&] {
                if (item(option)) return true;
                click("my-playlist-row-more", item("my-playlist-row-" + QString::number(row)));
                return QTest::qWaitFor([&] { return item(option) != nullptr; }, 1000);
            }, 10'000) && click(option);
        }
    };

    std::unique_ptr<Stage> m_stage;

    // The modal popup on top once it has opened, or null.
    QObject* openPopup(const QString& name) const {
        QObject* top = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            top = m_stage->screen.app().rootPopupRoutes().topPopup();
            return top && top->property("opened").toBool() && top->objectName() == name;
        }, 10'000);
        return shown ? top : nullptr;
    }
    bool waitClosed(QObject* popup) const {
        const QPointer<QObject> watched(popup);
        return QTest::qWaitFor([&] { return !watched || !watched->property("visible").toBool(); }, 10'000);
    }
    bool removalSent() const {
        if (!m_stage->commands("del_playlist").isEmpty()) return true;
        for (const QString& frame : m_stage->player.framesReceived())
            if (frame.contains("\"del_playlist\"")) return true;
        return false;
    }

    // The player's covers are blue (the app keeps a cover it could not read as failed).
    void serveBlueCovers() {
        m_stage->player.setRouteHandler("GET", "/music/cover", [](const RecordedRequest&) { return fakeCoverReply(kCoverBlue); });
    }

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        serveBlueCovers();
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The list, a playlist's songs a page at a time, and Play All.
    void playlistsAndTheirSongs_data() { QmlScreenStage::addWindowSizes(); }
    void playlistsAndTheirSongs() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        QVERIFY(s.openPlaylists());
        QCOMPARE(s.rowNames(), (QStringList{"Late Night", "Mix", "Mix", "Unsorted", "Archive"}));
        QVERIFY(!s.shot("device_playlists_" + suffix).isEmpty());

        // An empty playlist does not open.
        QVERIFY(s.click("my-playlist-row-3"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains("Playlist has no songs"));
        QVERIFY(!s.item("playlist-songs-screen"));

        s.player.clearLog();
        QVERIFY(s.openSongs(0));
        QCOMPARE(s.player.requests("/music/all/playlists/details").first().queryValue("playListId"), QString("21"));
        QCOMPARE(s.item("playlist-songs-count")->property("text").toString(), QString("120 songs"));

        // Scrolling to the end asks the second page; then the count is what was loaded.
        QQuickItem* list = s.item("playlist-songs-rows");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/all/playlists/details"), 2, 10'000);
        QCOMPARE(s.player.requests("/music/all/playlists/details").last().queryValue("page"), QString("1"));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(s.item("playlist-songs-play-all"));
        QVERIFY(!s.shot("playlist_songs_" + suffix).isEmpty());

        // A tap plays the playlist from that song; Play All from the first one.
        s.player.clearLog();
        QVERIFY(s.click("playlist-song-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("play_music_all").size(), 1, 10'000);
        const RecordedRequest tap = s.commands("play_music_all").first();
        QCOMPARE(tap.queryValue("music_all_type"), QString("playlist"));
        QCOMPARE(tap.queryValue("music_all"), QString("21"));
        QCOMPARE(tap.queryValue("music_path"), FakePlaylistRoutes::songPath(21, 1));
        QVERIFY(s.click("playlist-songs-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("play_music_all").size(), 2, 10'000);
        QCOMPARE(s.commands("play_music_all").last().queryValue("music_path"), FakePlaylistRoutes::songPath(21, 0));
        // A player that has not answered yet: the row is preparing.
        s.routes.holdPlays = true;
        QVERIFY(s.click("playlist-song-row-2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("playlist-song-row-2")->property("isPreparing").toBool(), 10'000);
        QVERIFY(!s.item("playlist-song-row-1")->property("isPreparing").toBool());
        QVERIFY(!s.shot("playlist_songs_preparing_" + suffix).isEmpty());
    }

    // Create, rename the opened one of two of a name, a refused delete.
    void createRenameAndARefusedDelete() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        QVERIFY(s.openPlaylists());
        s.player.clearLog();

        QVERIFY(s.click("my-playlist-add"));
        QVERIFY(s.typeName("  Road Trip "));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("playlist_update").size(), 1, 10'000);
        const RecordedRequest add = s.commands("playlist_update").first();
        QCOMPARE(add.queryValue("playlist_operate"), QString("add"));
        QCOMPARE(add.queryValue("playlistId"), QString());
        QCOMPARE(add.queryValue("playlist_name"), QString("Road Trip"));
        QCOMPARE(add.queryValue("playlist_past"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(s.rowNames().size(), 6, 10'000);
        QCOMPARE(s.rowNames().last(), QString("Road Trip"));

        // The second "Mix" is renamed, by its id.
        s.player.clearLog();
        QVERIFY(s.openOptions(2, "my-playlist-option-rename"));
        QVERIFY(s.typeName("Night Drive"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("playlist_update").size(), 1, 10'000);
        const RecordedRequest rename = s.commands("playlist_update").first();
        QCOMPARE(rename.queryValue("playlist_operate"), QString("update"));
        QCOMPARE(rename.queryValue("playlistId"), QString("23"));
        QCOMPARE(rename.queryValue("playlist_past"), QString("Mix"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Playlist updated"), 10'000);
        QCOMPARE(s.rowNames().mid(0, 3), (QStringList{"Late Night", "Mix", "Night Drive"}));

        // The player refuses a delete: the row comes back.
        s.routes.refuseUpdates = true;
        s.player.clearLog();
        QVERIFY(s.openOptions(0, "my-playlist-option-delete"));
        QVERIFY(s.waitAndClick("appConfirmationConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("playlist_update").size(), 1, 10'000);
        QCOMPARE(s.commands("playlist_update").first().queryValue("playlist_operate"), QString("delete"));
        QTRY_COMPARE_WITH_TIMEOUT(s.rowNames().value(0), QString("Late Night"), 10'000);
        QVERIFY(!s.screen.app().toasts().messages().join('|').contains("Playlist deleted"));
    }

    // The menu's add-all sends each song once, one at a time.
    void addAllFromTheMenuAndAFailedList() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        QVERIFY(s.openPlaylists());
        QVERIFY(s.openSongs(1));
        s.player.clearLog();

        // A song's sheet: favourite it, then the sheet offers the other action.
        QVERIFY(s.click("song-row-more", s.item("playlist-song-row-0")));
        QVERIFY(s.waitAndClick("playlist-song-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("1"));
        QCOMPARE(s.commands("collectSong").first().queryValue("song_path"), FakePlaylistRoutes::songPath(22, 0));
        QTRY_VERIFY(!s.item("playlist-song-favorite"));
        QVERIFY(s.click("song-row-more", s.item("playlist-song-row-0")));
        QTRY_VERIFY(s.item("playlist-song-favorite"));
        QTRY_COMPARE(s.item("playlist-song-favorite")->property("text").toString(), QString("Unfavorite"));
        QVERIFY(!s.shot("playlist_song_sheet_1180x820").isEmpty());
        QVERIFY(s.click("playlist-song-add-to-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/music/list/add/local"), 1, 10'000);
        QTRY_VERIFY(!s.item("playlist-song-add-to-queue"));
        s.player.clearLog();

        QVERIFY(s.click("playlist-songs-menu"));
        QVERIFY(s.waitAndClick("playlist-menu-add-all"));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains("Added 12 songs to the current playlist"), 20'000);
        const QList<RecordedRequest> adds = s.player.requests("/music/list/add/local");
        QCOMPARE(adds.size(), 12);

        // A playlist the player will not list shows its error.
        QVERIFY(s.click("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen") && s.item("my-playlist-row-4"));
        QVERIFY(s.openSongs(4, "playlist-songs-error"));
        QVERIFY(!s.shot("playlist_songs_error_1180x820").isEmpty());

        // One the player lists as empty: the empty view, and Play All is gone with the list.
        QVERIFY(s.click("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen") && s.item("my-playlist-row-2"));
        QVERIFY(s.openSongs(2, "playlist-songs-empty"));
        QVERIFY(!s.item("playlist-songs-play-all"));
        QVERIFY(!s.shot("playlist_songs_empty_1180x820").isEmpty());
    }

    // A song's sheet: its picture, title and artist over the actions, and View
    // details opening the one shared details sheet with the song's fields and
    // its own cover, read from the player.
    void aSongsSheetLeadsToItsDetails_data() { QmlScreenStage::addDesktopSizes(); }
    void aSongsSheetLeadsToItsDetails() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        QVERIFY(s.openPlaylists());
        QVERIFY(s.openSongs(1, "playlist-song-row-1"));
        QVERIFY(s.click("song-row-more", s.item("playlist-song-row-1")));
        QVERIFY(s.waitFor("playlist-song-details"));
        QVERIFY(s.item("playlist-song-sheet-cover"));
        QCOMPARE(s.item("playlist-song-sheet-title")->property("text").toString(), QString("Track 2"));
        QCOMPARE(s.item("playlist-song-sheet-artist")->property("text").toString(), QString("Nils Frahm"));
        // Each of the four entries draws its icon beside its label.
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QImage sheet = s.window->grabWindow();
        for (const char* entry : {"playlist-song-add-to-queue", "playlist-song-remove", "playlist-song-favorite", "playlist-song-details"}) {
            QQuickItem* icon = findVisible(s.item(entry), "sheet-entry-icon");
            QVERIFY2(icon, entry);
            const QString unlit = DrawnPixels::notLit(sheet, DrawnPixels::areaOf(s.window, icon), 0.05);
            QVERIFY2(unlit.isEmpty(), qPrintable(QString::fromLatin1(entry) + ": " + unlit));
        }
        QVERIFY(!s.shot("playlist_song_sheet_" + suffix).isEmpty());
        QVERIFY(s.waitAtRest("playlist-song-details") && s.click("playlist-song-details"));
        QVERIFY(s.waitFor("music-detail-title"));
        QVERIFY(!s.item("playlist-song-details"));
        QCOMPARE(s.item("music-detail-title")->property("text").toString(), QString("Track 2"));
        QCOMPARE(s.item("music-detail-badge")->property("text").toString(), QString("flac"));
        const auto value = [&](const QString& key) {
            QQuickItem* row = s.item("music-detail-" + key);
            return row ? shownText(findVisible(row, "music-detail-value")->property("text").toString()) : QString();
        };
        QCOMPARE(value("album"), QString("Spaces"));
        QCOMPARE(value("artist"), QString("Nils Frahm"));
        QCOMPARE(value("format"), QString("FLAC"));
        QCOMPARE(value("path"), FakePlaylistRoutes::songPath(22, 1));
        // The header's cover is the player's picture of the song (its blue), not a default one.
        const auto coverGround = [&] {
            return DrawnPixels::read(s.window->grabWindow(), DrawnPixels::areaOf(s.window, s.item("music-detail-cover"))).ground;
        };
        const auto off = [](const QColor& c) {
            return qAbs(c.red() - kCoverBlue.red()) + qAbs(c.green() - kCoverBlue.green()) + qAbs(c.blue() - kCoverBlue.blue());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(off(coverGround()) < 24, qPrintable(coverGround().name()), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("playlist_song_details_" + suffix).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("music-detail-title"));
    }

    // The page's background takes the colours of the playlist's cover on the player, read
    // through "/music/cover": a tone of the cover's own colour, not the default picture's.
    // Last: its Arabic rows leave the window in Arabic.
    void theBackgroundTakesTheCoversColours_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theBackgroundTakesTheCoversColours() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
            QVERIFY(s.resizeTo(size));
        }
        const QColor fill("#C0392B");  // a red cover
        QStringList served;
        const auto restore = qScopeGuard([this] { serveBlueCovers(); });  // the handler below reads this case's locals
        s.player.setRouteHandler("GET", "/music/cover", [&served, fill](const RecordedRequest& r) {
            served << r.queryValue("path");
            return fakeCoverReply(fill);
        });
        // A cover of its own per case: the app keeps the colours it read.
        s.routes.playlists[1].coverUrls = {"/c/" + suffix + ".jpg"};
        QVERIFY(s.openPlaylists());
        QVERIFY(s.openSongs(1));
        QTRY_VERIFY(served.contains("/c/" + suffix + ".jpg"));
        QQuickItem* background = s.item("playlist-songs-background");
        QVERIFY(background);
        QTRY_VERIFY(!background->property("paletteColors").toList().isEmpty());
        const QColor top = background->property("resolvedTop").value<QColor>();
        QVERIFY2(qAbs(top.hslHue() - fill.hslHue()) <= 12 && top.hslSaturation() > 40,
                 qPrintable(top.name() + " from " + fill.name()));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("playlist_songs_cover_colours_" + suffix).isEmpty());
        QVERIFY(s.click("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen"));
    }

    // A button's tooltip, shown while the pointer rests on it, goes when the button opens a
    // dialog or sheet over the page: it is not left drawn over the list or the dialog.
    void aTooltipGoesUnderTheDialogItsButtonOpens_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shows");
        QTest::newRow("new playlist") << "my-playlist-add" << "name-input-field";
        QTest::newRow("playlist options") << "my-playlist-row-more" << "my-playlist-option-delete";
    }
    void aTooltipGoesUnderTheDialogItsButtonOpens() {
        QFETCH(QString, button);
        QFETCH(QString, shows);
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        QVERIFY(s.openPlaylists());
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The texts of the tooltips drawn in the window: a tip's box lies on the overlay.
        const auto shownTips = [&] {
            QSet<QObject*> tips;
            const std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
                for (QQuickItem* child : at->childItems()) {
                    QObject* owner = child->parent();
                    if (owner && owner->inherits("QQuickToolTip") && child->isVisible() && child->opacity() > 0) tips << owner;
                    visit(child);
                }
            };
            visit(s.window->contentItem());
            QStringList texts;
            for (QObject* tip : std::as_const(tips)) texts << tip->property("text").toString();
            return texts;
        };
        QQuickItem* target = findVisible(s.item("my-playlist-row-0"), button);
        if (!target) target = s.item(button);
        QVERIFY(target);
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseMove(s.window, centre);
        QTRY_COMPARE_WITH_TIMEOUT(shownTips().size(), 1, 5000);
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(shows), 10'000);
        QObject* popup = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((popup = s.screen.app().rootPopupRoutes().topPopup()) && popup->property("opened").toBool(), 10'000);
        QTRY_COMPARE(shownTips(), QStringList());
        QVERIFY(!s.shot("tooltip_under_dialog_" + QString(QTest::currentDataTag()).replace(' ', '_')).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(waitClosed(popup));
    }

    // The song row that lies where the volume button floats keeps its more
    // button clear of it, and a press there opens the row's sheet.
    // A modal dialog or sheet owns the keys: the focus moves into it, Tab
    // rings its other button, Space and Enter press the focused one (Cancel
    // first, as both confirmations lose something), Escape cancels, and the
    // page behind gets none.
    void theKeysStayInTheOpenDialogOrSheet_data() {
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("song removal") << "playlist-song-remove" << "playlist-song-remove-dialog" << true;
        QTest::newRow("playlist deletion") << "playlist-menu-delete" << "playlist-delete-dialog" << true;
        QTest::newRow("song sheet") << "song-row-more" << "playlist-song-sheet" << false;
        QTest::newRow("playlist menu") << "playlist-songs-menu" << "playlist-songs-menu-sheet" << false;
    }
    void theKeysStayInTheOpenDialogOrSheet() {
        QFETCH(QString, opens);
        QFETCH(QString, popup);
        QFETCH(bool, dialog);
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820)));
        QVERIFY(s.openPlaylists());
        QVERIFY(s.openSongs(0, "playlist-song-row-3"));
        const auto open = [&]() -> QObject* {
            QuickItems::waitAtRest(s.window);
            if (opens == "song-row-more" || opens == "playlist-song-remove") {
                if (!s.click("song-row-more", s.item("playlist-song-row-0"))) return nullptr;
                if (opens == "song-row-more") return openPopup(popup);
                if (!openPopup("playlist-song-sheet") || !s.waitAndClick(opens)) return nullptr;
            } else if (opens == "playlist-menu-delete") {
                if (!s.click("playlist-songs-menu") || !openPopup("playlist-songs-menu-sheet") ||
                    !s.waitAndClick("playlist-menu-delete"))
                    return nullptr;
            } else if (!s.click(opens)) {
                return nullptr;
            }
            return openPopup(popup);
        };
        const auto focusedName = [&] {
            QQuickItem* focused = s.window->activeFocusItem();
            return focused ? focused->objectName() : QString();
        };
        const auto accepted = [&] {
            if (opens == "playlist-song-remove") return removalSent();
            const auto updates = s.commands("playlist_update");
            return !updates.isEmpty() && updates.first().queryValue("playlist_operate") == "delete";
        };
        s.player.clearLog();

        QObject* shown = open();
        QVERIFY(shown);
        QCOMPARE(DialogKeys::focusOutside(s.window, shown), QString());
        QVERIFY(!s.shot("dialog_keys_" + popup + "_" + QString(QTest::currentDataTag()).replace(' ', '_')).isEmpty());
        if (!dialog) {
            // The sheet rings its first choice, which Space and Enter would press: the keys that
            // walk the ring stay in the open sheet, and so does the focus.
            for (const int key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Tab}) {
                QCOMPARE(DialogKeys::press(s.window, shown, key), QStringList());
                QVERIFY(shown->property("opened").toBool());
            }
            QCOMPARE(DialogKeys::press(s.window, shown, Qt::Key_Escape), QStringList());
            QVERIFY(waitClosed(shown));
            QVERIFY(s.item("playlist-songs-screen"));
            return;
        }
        // Cancel takes the focus, ringed, and Space presses it.
        QCOMPARE(focusedName(), QString("appConfirmationCancel"));
        QVERIFY(s.window->activeFocusItem()->property("visualFocus").toBool());
        QCOMPARE(DialogKeys::press(s.window, shown, Qt::Key_Space), QStringList());
        QVERIFY(waitClosed(shown));
        // Escape cancels too, and so does Enter straight away.
        for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
            QVERIFY((shown = open()));
            QCOMPARE(DialogKeys::press(s.window, shown, key), QStringList());
            QVERIFY(waitClosed(shown));
        }
        QVERIFY(!accepted());
        // Tab rings the confirmation, and Enter presses it.
        QVERIFY((shown = open()));
        QCOMPARE(DialogKeys::press(s.window, shown, Qt::Key_Tab), QStringList());
        QCOMPARE(focusedName(), QString("appConfirmationConfirm"));
        QVERIFY(s.window->activeFocusItem()->property("visualFocus").toBool());
        QCOMPARE(DialogKeys::press(s.window, shown, Qt::Key_Return), QStringList());
        QVERIFY(waitClosed(shown));
        QTRY_VERIFY_WITH_TIMEOUT(accepted(), 10'000);
    }

    void aRowUnderTheVolumeButtonKeepsItsMoreButton_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void aRowUnderTheVolumeButtonKeepsItsMoreButton() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size));
        if (language != s.screen.app().localeProvider().currentLanguageTag()) {
            s.useLanguage(language);
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
            QVERIFY(s.resizeTo(size));
        }
        QVERIFY(s.openPlaylists());
        QVERIFY(s.openSongs(0, "playlist-song-row-3"));
        QString why;
        QQuickItem* more = QuickItems::rowControlClearOfVolumeButton(s.window, "playlist-song-row-", "song-row-more", &why);
        QVERIFY2(more, qPrintable(why));
        QVERIFY(!s.shot("playlist_songs_volume_button_" + suffix).isEmpty());
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
        QVERIFY(s.waitFor("playlist-song-details"));
        // Escape closes the sheet once it is open, not the page under it.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item("playlist-song-details"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(s.click("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen"));
    }
};

QTEST_MAIN(TestScreenDevicePlaylists)
#include "tst_screen_device_playlists.moc"
