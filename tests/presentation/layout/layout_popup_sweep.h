#pragma once
#include "data/repositories/search_history_repository.h"
#include "data/services/session/device_session.h"
#include "dialog_keys.h"
#include "fake_album_library.h"
#include "fake_netremote_dac.h"
#include "fake_settings_device.h"
#include "layout_popup_table.h"
#include "layout_route_sweep.h"
#include "my_app.h"
#include "presentation/navigation/root_popup_route_provider.h"
#include "providers/locale_provider.h"
#include "shown_text.h"
#include "providers/dac_settings_provider.h"
#include "providers/music_provider.h"
#include <QKeySequence>
#include <memory>

// The layout and keyboard checks over the popups the routes open: each one
// opened on its route's page as a user opens it, by its presses.
namespace LayoutRouteSweep {

// The popups of slice `slice` of `slices`.
inline QList<const PopupOpening*> popups(int slice, int slices) {
    QList<const PopupOpening*> out;
    int index = 0;
    for (const PopupOpening& p : popupOpenings())
        if (index++ % slices == slice) out << &p;
    return out;
}

// The programs the popups are dealt to: each runs well under a minute.
inline constexpr int kPopupSlices = 6;
inline constexpr int kKeySlices = 12;

struct PopupStage : Stage {
    OpenPage page;
    QPointer<QObject> popup;

    // For the keyboard's checks: each control pressed on the way in takes the
    // focus first, as a user who Tabbed to it; noted, to find the opener again.
    bool focusFirst = false;
    QList<QPointer<QQuickItem>> pressedItems;

    QList<FakePlaylistRoutes::Playlist> startingPlaylists;
    FakeSettingsDevice settings;
    FakeAlbumLibrary albums{library};
    // The DAC whose settings page opens its rename sheet and, its check finding one, the firmware update.
    FakeNetRemoteDac dac;

    bool start(const QString& language, QSize size) {
        if (!Stage::start(language, size) || !startDac()) return false;
        startingPlaylists = playlists.playlists;
        // The analog output's card with every row it has: filter, PCM and DSD output, gain.
        settings.audioStatus = FakeSettingsDevice::routeStatus(QStringLiteral("usb_b"), QStringLiteral("XLR_RCA"));
        settings.audioStatus.insert(QStringLiteral("numFilter"), QStringLiteral("3"));
        settings.audioStatus.insert(QStringLiteral("dsdOutputMode"), QStringLiteral("2"));
        settings.audioStatus.insert(QStringLiteral("currentVolume"), QStringLiteral("40"));
        settings.audioStatus.insert(QStringLiteral("maxVolumeLimit"), QStringLiteral("0"));
        settings.audioStatus.insert(QStringLiteral("outputGain"), QJsonObject{{"visible", true}, {"supported", true}, {"currentDb", -4},
                                                                             {"minDb", -20}, {"maxDb", 0}});
        settings.install(player);
        // The album page's songs, the library's song actions and the queue's clearing, which the sheets offer.
        albums.installAlbums(player);
        player.setRoute("GET", "/service/capabilities",
                        FakeReply::json(R"({"code":200,"sn":"SN-N","phoneIp":"127.0.0.1","features":{"httpNowPlayingV2":true,)"
                                        R"("httpLocalLibraryPlayNextV1":true,"httpLocalLibraryRemoveV1":true,"httpCurrentPlaylistClearV1":true}})"));
        // Read afresh: the first call may join the read the connection started.
        DeviceSession& session = screen.app().deviceSession();
        for (int i = 0; i < 2; ++i) (void)QCoro::waitFor(session.resolveServiceCapabilities(true));
        if (!session.serviceCapabilities() || !session.serviceCapabilities()->supportsHttpLocalLibraryRemoveV1()) return false;
        serveQueue();
        // A search made before, so that the history offers to be cleared.
        SearchHistoryRepository& history = screen.app().searchHistoryRepository();
        history.initialize();
        history.addSearchHistory(QStringLiteral("Kind of Blue"));
        // A song playing, for the now-playing page's song sheet.
        MusicModel track;
        track.title = QStringLiteral("Blue in Green");
        track.artist = QStringLiteral("Miles Davis");
        track.album = QStringLiteral("Kind of Blue");
        track.path = QStringLiteral("/music/kind_of_blue/03.flac");
        screen.app().musicProvider().setCurrentPlayingMusic(track);
        return true;
    }

    bool startDac() {
        if (!dac.start()) return false;
        dac.setNodeValue(DacSettingsProvider::kFirmwareNode, QStringLiteral("<c8_array>1.4.2</c8_array>"));
        dac.setNodeValue(DacSettingsProvider::kModelNode, QStringLiteral("<c8_array>DAC-X1</c8_array>"));
        dac.setNodeValue(DacSettingsProvider::kIsuState, QStringLiteral("<u8>2</u8>"));  // an update on offer
        dac.setNodeValue(DacSettingsProvider::kIsuVersion, QStringLiteral("<c8_array>1.5.0</c8_array>"));
        // Known to the app, so a new name is kept.
        const QJsonObject record{{"name", "DAC-X1 Study"}, {"address", dac.host()}, {"netRemotePort", FakeNetRemoteDac::kPort},
                                 {"fsapiPath", "/fsapi"}, {"model", "DAC-X1"}};
        screen.app().preferenceStore().setValue(
            "dac_configured_devices", QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
        return true;
    }

    // What the DAC's settings page is opened with, as its card opens it; nothing for the other routes.
    QVariantMap openedWith(const QString& route) const {
        if (route != QLatin1String("DacSettingsScreen")) return {};
        return {{QStringLiteral("device"), QVariantMap{{"name", "DAC-X1 Study"}, {"address", dac.host()},
                                                        {"port", FakeNetRemoteDac::kPort}, {"model", "DAC-X1"}}}};
    }

    // The DAC's settings page has read the DAC, as a user sees before pressing on: a check run
    // meanwhile would share the DAC's one session with the page's reads.
    bool settledDac() {
        QObject* controller = page.page ? page.page->property("controller").value<QObject*>() : nullptr;
        if (!controller || !controller->inherits("DacSettingsController")) return true;
        return QTest::qWaitFor([&] { return !controller->property("loading").toBool(); }, 20'000);
    }

    // A short queue, Latin and Arabic titles, the third one playing.
    void serveQueue() {
        QJsonArray queue;
        const QStringList titles{QStringLiteral("So What"), QStringLiteral("\u0644\u064a\u0644\u0629 \u0637\u0648\u064a\u0644\u0629"),
                                 QStringLiteral("Blue in Green"), QStringLiteral("All Blues"), QStringLiteral("Flamenco Sketches")};
        for (int i = 0; i < titles.size(); ++i)
            queue.append(QJsonObject{{"id", i + 1},
                                     {"musicPath", QStringLiteral("/music/kind_of_blue/0%1.flac").arg(i + 1)},
                                     {"title", titles.at(i)},
                                     {"artist", QStringLiteral("Miles Davis")},
                                     {"duration", 240'000},
                                     {"playOrder", i + 1},
                                     {"isCurrentPlaying", i == 2 ? 1 : 0}});
        const QJsonObject reply{{"code", 200}, {"total", int(queue.size())}, {"currentIndex", 2}, {"data", queue}};
        player.setRoute("GET", "/music/current_playlist", FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
        // The player's own file playing: its queue is the user's to clear.
        const QJsonObject playing{
            {"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", 1}, {"controlContextId", "ctx-local"}, {"active", true},
            {"source", QJsonObject{{"packageName", "com.vessany.vsnplayer"}, {"kind", "local"}}},
            {"track", QJsonObject{{"title", "Blue in Green"}, {"artist", "Miles Davis"}, {"path", "/music/kind_of_blue/03.flac"}}},
            {"playback", QJsonObject{{"isPlaying", true}, {"positionMs", 60000}, {"durationMs", 240000}}}};
        player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(QJsonDocument(playing).toJson(QJsonDocument::Compact)));
    }

    // One press of a popup's way in, made once its target stands still.
    bool press(const QString& press) {
        if (press.startsWith(QLatin1String("hold:"))) {
            const QString name = press.mid(5);
            return ready(name) && QMetaObject::invokeMethod(item(name), "longPressed");
        }
        if (press.startsWith(QLatin1String("type:"))) {
            // In place of what the field holds, as a user selects it all and types.
            const QString field = press.mid(5).section(u'=', 0, 0);
            if (!ready(field) || !click(field)) return false;
            QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Delete);
            return typeText(field, press.section(u'=', 1));
        }
        const qsizetype slash = press.indexOf(u'/');
        if (slash < 0) return ready(press) && reach(press) && ready(press) && focusOn(item(press)) && click(press);
        return ready(press.left(slash)) && focusOn(QuickItems::findVisible(item(press.left(slash)), press.mid(slash + 1))) &&
               clickIn(press.left(slash), press.mid(slash + 1));
    }

    bool focusOn(QQuickItem* target) {
        if (!focusFirst || !target) return true;
        target->forceActiveFocus(Qt::TabFocusReason);
        pressedItems << target;
        return true;
    }

    // The control that opened the open popup, as the user sees it once that popup has gone:
    // the last one pressed still shown (a sheet's choice that opened a second sheet went with it).
    QQuickItem* opener() const {
        for (auto it = pressedItems.crbegin(); it != pressedItems.crend(); ++it)
            if (*it && (*it)->isVisible() && (*it)->window() == window) return *it;
        return nullptr;
    }

    // A row past the window's edge is scrolled to first, as a user scrolls to it.
    bool reach(const QString& name) {
        QQuickItem* it = item(name);
        const QRectF box = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        if (box.top() < 0 || box.bottom() > window->height()) QuickItems::scrollIntoView(it);
        return true;
    }

    // `name` drawn still, its page moved in; an item of a popup has no page, only the popup's slide.
    bool ready(const QString& name) {
        if (!waitFor(name)) return false;
        if (AppNavigator::nearestNavigator(item(name))) return readyForPress(name);
        return QuickItems::waitAtRest(window) && waitAtRest(name);
    }

    static bool drawsOrIs(QObject* popup, const QString& shows) {
        return popup->objectName() == shows || QuickItems::findVisible(DialogKeys::frameOf(popup), shows) != nullptr;
    }

    // The popup named `name` that is drawn, opened or still coming in: the
    // window's overlay holds each shown popup's box, which the popup owns.
    QObject* drawnPopup(const QString& name) const {
        for (QQuickItem* layer : window->contentItem()->childItems()) {
            if (!layer->inherits("QQuickOverlay")) continue;
            for (QQuickItem* box : layer->childItems())
                if (QObject* p = box->parent(); p && p->inherits("QQuickPopup") && p->objectName() == name &&
                                                 p->property("visible").toBool())
                    return p;
        }
        return nullptr;
    }

    // Opens `row`'s popup on its route's page; empty when it is open, else why
    // not. `firstFrame`: once its first frame is drawn, before it has come in
    // (its `shows` names the popup itself then).
    QString open(const PopupOpening& row, bool firstFrame = false) {
        // A removal answered yes before took a playlist away: each opening starts from the same two.
        playlists.playlists = startingPlaylists;
        pressedItems.clear();
        // A dialog answered yes may have reset the player: the app connects to it again, as a user would.
        if (!item(QStringLiteral("home-screen"))) (void)(connectPlayer() && waitFor(QStringLiteral("home-screen")));
        QQuickItem* home = item(QStringLiteral("home-screen"));
        if (!home) return QStringLiteral("no Home page to open from");
        const QString refused = openPage(QLatin1String(row.route), home, page, openedWith(QLatin1String(row.route)));
        if (!refused.isEmpty()) return refused;
        if (!settledDac()) return QStringLiteral("the DAC's settings never finish loading");
        RootPopupRouteProvider& popups = screen.app().rootPopupRoutes();
        for (const QString& p : QString::fromLatin1(row.presses).split(u' ', Qt::SkipEmptyParts))
            if (!press(p)) {
                // What the user sees instead: the open popup's items, else the window's.
                QQuickItem* seen = popups.topPopup() ? DialogKeys::frameOf(popups.topPopup()) : window->contentItem();
                return QStringLiteral("cannot press %1; shown: %2").arg(p, QuickItems::shownNames(seen).mid(0, 40).join(u' '));
            }
        const QString shows = QLatin1String(row.shows);
        if (firstFrame) {
            if (!QTest::qWaitFor([&] { return (popup = drawnPopup(shows)) != nullptr; }, 10'000))
                return QStringLiteral("%1 is not drawn").arg(shows);
            return QuickItems::waitForFrame(window) ? QString() : QStringLiteral("no frame draws %1").arg(shows);
        }
        if (!QTest::qWaitFor([&] {
                QObject* top = popups.topPopup();
                return top && top->property("opened").toBool() && drawsOrIs(top, shows);
            }, 10'000))
            return QStringLiteral("%1 does not open").arg(shows);
        popup = popups.topPopup();
        return {};
    }

    // Closes every popup still open, then the page; empty when all went, else why not.
    QString closeAll() {
        RootPopupRouteProvider& popups = screen.app().rootPopupRoutes();
        for (int i = 0; i < 4 && popups.topPopup(); ++i) {
            QPointer<QObject> top = popups.topPopup();
            QMetaObject::invokeMethod(top, "close");
            (void)QTest::qWaitFor([&] { return !top || !top->property("visible").toBool(); }, 5000);
        }
        QString stays = popups.topPopup() ? QStringLiteral("a popup does not close") : QString();
        const QString page_ = closePage(page);
        return stays.isEmpty() ? page_ : stays;
    }

    // The layout of `row`'s popup at rest, with its picture.
    QStringList checkLayout(const PopupOpening& row, WarningsAsFindings& warnings, const QString& shotName) {
        QStringList found;
        const QString refused = open(row);
        if (!refused.isEmpty()) found << refused;
        else if (auto* content = popup->property("contentItem").value<QQuickItem*>())
            found << judge(content, shotName, LayoutCheck::Covers::None);
        const QString stays = closeAll();
        if (!stays.isEmpty()) found << stays;
        found << warnings.take();
        found.removeDuplicates();
        return found;
    }
};

// One slice of the popups over the language and size of the current data row.
inline void runPopups(int slice, int slices) {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(QString, suffix);
    PopupStage stage;
    QVERIFY(stage.start(language, size));
    WarningsAsFindings warnings;
    QStringList unexpected;
    for (const PopupOpening* row : popups(slice, slices)) {
        const QString name = QLatin1String(row->name);
        const QString shot = QStringLiteral("layout_popup_%1_%2").arg(QString(name).replace(u' ', u'_'), suffix);
        const QStringList fresh = unexcused(name, language, sizeName(size), stage.checkLayout(*row, warnings, shot));
        if (!fresh.isEmpty())
            unexpected << QStringLiteral("%1 (%2 %3): %4").arg(name, language, sizeName(size), fresh.join(QLatin1String(" | ")));
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

// The keys a user presses in an open popup.
struct KeyCase {
    const char* name;
    Qt::Key key;
};
inline constexpr KeyCase kKeys[] = {{"Tab", Qt::Key_Tab},     {"Down", Qt::Key_Down},     {"Enter", Qt::Key_Return},
                                    {"Space", Qt::Key_Space}, {"Escape", Qt::Key_Escape}};

// The keyboard check's stages: English at the desktop size, and Arabic at the
// narrow size, mirrored, where the focus order and Tab could go wrong.
struct KeyStageCase {
    const char* language;
    QSize size;
};
inline const KeyStageCase kKeyStages[] = {{"en", QSize(1440, 900)}, {"ar", QSize(720, 900)}};

// A sheet's choice acts on Enter and Space as a press would (it may open a page,
// another sheet, or reach the player): what each does is read in choiceCases().
inline bool actsOn(const PopupOpening& row, const KeyCase& key) {
    return row.kind == PopupKind::Sheet && (key.key == Qt::Key_Return || key.key == Qt::Key_Space);
}

// A row per stage, popup of the slice and key: "ar 720x900, playlist deletion, Enter".
inline void addKeyRows(int slice, int slices) {
    QTest::addColumn<int>("popup");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const KeyStageCase& stage : kKeyStages)
        for (const PopupOpening* row : popups(slice, slices))
            for (int k = 0; k < int(std::size(kKeys)); ++k)
                if (!actsOn(*row, kKeys[k]))
                    QTest::addRow("%s %s, %s, %s", stage.language, qPrintable(sizeName(stage.size)), row->name, kKeys[k].name)
                        << int(row - popupOpenings().constData()) << k << QString::fromLatin1(stage.language) << stage.size;
}

// The stage of the current key row: one per language and size, kept for
// the rows that follow in it (they come grouped by stage).
class KeyStages {
public:
    PopupStage* forRow() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        if (m_stage && m_language == language && m_size == size) return m_stage.get();
        m_stage.reset();
        auto stage = std::make_unique<PopupStage>();
        if (!stage->start(language, size)) return nullptr;
        m_stage = std::move(stage);
        m_language = language;
        m_size = size;
        return m_stage.get();
    }
    void reset() { m_stage.reset(); }

private:
    std::unique_ptr<PopupStage> m_stage;
    QString m_language;
    QSize m_size;
};

// What the user can press in `popup`: its shown, enabled buttons, sliders and fields.
inline int choicesIn(const QQuickItem* item) {
    int count = 0;
    for (const QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled() || child->opacity() <= 0) continue;
        if (child->inherits("QQuickAbstractButton") || child->inherits("QQuickSlider") || child->inherits("QQuickTextInput")) ++count;
        else count += choicesIn(child);
    }
    return count;
}

// Whether `item` holds the focus with its ring shown (a field: put there by the keyboard).
inline bool ringed(const QQuickItem* item) {
    if (!item) return false;
    if (item->property("visualFocus").toBool()) return true;
    const int reason = item->property("focusReason").toInt();
    return item->inherits("QQuickTextInput") && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
}

inline QString named(const QQuickItem* item) {
    if (!item) return QStringLiteral("nothing");
    return (item->objectName().isEmpty() ? QString() : item->objectName() + u' ') +
           QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0);
}

// What goes wrong when the key of the current data row is pressed in its
// popup, opened from the keyboard: the focus is not inside it when it opens (a
// dialog's on a button or its field, a sheet's on its first choice with the
// ring), a key reaches the page behind, Tab shows no ring in a dialog, Tab or
// Down moves no ring in a sheet, Enter leaves a dialog open, Escape leaves a
// popup open, closes the page or does not give the focus back to the control
// that opened it (Tab would start from nowhere).
inline QStringList keyFaults(PopupStage& stage) {
    QFETCH(int, popup);
    QFETCH(int, key);
    const PopupOpening& row = popupOpenings().at(popup);
    const KeyCase& k = kKeys[key];
    const bool dialog = isDialog(row.kind);
    QStringList found;
    stage.focusFirst = true;
    const QString refused = stage.open(row);
    stage.focusFirst = false;
    if (!refused.isEmpty()) return {refused, stage.closeAll()};
    QPointer<QObject> shown = stage.popup;
    QQuickWindow* window = stage.window;
    (void)QuickItems::waitAtRest(window);
    const QString outside = DialogKeys::focusOutside(window, shown);
    if (!outside.isEmpty()) found << QStringLiteral("on opening: ") + outside;
    const auto focused = [&] { return window->activeFocusItem(); };
    const auto takesKeys = [](const QQuickItem* item) {
        return item && (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput"));
    };
    if (dialog && outside.isEmpty() && !takesKeys(focused()))
        found << QStringLiteral("on opening: the focus is on no button or field but %1").arg(
                     QString::fromLatin1(focused() ? focused()->metaObject()->className() : "nothing"));
    const auto choices = [&] { return shown ? choicesIn(DialogKeys::frameOf(shown)) : 0; };
    if (!dialog && outside.isEmpty() && choices() > 0 && !ringed(focused()))
        found << QStringLiteral("on opening: no choice is ringed, the focus is on ") + named(focused());
    const QPointer<QQuickItem> before = focused();
    found << DialogKeys::press(window, shown, k.key);
    // The route the page was pushed in holds its bar and the page itself.
    const auto onPage = [&](const QQuickItem* item) {
        auto* route = qobject_cast<QQuickItem*>(stage.page.pushed.data());
        for (const QQuickItem* at = item; at; at = at->parentItem())
            if (at == stage.page.page || (route && at == route)) return true;
        return false;
    };
    // A dialog opened from a sheet hands the focus back to that sheet.
    const auto inPopupUnder = [&] {
        QObject* under = stage.screen.app().rootPopupRoutes().topPopup();
        return under && under != shown && DialogKeys::focusOutside(window, under).isEmpty();
    };
    const auto closes = [&] { return QTest::qWaitFor([&] { return !shown || !shown->property("visible").toBool(); }, 5000); };
    if (k.key == Qt::Key_Tab || k.key == Qt::Key_Down) {
        const QString name = QLatin1String(k.name);
        if (!shown || !shown->property("opened").toBool()) found << name + QStringLiteral(" closed it");
        else if (dialog && k.key == Qt::Key_Tab && focused() && focused()->inherits("QQuickAbstractButton") &&
                 !focused()->property("visualFocus").toBool())
            found << QStringLiteral("Tab shows no ring on ") + focused()->objectName();
        else if (!dialog && choices() > 0 && !ringed(focused()))
            found << QStringLiteral("%1 shows no ring: the focus is on %2").arg(name, named(focused()));
        else if (!dialog && choices() > 1 && focused() == before.data())
            found << QStringLiteral("%1 moves no ring from %2").arg(name, named(focused()));
    } else if (k.key == Qt::Key_Return) {
        if (dialog && !closes()) found << QStringLiteral("Enter does not answer it");
    } else if (k.key == Qt::Key_Escape) {
        if (!closes()) found << QStringLiteral("Escape does not close it");
        else if (!stage.page.page) found << QStringLiteral("Escape closed the page behind too");
        else if (const QPointer<QQuickItem> opener = stage.opener(); opener) {
            const auto onOpener = [&] {
                const QQuickItem* at = window->activeFocusItem();
                return opener && at && (at == opener.data() || opener->isAncestorOf(at));
            };
            if (!QTest::qWaitFor(onOpener, 5000))
                found << QStringLiteral("after Escape the focus is not back on %1 but on %2").arg(named(opener), named(focused()));
        } else if (!QTest::qWaitFor([&] { return onPage(window->activeFocusItem()) || inPopupUnder(); }, 5000))
            found << QStringLiteral("after Escape the focus is off the page: ") + DialogKeys::focusOutside(window, stage.page.page);
    }
    const QString stays = stage.closeAll();
    if (!stays.isEmpty()) found << stays;
    return found;
}

// The keys a user presses in a confirmation the moment it is drawn.
inline constexpr KeyCase kConfirmationKeys[] = {{"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Escape", Qt::Key_Escape}};

// A row per stage, confirmation and key: "en 1440x900, factory reset, Space".
inline void addConfirmationKeyRows() {
    QTest::addColumn<int>("popup");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const KeyStageCase& stage : kKeyStages)
        for (const PopupOpening& row : popupOpenings())
            if (isConfirmation(row.kind))
                for (int k = 0; k < int(std::size(kConfirmationKeys)); ++k)
                    QTest::addRow("%s %s, %s, %s", stage.language, qPrintable(sizeName(stage.size)), row.name,
                                  kConfirmationKeys[k].name)
                        << int(&row - popupOpenings().constData()) << k << QString::fromLatin1(stage.language) << stage.size;
}

// What the player was sent after the first `requests` requests and `frames`
// frames of its log: each request that changes something (the app reads with
// GET) and each frame but the link's ping and its reads (get..., query...).
inline QStringList sentSince(const FakePlayer& player, qsizetype requests, qsizetype frames) {
    QStringList sent;
    const QList<RecordedRequest> all = player.requests();
    for (qsizetype i = requests; i < all.size(); ++i)
        if (all.at(i).method != "GET") sent << QString::fromLatin1(all.at(i).method) + u' ' + all.at(i).path;
    const QStringList received = player.framesReceived();
    for (qsizetype i = frames; i < received.size(); ++i)
        if (const QString& f = received.at(i); !f.contains(QLatin1String("\"type\":\"ping\"")) &&
                                                !f.contains(QLatin1String("\"type\":\"get")) &&
                                                !f.contains(QLatin1String("\"type\":\"query")))
            sent << f.left(80);
    return sent;
}

// What goes wrong when the key of the current row is pressed in its
// confirmation on the first frame it is drawn (`firstFrame`), or once it has
// come in: a destructive one holds the ring on Cancel and sends the player
// nothing on Enter or Space (Cancel takes them); a plain one answers yes on
// Enter; Escape cancels either, and nothing is sent.
inline QStringList confirmationKeyFaults(PopupStage& stage, bool firstFrame) {
    QFETCH(int, popup);
    QFETCH(int, key);
    const PopupOpening& row = popupOpenings().at(popup);
    const KeyCase& k = kConfirmationKeys[key];
    const bool destructive = row.kind == PopupKind::Destructive;
    const qsizetype requests = stage.player.requests().size();
    const qsizetype frames = stage.player.framesReceived().size();
    const QString refused = stage.open(row, firstFrame);
    if (!refused.isEmpty()) return {refused, stage.closeAll()};
    QPointer<QObject> shown = stage.popup;
    QQuickWindow* window = stage.window;
    if (!firstFrame) (void)QuickItems::waitAtRest(window);
    const QString when = firstFrame ? QStringLiteral("on its first frame") : QStringLiteral("once in");
    QStringList found;
    const QQuickItem* focused = window->activeFocusItem();
    const QString cancel = shown->property("cancelKey").toString();
    if (destructive && (!focused || focused->objectName() != cancel))
        found << QStringLiteral("%1 the focus is not on Cancel but on %2")
                     .arg(when, focused ? focused->objectName() + u' ' + QString::fromLatin1(focused->metaObject()->className())
                                        : QStringLiteral("nothing"));
    else if (destructive && !focused->property("visualFocus").toBool())
        found << when + QStringLiteral(" Cancel has the focus but no ring");
    found << DialogKeys::press(window, shown, k.key);
    const bool yes = shown && shown->property("confirmed").toBool();
    if (!QTest::qWaitFor([&] { return !shown || !shown->property("visible").toBool(); }, 5000))
        found << QStringLiteral("%1 does not answer it").arg(QLatin1String(k.name));
    else if (!destructive && k.key == Qt::Key_Return && !yes)
        found << QStringLiteral("Enter does not answer yes");
    // Read once the page has gone too: a yes has sent its request by then.
    (void)QuickItems::waitAtRest(window);
    const QString stays = stage.closeAll();
    if (!stays.isEmpty()) found << stays;
    if (destructive || k.key == Qt::Key_Escape) {
        const QStringList sent = sentSince(stage.player, requests, frames);
        if (!sent.isEmpty()) found << QStringLiteral("%1 sent the player: %2").arg(QLatin1String(k.name), sent.join(u'|'));
    }
    return found;
}

// The sheets' choices made from the keyboard, every service's among them.
inline const QList<PopupChoice>& choiceCases() {
    static const QList<PopupChoice> cases = [] {
        QList<PopupChoice> out{
            // The first language after the desktop's: the Settings row names it once chosen.
            {"app language", "Down Return", nullptr, "settings-language", "\u7b80\u4f53\u4e2d\u6587"},
            // A library song's first: it plays next.
            {"library song sheet", "Return", "POST /music/library/play-next", nullptr, nullptr},
        };
        for (const ServicePartKind& part : ServiceParts::all()) out << part.choices;
        return out;
    }();
    return cases;
}

// A row per stage and choice: "ar 720x900, library song sheet, Return".
inline void addChoiceRows() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const KeyStageCase& stage : kKeyStages)
        for (int c = 0; c < int(choiceCases().size()); ++c)
            QTest::addRow("%s %s, %s, %s", stage.language, qPrintable(sizeName(stage.size)), choiceCases().at(c).popup,
                          choiceCases().at(c).keys)
                << c << QString::fromLatin1(stage.language) << stage.size;
}

// The texts shown inside `item`, joined.
inline QString textsIn(const QQuickItem* item) {
    if (!item || !item->isVisible()) return {};
    QString out = item->inherits("QQuickText") ? item->property("text").toString() : QString();
    for (const QQuickItem* child : item->childItems()) out += u' ' + textsIn(child);
    return out;
}

// What goes wrong with the current choice row: its popup does not open, a key
// is not taken, or what the choice does never shows.
inline QStringList choiceFaults(PopupStage& stage) {
    QFETCH(int, choice);
    QFETCH(QString, language);
    const PopupChoice& c = choiceCases().at(choice);
    const PopupOpening* row = nullptr;
    for (const PopupOpening& p : popupOpenings())
        if (QLatin1String(p.name) == QLatin1String(c.popup)) row = &p;
    if (!row) return {QStringLiteral("no popup named %1").arg(QLatin1String(c.popup))};
    const qsizetype requests = stage.player.requests().size();
    const qsizetype frames = stage.player.framesReceived().size();
    stage.focusFirst = true;
    const QString refused = stage.open(*row);
    stage.focusFirst = false;
    if (!refused.isEmpty()) return {refused, stage.closeAll()};
    QQuickWindow* window = stage.window;
    (void)QuickItems::waitAtRest(window);
    static const QHash<QString, Qt::Key> keys{
        {"Tab", Qt::Key_Tab}, {"Down", Qt::Key_Down}, {"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}};
    QStringList found;
    for (const QString& key : QString::fromLatin1(c.keys).split(u' '))
        found << DialogKeys::press(window, stage.popup, keys.value(key));
    if (c.sent) {
        const QString wanted = QLatin1String(c.sent);
        const auto sent = [&] {
            const QStringList all = sentSince(stage.player, requests, frames);
            return std::any_of(all.cbegin(), all.cend(), [&](const QString& one) { return one.startsWith(wanted); });
        };
        if (!QTest::qWaitFor(sent, 10'000))
            found << QStringLiteral("the player was not sent %1 but: %2")
                         .arg(wanted, sentSince(stage.player, requests, frames).join(u'|'));
    } else {
        const QString wanted = QString::fromUtf8(c.shows);
        const auto shown = [&] { return shownText(textsIn(stage.item(QLatin1String(c.shownBy)))); };
        if (!QTest::qWaitFor([&] { return shown().contains(wanted); }, 10'000))
            found << QStringLiteral("%1 shows \"%2\", not %3").arg(QLatin1String(c.shownBy), shown().simplified(), wanted);
        // The stage's language again, for the rows that follow on it.
        stage.screen.app().localeProvider().setLanguageTag(language);
        (void)QuickItems::waitAtRest(window);
    }
    const QString stays = stage.closeAll();
    if (!stays.isEmpty()) found << stays;
    return found;
}

}  // namespace LayoutRouteSweep
