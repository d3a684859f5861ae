#include "providers/app_orientation_mode.h"
#include "platform/preferences_plugin.h"
#include <QSignalSpy>
#include <QTest>

class TestAppOrientationMode : public QObject {
    Q_OBJECT
private slots:
    void tabletIsShortestSideOf600_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("tablet");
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
        QCOMPARE(AppOrientationMode::orientations(true, true), Qt::ScreenOrientations());
        QCOMPARE(AppOrientationMode::orientations(true, false), portrait);
        QCOMPARE(AppOrientationMode::orientations(false, true), portrait);
    }

    void autoRotateOnlyOnTablets() {
        PreferencesPlugin store;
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
        nextRun.initialize();
        QVERIFY(nextRun.isAutoRotate());
    }
};

QTEST_GUILESS_MAIN(TestAppOrientationMode)
#include "tst_app_orientation_mode.moc"
