#include "focus_walk.h"
#include "presentation/navigation/app_navigator.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A keyboard user opens a page with Space and closes it again: the control
// that opened it holds the keys again, ringed, and the next Tab goes on from
// it, not from the top of the page below.
namespace {
QString focusedName(const QQuickItem* item) {
    return !item ? QStringLiteral("nothing")
                 : item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}
}  // namespace

class TestScreenFocusHandBack : public QObject {
    Q_OBJECT

    struct Stage {
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;
        QQuickItem* root = nullptr;
        explicit Stage(const QString& language) : qml(QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{language, {}}) {}
        bool show(int tab, QSize size) {
            window = qml.show(QmlScreenStage::mirroringShellWindow(tab), size);
            if (!window) return false;
            root = qml.app().appNavigator().rootNavigator();
            window->requestActivate();
            return root && QTest::qWaitForWindowActive(window);
        }
        QQuickItem* item(const QString& name) const { return QuickItems::findVisible(window->contentItem(), name); }
        bool unlocked() {
            return QTest::qWaitFor([&] { return !qml.app().appNavigator().isTransitionLocked(root); }, 10'000);
        }
        bool settled() { return unlocked() && QuickItems::waitAtRest(window); }
        // The first run's hint page pushed over the Devices tab at rest; its Next, once it shows.
        QQuickItem* openHintPage(QSize size) {
            if (!show(2, size) || !QTest::qWaitFor([&] { return item("addDeviceButton"); }) || !settled()) return nullptr;
            auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
            if (!qml.app().appNavigator().push(shell, QStringLiteral("DeviceAddInitialPage"), {{"rootNavigator", true}}))
                return nullptr;
            QQuickItem* next = nullptr;
            (void)QTest::qWaitFor([&] { return (next = item("nextButton")); });
            return next;
        }
    };

private slots:
    void theOpenerTakesTheKeysBack_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("closeKey");
        const struct {
            const char* opener;
            int tab;
            const char* page;
        } openers[] = {{"commonAppBarEdit", 0, "home-section-editor"}, {"addDeviceButton", 2, "deviceAddInitialPage"}};
        for (const auto& o : openers)
            for (const char* language : {"en", "ar"})
                for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                    for (const auto& [key, keyName] : {std::pair{int(Qt::Key_Escape), "Escape"}, std::pair{int(Qt::Key_Back), "Back"}})
                        QTest::addRow("%s %s %dx%d %s", o.opener, language, size.width(), size.height(), keyName)
                            << QString(language) << size << o.tab << QString(o.opener) << QString(o.page) << key;
    }
    void theOpenerTakesTheKeysBack() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, opener);
        QFETCH(QString, page);
        QFETCH(int, closeKey);
        Stage s(language);
        QVERIFY2(s.show(tab, size), qPrintable(s.qml.errorString()));
        QTRY_VERIFY(s.item(opener));
        QVERIFY(s.settled());
        QQuickItem* button = FocusWalk::tabTo(s.window, opener, 80);
        QVERIFY2(button, qPrintable(opener + " never reached by Tab"));
        // Where Tab goes from the opener while nothing has opened (itself, on a tab whose one stop it is).
        QTest::keyClick(s.window, Qt::Key_Tab);
        QQuickItem* after = s.window->activeFocusItem();
        QVERIFY(after);
        if (after != button) QTest::keyClick(s.window, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(button->hasActiveFocus());

        QTest::keyClick(s.window, Qt::Key_Space);
        QTRY_VERIFY(s.item(page));
        QVERIFY(s.settled());
        QVERIFY(!button->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key(closeKey));
        QTRY_VERIFY(!s.item(page));
        QVERIFY(s.settled());
        QVERIFY2(button->hasActiveFocus(), qPrintable("the keys are on " + focusedName(s.window->activeFocusItem())));
        QTRY_VERIFY2(FocusWalk::ringMissing(s.window, button).isEmpty(), qPrintable(FocusWalk::ringMissing(s.window, button)));
        ScreenCapture::save(s.window, QStringLiteral("focus_back_%1_%2_%3x%4").arg(opener, language).arg(size.width()).arg(size.height()), 0);
        QTest::keyClick(s.window, Qt::Key_Tab);
        QCOMPARE(focusedName(s.window->activeFocusItem()), focusedName(after));
        QCOMPARE(s.window->activeFocusItem(), after);
    }

    // The hint page's Next holds the keys as the page comes in, and says so with its ring:
    // Space leads on.
    void theHintPageRingsItsNext_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theHintPageRingsItsNext() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s(language);
        QQuickItem* next = s.openHintPage(size);
        QVERIFY2(next, qPrintable(s.qml.errorString()));
        QVERIFY(s.unlocked());
        QTRY_VERIFY(next->hasActiveFocus());
        QTRY_VERIFY2(FocusWalk::ringMissing(s.window, next).isEmpty(), qPrintable(FocusWalk::ringMissing(s.window, next)));
        QVERIFY(!ScreenCapture::save(s.window, "hint_next_ringed_" + suffix, 0).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Space);
        QTRY_VERIFY(s.item("deviceModelSelectionPage"));
    }

    // Next holds the keys as the hint page comes in, but never takes them from the user: Tab
    // once the page stands still moves them on within the page and they stay where Tab put them;
    // Shift+Tab brings them back. A Tab while the page still slides in never leaves them on the
    // page it covers, hidden once it stands.
    void theHintPageLetsTheKeysGo_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theHintPageLetsTheKeysGo() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Stage s(language);
        QQuickItem* next = s.openHintPage(size);
        QVERIFY2(next, qPrintable(s.qml.errorString()));
        QTRY_VERIFY(next->hasActiveFocus());
        // As the page still comes in.
        QTest::keyClick(s.window, Qt::Key_Tab);
        QVERIFY(s.settled());
        QQuickItem* page = s.item("deviceAddInitialPage");
        QVERIFY2(page->isAncestorOf(s.window->activeFocusItem()),
                 qPrintable(focusedName(s.window->activeFocusItem()) + " holds the keys, off the hint page"));
        // Once it stands still: Tab from Next moves on within the hint page, ringed there.
        QVERIFY(FocusWalk::tabTo(s.window, QStringLiteral("nextButton"), 20));
        QTest::keyClick(s.window, Qt::Key_Tab);
        QQuickItem* moved = s.window->activeFocusItem();
        QVERIFY2(moved && moved != next, qPrintable("Tab leaves the keys on " + focusedName(moved)));
        // On the hint page, not the Devices tab it covers.
        QVERIFY2(page->isAncestorOf(moved), qPrintable(focusedName(moved) + " is off the hint page"));
        QVERIFY(s.settled());
        QCOMPARE(s.window->activeFocusItem(), moved);
        QTRY_VERIFY2(FocusWalk::ringMissing(s.window, moved).isEmpty(), qPrintable(FocusWalk::ringMissing(s.window, moved)));
        QTest::keyClick(s.window, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(next->hasActiveFocus());
    }

    // A page pushed over the Devices tab slides in over it while that tab stays drawn: Tab and
    // Shift+Tab pressed as soon as the push returns keep the keys on the new page (or nowhere),
    // never on the tab it covers; once it stands they are on the page, and closing it gives
    // the tab's opener the keys back.
    void keysNeverLandUnderASlidingPage_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("first run en") << QStringLiteral("DeviceAddInitialPage") << QStringLiteral("en") << false;
        QTest::newRow("first run ar, closed") << QStringLiteral("DeviceAddInitialPage") << QStringLiteral("ar") << true;
        QTest::newRow("theme settings en") << QStringLiteral("ThemeSettingsScreen") << QStringLiteral("en") << false;
    }
    void keysNeverLandUnderASlidingPage() {
        QFETCH(QString, route);
        QFETCH(QString, language);
        QFETCH(bool, closeAfter);
        Stage s(language);
        QVERIFY2(s.show(2, QSize(1440, 900)), qPrintable(s.qml.errorString()));
        QTRY_VERIFY(s.item("addDeviceButton"));
        QVERIFY(s.settled());
        QQuickItem* opener = FocusWalk::tabTo(s.window, QStringLiteral("addDeviceButton"), 80);
        QVERIFY(opener);
        auto* shell = s.window->findChild<QQuickItem*>(QStringLiteral("shell"));
        auto* pushed = qobject_cast<QQuickItem*>(
            s.qml.app().appNavigator().push(opener, route, {{"rootNavigator", true}}));
        QVERIFY(pushed);
        const auto keysOffTheTab = [&](const char* when) {
            QQuickItem* focused = s.window->activeFocusItem();
            return focused && shell->isAncestorOf(focused)
                       ? QStringLiteral("%1: the keys are on %2 of the covered tab").arg(QLatin1String(when), focusedName(focused))
                       : QString();
        };
        for (const auto& [modifier, when] : {std::pair{Qt::NoModifier, "Tab 1"}, std::pair{Qt::NoModifier, "Tab 2"},
                                             std::pair{Qt::NoModifier, "Tab 3"}, std::pair{Qt::ShiftModifier, "Shift+Tab"}}) {
            QTest::keyClick(s.window, Qt::Key_Tab, modifier);
            const QString fault = keysOffTheTab(when);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QQuickItem* focused = s.window->activeFocusItem();
            QVERIFY2(!focused || focused == pushed || pushed->isAncestorOf(focused),
                     qPrintable(QStringLiteral("%1 puts the keys on %2").arg(QLatin1String(when), focusedName(focused))));
        }
        QVERIFY(s.settled());
        QQuickItem* focused = s.window->activeFocusItem();
        QVERIFY2(focused && pushed->isAncestorOf(focused), qPrintable("at rest the keys are on " + focusedName(focused)));
        if (!closeAfter) return;
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!s.item(QStringLiteral("deviceAddInitialPage")));
        QVERIFY(s.settled());
        QTRY_VERIFY2(opener->hasActiveFocus(), qPrintable("the keys are on " + focusedName(s.window->activeFocusItem())));
    }
};

QTEST_MAIN(TestScreenFocusHandBack)
#include "tst_screen_focus_hand_back.moc"
