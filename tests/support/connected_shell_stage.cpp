/*
 * Drives the app's tab shell in a test window against a fake player on loopback, looking items up
 * by name and pressing them as a user would. The player is served first, then the window is shown,
 * then the session connects; lookups and presses go through `window`, so they need show() to have
 * succeeded. Plain presses retry when a page does not react, while the at-rest ones first wait
 * until the page, the window and the item have stopped moving. Failure comes back as false, null
 * or an empty string, which the test has to check.
 */
#include "connected_shell_stage.h"
#include <QElapsedTimer>
#include "providers/locale_provider.h"

#include "data/services/session/device_session.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include <QKeyEvent>
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

bool ConnectedShellStage::serveHandshake(const QString& serial, const QByteArray& features) {
    if (!player.start()) return false;
    player.setRoute("GET", "/service/connection",
                    FakeReply::json(QStringLiteral(R"({"code":1,"sn":"%1","deviceName":"Den"})").arg(serial).toUtf8()));
    player.setRoute("GET", "/service/ping", FakeReply::json(R"({"code":200})"));
    // `features` goes in as raw JSON, so "{}" yields "features":{} and a quoted string would not
    // be an object. Both values are given to one arg() call, so a percent sign and digit inside
    // `serial` is not taken for the second placeholder.
    player.setRoute("GET", "/service/capabilities",
                    FakeReply::json(QStringLiteral(R"({"code":200,"sn":"%1","phoneIp":"127.0.0.1","features":%2})")
                                        .arg(serial, QString::fromUtf8(features))
                                        .toUtf8()));
    player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
    player.setDefaultReply(FakeReply::json(R"({"code":200,"status":"success"})"));
    return true;
}

void ConnectedShellStage::useLanguage(const QString& language) {
    screen.app().localeProvider().setLanguageTag(language);
    // show() reads shellQml once, so a call after it would change the language but leave the
    // window unmirrored.
    if (screen.app().localeProvider().isRightToLeft()) shellQml = QmlScreenStage::mirroringShellWindow(0);
}

bool ConnectedShellStage::show() {
    window = screen.show(shellQml, QSize(1180, 820));
    return window != nullptr;
}

bool ConnectedShellStage::connectPlayer() {
    // The connect task finishing is not enough: the session's health is polled for up to 5 seconds
    // more, with events still running.
    if (!QCoro::waitFor(screen.app().deviceSession().connectToDeviceByIp(player.host()))) return false;
    return QTest::qWaitFor([&] { return screen.app().deviceSession().isCurrentDeviceHealthy(); }, 5000);
}

// Looked up afresh on each call, since QML may destroy and rebuild an item between two steps;
// don't keep the pointer across a wait.
QQuickItem* ConnectedShellStage::item(const QString& name) const {
    return QuickItems::findVisible(window->contentItem(), name);
}

bool ConnectedShellStage::waitFor(const QString& name, int ms) const {
    return QTest::qWaitFor([&] { return item(name) != nullptr; }, ms);
}

bool ConnectedShellStage::click(const QString& name, QQuickItem* within) {
    return QuickItems::pressWhereDrawn(window, name, within);
}

bool ConnectedShellStage::waitAndClick(const QString& name) { return waitFor(name) && click(name); }

bool ConnectedShellStage::clickIn(const QString& scope, const QString& name) {
    return QuickItems::pressPath(window, {scope, name});
}

namespace {
constexpr qint64 kStillForMs = 50;  // three animation ticks
}

bool ConnectedShellStage::waitAtRest(const QString& name) {
    // A place no centre is expected to have, so the first frame counts as a move and starts
    // `still` before its elapsed time is read.
    QPointF last(-1, -1);
    // Bounded by time, not by a count of frames: an idle machine draws a slide's frames
    // faster than a loaded one, and forty of them can pass before the slide ends.
    // For the same reason the item stays put across a few animation ticks, not just
    // two frames: a software renderer can draw two of them inside one tick.
    QElapsedTimer waited, still;
    waited.start();
    while (waited.elapsed() < 15'000) {
        if (!QuickItems::waitForFrame(window)) return false;
        QQuickItem* target = item(name);
        // An item that goes away ends the wait at once; it is not waited for to come back.
        if (!target) return false;
        // The centre in scene coordinates also moves when an ancestor slides: an item 100 wide at
        // scene x 20 has its centre at 70, and at 80 once its page has moved by 10.
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        if (at != last) {
            last = at;
            still.start();
        } else if (still.elapsed() >= kStillForMs) {
            return true;
        }
    }
    return false;
}

bool ConnectedShellStage::pressAtRest(const QString& name) { return waitAtRest(name) && click(name); }

// A press that cannot be made goes straight to the next attempt; one that lands gives the page 3
// seconds to show.
bool ConnectedShellStage::open(const QString& press, const QString& page) {
    for (int attempt = 0; attempt < 5; ++attempt)
        if (click(press) && waitFor(page, 3000)) return true;
    return false;
}

// A page that is not on screen to begin with counts as left, with no press made. The result of
// click() is ignored because the page may already be on its way out; the last lookup decides.
bool ConnectedShellStage::leave(const QString& back, const QString& page) {
    for (int attempt = 0; attempt < 3 && item(page); ++attempt) {
        click(back);
        (void)QTest::qWaitFor([&] { return item(page) == nullptr; }, 3000);
    }
    return item(page) == nullptr;
}

bool ConnectedShellStage::settled(const QString& name) {
    QQuickItem* target = item(name);
    QQuickItem* navigator = target ? AppNavigator::nearestNavigator(target) : nullptr;
    // An item with no navigator above it never counts as settled, so waiting on one runs into the
    // time limit.
    if (!navigator || screen.app().appNavigator().isTransitionLocked(navigator)) return false;
    // The nearest page route above the item decides alone; routes further out are not asked. An
    // item inside a navigator but under no such route passes once the navigator is unlocked.
    for (QQuickItem* p = target; p; p = p->parentItem())
        if (p->property("isAppPageRoute").toBool()) return !p->property("opening").toBool() && p->opacity() == 1.0;
    return true;
}

QQuickItem* ConnectedShellStage::searchResults(const QString& keyword) {
    qvariant_cast<MainTabController*>(item(QStringLiteral("shell"))->property("controller"))->tabTap(3);
    if (!waitFor(QStringLiteral("searchScreen"))) return nullptr;
    // A function written in QML takes its parameters as QVariant, so the keyword has to be wrapped
    // for the call to match.
    QMetaObject::invokeMethod(item(QStringLiteral("searchScreen")), "openResults", Q_ARG(QVariant, QVariant(keyword)));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = item(QStringLiteral("searchResultsPage"))) != nullptr; }, 10'000)) return nullptr;
    // The page has arrived when its left edge is within half a pixel of the window's: at x 590 it
    // is still sliding, at 0.3 it is there.
    return QTest::qWaitFor([&] { return qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 10'000) ? page : nullptr;
}

bool ConnectedShellStage::waitClick(const QString& name) {
    return QTest::qWaitFor([&] { return settled(name); }, 10'000) && click(name);
}

// Settled is asked again at the end because the two waits between take time, in which the
// navigator may have started another move.
bool ConnectedShellStage::readyForPress(const QString& name) {
    return QTest::qWaitFor([&] { return settled(name); }, 10'000) && QuickItems::waitAtRest(window) && waitAtRest(name) &&
           settled(name);
}

bool ConnectedShellStage::openAtRest(const QString& press, const QString& page) {
    for (int attempt = 0; attempt < 5; ++attempt)
        if (readyForPress(press) && click(press) && waitFor(page, 3000)) return true;
    // One more look, for a page that showed only after the last attempt's wait had run out.
    return item(page) != nullptr;
}

bool ConnectedShellStage::leaveAtRest(const QString& back, const QString& page) {
    for (int attempt = 0; attempt < 3 && item(page); ++attempt)
        if (readyForPress(back) && click(back)) (void)QTest::qWaitFor([&] { return item(page) == nullptr; }, 3000);
    return item(page) == nullptr;
}

// The click gives the field focus, and the keys then go to the window, which passes them on to the
// focused item. The whole text is compared, so a field that already held "ab" fails for "c".
bool ConnectedShellStage::typeText(const QString& name, const QString& text) {
    if (!click(name)) return false;
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() delivers before it returns, which is why events on the stack will do.
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
    QQuickItem* field = item(name);
    return field && field->property("text").toString() == text;
}

bool ConnectedShellStage::resizeTo(QSize size) {
    window->resize(size);
    // The content item takes the new size only once the window system's resize has been handled,
    // so it is polled.
    return QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); }, 5000);
}

QList<RecordedRequest> ConnectedShellStage::commands(const QString& action) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : player.requests("/music/command"))
        if (r.queryValue("action") == action) out << r;
    return out;
}

bool ConnectedShellStage::showToasts() {
    if (!window) return false;
    QQmlComponent host(&screen.engine());
    host.setData("import Vessany\nToastHost {}", QUrl());
    // Creation is split in two so that the item has its parent before completeCreate() runs its
    // completion handlers.
    auto* item = qobject_cast<QQuickItem*>(host.beginCreate(screen.engine().rootContext()));
    if (!item) return false;
    item->setParentItem(window->contentItem());
    // The visual parent does not own the item; this makes the window delete it.
    item->setParent(window);
    host.completeCreate();
    return item->parentItem() != nullptr;
}

QString ConnectedShellStage::shot(const QString& name) {
    // The stage speaks English: a Chinese text on screen that the app knows an
    // English form of missed the catalogue (titles from the player stay as sent).
    QStringList leaks;
    for (const QString& text : QuickItems::visibleHanTexts(window->contentItem()))
        if (localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text) != text) leaks << text;
    if (!leaks.isEmpty()) {
        qWarning().noquote() << "Untranslated text on screen:" << leaks;
        // An empty result means no picture was saved.
        return {};
    }
    return ScreenCapture::save(window, name, 500);
}
