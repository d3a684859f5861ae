#include "features/remote_screen/presentation/remote_control_touchpad_state.h"
#include <QSignalSpy>
#include <QTest>

// The directional pad's taps and swipes, on a 362-pixel pad unless a row says
// otherwise: what each contact presses, and that a contact presses once.
class TestRemoteControlTouchpadState : public QObject {
    Q_OBJECT

    // One contact along `path` (pad pixels); the presses it made, "ok" for confirm.
    static QStringList run(const QList<QPointF>& path, double size = 362) {
        RemoteControlTouchpadState pad;
        QStringList pressed;
        connect(&pad, &RemoteControlTouchpadState::direction, &pad, [&](const QString& w) { pressed << w; });
        connect(&pad, &RemoteControlTouchpadState::confirm, &pad, [&] { pressed << QStringLiteral("ok"); });
        pad.startContact(1, path.first().x(), path.first().y(), size, size);
        for (qsizetype i = 1; i < path.size(); ++i) pad.moveContact(1, path[i].x(), path[i].y(), size, size);
        pad.endContact(1, path.last().x(), path.last().y(), size, size);
        return pressed;
    }

private slots:
    void contacts_data() {
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<QStringList>("pressed");
        const QPointF centre(181, 181);
        QTest::newRow("tap in the centre confirms") << QList<QPointF>{centre} << QStringList{"ok"};
        // 5 units left of the left arrow's rectangle: inside the 8-unit margin.
        QTest::newRow("tap just beside the left arrow") << QList<QPointF>{{25, 181}} << QStringList{"left"};
        QTest::newRow("tap far beside it confirms") << QList<QPointF>{{15, 181}} << QStringList{"ok"};
        QTest::newRow("tap on the down arrow") << QList<QPointF>{{181, 300}} << QStringList{"down"};
        QTest::newRow("swipe 40 right, 10 up presses right once")
            << QList<QPointF>{centre, {187, 180}, {201, 177}, {213, 174}, {221, 171}, {240, 165}} << QStringList{"right"};
        QTest::newRow("drifting up first presses up")
            << QList<QPointF>{centre, {181, 176}, {200, 174}, {221, 174}} << QStringList{"up"};
        QTest::newRow("a swipe from the down arrow presses down")
            << QList<QPointF>{{181, 300}, {181, 280}, {181, 260}} << QStringList{"down"};
        QTest::newRow("equal x and y counts as vertical")
            << QList<QPointF>{centre, {184, 184}, {221, 221}} << QStringList{"down"};
        QTest::newRow("a short wobble is still a tap") << QList<QPointF>{centre, {186, 183}, {182, 181}} << QStringList{"ok"};
    }
    void contacts() {
        QFETCH(QList<QPointF>, path);
        QFETCH(QStringList, pressed);
        QCOMPARE(run(path), pressed);
    }

    void theArrowFollowsTheFingerALittle_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("move");
        QTest::addColumn<double>("travel");
        // On 181 pixels: 30 − 20 forwards at most, 60 backwards.
        QTest::newRow("181 px forwards") << 181.0 << 40.0 << 10.0;
        QTest::newRow("181 px backwards") << 181.0 << -40.0 << -60.0;
        QTest::newRow("362 px forwards") << 362.0 << 10.0 << 10.0;
        QTest::newRow("100 px cannot move forwards") << 100.0 << 20.0 << 0.0;
    }
    void theArrowFollowsTheFingerALittle() {
        QFETCH(double, size);
        QFETCH(double, move);
        QFETCH(double, travel);
        RemoteControlTouchpadState pad;
        // On the right arrow.
        const double x = size * 280 / 362, y = size / 2;
        pad.startContact(1, x, y, size, size);
        QCOMPARE(pad.activeDirection(), QStringLiteral("right"));
        pad.moveContact(1, x + move, y, size, size);
        QCOMPARE(pad.indicatorTravel(), travel);
        // A second finger is ignored; lifting the first springs back.
        pad.moveContact(2, x, y, size, size);
        QCOMPARE(pad.indicatorTravel(), travel);
        pad.endContact(1, x + move, y, size, size);
        QCOMPARE(pad.indicatorTravel(), 0.0);
        QVERIFY(!pad.contactActive());
    }

    void accessibilityActions() {
        RemoteControlTouchpadState pad;
        QSignalSpy direction(&pad, &RemoteControlTouchpadState::direction);
        QSignalSpy confirm(&pad, &RemoteControlTouchpadState::confirm);
        pad.press(QStringLiteral("up"));
        pad.confirmPress();
        QCOMPARE(direction.size(), 1);
        QCOMPARE(direction.first().first().toString(), QStringLiteral("up"));
        QCOMPARE(confirm.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRemoteControlTouchpadState)
#include "tst_remote_control_touchpad_state.moc"
