/*
 * Covers the auto-rotate switch from the size test that makes a device a tablet to the value kept
 * in the preferences. The provider gets its tablet check as a function, so phone and tablet can be
 * played without a screen, and its store from outside, so several providers can share one. The
 * last test makes storing fail and follows the failure to the callback that tells the user.
 */
#include "providers/app_orientation_mode.h"
#include "platform/preferences_plugin.h"
#include "tiny_tmpfs.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TestAppOrientationMode : public QObject {
    Q_OBJECT
private slots:
    void tabletIsShortestSideOf600_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("tablet");
        // The shortest side is compared unrounded: 599.5 is still below 600, while exactly 600 is
        // enough.
        QTest::newRow("599.5 wide") << QSizeF(599.5, 1000) << false;
        QTest::newRow("600 high") << QSizeF(1000, 600) << true;
    }
    void tabletIsShortestSideOf600() {
        QFETCH(QSizeF, size);
        QFETCH(bool, tablet);
        QCOMPARE(AppOrientationMode::isTabletSize(size), tablet);
    }

    void orientationsFollowTheSetting() {
        const auto portrait = Qt::PortraitOrientation | Qt::InvertedPortraitOrientation;
        // Both flags have to be set to get the empty orientation set; if either is false, the
        // result is portrait, upright or upside down.
        QCOMPARE(AppOrientationMode::orientations(true, true), Qt::ScreenOrientations());
        QCOMPARE(AppOrientationMode::orientations(true, false), portrait);
        QCOMPARE(AppOrientationMode::orientations(false, true), portrait);
    }

    void autoRotateOnlyOnTablets() {
        PreferencesPlugin store;
        // The phone goes first because the store is shared: once the tablet has written the key,
        // its absence could no longer be checked.
        AppOrientationMode phone(store, [] { return false; });
        phone.setAutoRotate(true);
        QVERIFY(!phone.isAutoRotate());
        QVERIFY(!store.contains("auto_rotate_tablet"));

        AppOrientationMode tablet(store, [] { return true; });
        QSignalSpy changed(&tablet, &AppOrientationMode::isAutoRotateChanged);
        tablet.setAutoRotate(true);
        QVERIFY(tablet.isAutoRotate());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.value("auto_rotate_tablet"), QVariant(true));

        AppOrientationMode nextRun(store, [] { return true; });
        // A new provider on the same store takes up the saved value in initialize(), as after a
        // restart.
        nextRun.initialize();
        QVERIFY(nextRun.isAutoRotate());
    }

    // The rotation switch (offered where the platform holds the window's
    // orientation, never on the desktop) with its folder read-only: the
    // switch stays as stored and the user is told once, and why.
    void aRotationThatCannotBeStoredStaysOffAndSaysSo() {
        TinyTmpfs fs(64 * 1024);
        SKIP_UNLESS_TMPFS(fs);
        PreferencesPlugin store(fs.path() + "/preferences.json");
        // Declared before the provider, whose callback holds a reference to it, so it outlives
        // that callback.
        QList<PreferencesPlugin::WriteFailure> told;
        AppOrientationMode tablet(store, [] { return true; }, [&told](PreferencesPlugin::WriteFailure why) { told << why; });
        QVERIFY(fs.remountReadOnly());
        QSignalSpy changed(&tablet, &AppOrientationMode::isAutoRotateChanged);
        // Qt Test also fails a test whose ignored message does not arrive, so these two lines
        // demand both warnings and must stand before the call that causes them.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preference file not saved"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a setting was not stored"));
        tablet.setAutoRotate(true);
        QVERIFY(!tablet.isAutoRotate());
        QVERIFY(!store.contains("auto_rotate_tablet"));
        QCOMPARE(told, QList<PreferencesPlugin::WriteFailure>{PreferencesPlugin::WriteFailure::readOnly});
        QCOMPARE(changed.count(), 1);  // the switch reads the stored value again
    }
};

QTEST_GUILESS_MAIN(TestAppOrientationMode)
#include "tst_app_orientation_mode.moc"
