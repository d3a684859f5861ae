#pragma once

#include "fake_player.h"
#include "qml_screen_stage.h"
#include <QList>
#include <QSize>
#include <QString>

class QQuickItem;
class QQuickWindow;

// The tab shell over the real root, connected to a loopback player that
// answers the handshake: what the screen tests of the pages reached from Home
// stand on. A test serves its own routes between serveHandshake() and
// showAndConnect(); one whose route handlers read its own members stops the
// player in its destructor, since those members go before this stage does.
struct ConnectedShellStage {
    ConnectedShellStage() = default;
    // The root's streaming services built from `services` (a table with a test's own service).
    explicit ConnectedShellStage(StreamingServicesBuild services)
        : screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}, {}, services} {}

    FakePlayer player;
    QmlScreenStage screen{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
    QQuickWindow* window = nullptr;
    // The window show() makes: set mirroringShellWindow() before it for a right-to-left language.
    QByteArray shellQml = QmlScreenStage::kShellWindow;
    // The app in `language` ("en", "ar", …) before show(): mirrored as the app's window is
    // for a right-to-left one.
    void useLanguage(const QString& language);

    // Starts the player and serves the handshake of `serial` announcing
    // `features` (a JSON object's text), the play mode and a default success.
    bool serveHandshake(const QString& serial, const QByteArray& features = "{}");
    // Shows the shell at its default size, then connects to the player.
    bool show();
    bool connectPlayer();
    bool showAndConnect() { return show() && connectPlayer(); }

    QQuickItem* item(const QString& name) const;
    bool waitFor(const QString& name, int ms = 10'000) const;
    // Presses `name` (inside `within` when given) where it is drawn, once it is shown,
    // enabled and still (QuickItems::pressWhereDrawn()).
    bool click(const QString& name, QQuickItem* within = nullptr);
    bool waitAndClick(const QString& name);
    // Presses `name` inside the item named `scope`, both looked up afresh until
    // the press can land: a list may rebuild its rows meanwhile.
    bool clickIn(const QString& scope, const QString& name);
    // Waits until two frames drew `name` at the same place: a sheet or dialog
    // that slides in has come to rest.
    bool waitAtRest(const QString& name);
    // Presses `name` where it comes to rest.
    bool pressAtRest(const QString& name);
    // Presses `press` until `page` shows: a press while the navigator still
    // moves the previous page in is refused by design.
    bool open(const QString& press, const QString& page);
    // Presses `back` until `page` is gone, for the same reason.
    bool leave(const QString& back, const QString& page);
    // Whether `name` is on screen and its page has finished moving in: a page
    // still sliding in takes no press, as for a user.
    bool settled(const QString& name);
    // Presses `name` once its page stands still.
    bool waitClick(const QString& name);
    // The Search tab's results page for `keyword`, once it has slid in; null if it did not.
    QQuickItem* searchResults(const QString& keyword);
    // Waits until a press on `name` can take: its page settled, nothing in the
    // window sliding or fading, and `name` drawn at the same place twice.
    bool readyForPress(const QString& name);
    // open() and leave(), each press made once readyForPress() holds: a press
    // the navigator would refuse is not made and then waited out.
    bool openAtRest(const QString& press, const QString& page);
    bool leaveAtRest(const QString& back, const QString& page);
    // Types `text` into the field `name`, as keys; true when the field holds it.
    bool typeText(const QString& name, const QString& text);
    // The window at `size`, laid out.
    bool resizeTo(QSize size);
    // The player's /music/command requests of `action` since the last clearLog().
    QList<RecordedRequest> commands(const QString& action) const;
    QString shot(const QString& name);
    // The app's toasts drawn in the window, as the app's own window draws them: the shell the
    // tests stand on has no toast host, so a shot shows none without it.
    bool showToasts();
};
