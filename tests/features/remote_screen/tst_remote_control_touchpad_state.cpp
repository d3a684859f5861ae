/*
 * Feeds contacts, as plain coordinates, into the pad's state object and checks which presses come
 * out, so no window or touch device is needed. A contact is started, moved and ended under an id
 * together with the pad's size, and the state answers with a direction or a confirm. Geometry is
 * given in a 362-unit design square, which is scaled to the pad's shorter side. The drawing and
 * the hit test are checked against each other, so an arrow reacts where it is seen.
 */
#include "features/remote_screen/presentation/remote_control_touchpad_state.h"
#include <QSignalSpy>
#include <QTest>

// The directional pad's taps and swipes, on a 362-pixel pad unless a row says
// otherwise: what each contact presses, and that a contact presses once.
class TestRemoteControlTouchpadState : public QObject {
    Q_OBJECT

    // One contact along `path` (pad pixels); the presses it made, "ok" for confirm.
    static QStringList run(const QList<QPointF>& path, double size = 362) {
        // Each call has a fresh pad, so no contact influences the next. The path needs at least
        // one point; with exactly one the loop is skipped and the contact is a tap. The signals
        // arrive during the calls, so the list is complete on return.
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
        // The left arrow begins at x = 30, so 15 is 15 units away and outside the 8-unit margin. A
        // tap that hits no arrow counts as confirm, wherever it lands.
        QTest::newRow("tap far beside it confirms") << QList<QPointF>{{15, 181}} << QStringList{"ok"};
        QTest::newRow("tap on the down arrow") << QList<QPointF>{{181, 300}} << QStringList{"down"};
        // The finger goes on to 59 right and 16 up after the press, and then lifts. Neither may
        // press again.
        QTest::newRow("swipe 40 right, 10 up presses right once")
            << QList<QPointF>{centre, {187, 180}, {201, 177}, {213, 174}, {221, 171}, {240, 165}} << QStringList{"right"};
        // The contact ends 40 right and only 7 up, so its final offset alone would say right. The
        // first 5 units straight up have already settled the direction.
        QTest::newRow("drifting up first presses up")
            << QList<QPointF>{centre, {181, 176}, {200, 174}, {221, 174}} << QStringList{"up"};
        // The finger moves 40 upwards, yet down is pressed: the arrow under the start of the
        // contact wins over the direction of the movement.
        QTest::newRow("a swipe from the down arrow presses down")
            << QList<QPointF>{{181, 300}, {181, 280}, {181, 260}} << QStringList{"down"};
        // Both offsets are 3 at first and 40 at the end, so the tie never resolves itself and the
        // rule has to pick an axis.
        QTest::newRow("equal x and y counts as vertical")
            << QList<QPointF>{centre, {184, 184}, {221, 221}} << QStringList{"down"};
        // The offset never exceeds 5 right and 2 down, too little for a swipe, so an unsteady
        // finger can still confirm.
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
        // Travel is in design units and the move in pixels. At 181 pixels the scale is 0.5, so 40
        // pixels are 80 units, which are cut to 60.
        QTest::newRow("181 px backwards") << 181.0 << -40.0 << -60.0;
        // At scale 1 pixels and units are the same, and 10 is below the limit, so the arrow
        // follows the finger exactly.
        QTest::newRow("362 px forwards") << 362.0 << 10.0 << 10.0;
        // The arrow rests 30 units from the edge, just 8.3 pixels on a pad this small. The limit
        // must stop at 0 here and not turn negative, which would push the arrow backwards.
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
        // The arrow is chosen as soon as the contact starts, before any movement.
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

    void arrowGeometry_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QPointF>("shifted");
        // Each arrow sits 30 units in from its edge, centred across; a shift of
        // 10 moves it along its own direction.
        QTest::newRow("left") << "left" << QRectF(30, 164.4118, 98.6078, 33.1765) << 0.0 << false
                              << QPointF(20, 164.4118);
        // The far edges follow from the square: 362 - 30 - 98.6078 = 233.3922, and across it (362
        // - 33.1765) / 2 = 164.4118. The right arrow is the left one mirrored, not turned.
        QTest::newRow("right") << "right" << QRectF(233.3922, 164.4118, 98.6078, 33.1765) << 0.0 << true
                               << QPointF(243.3922, 164.4118);
        // Upright arrows swap width and height. A left-pointing picture turned 90 degrees
        // clockwise points up, and turned the other way it points down.
        QTest::newRow("up") << "up" << QRectF(164.4118, 30, 33.1765, 98.6078) << 90.0 << false << QPointF(164.4118, 20);
        QTest::newRow("down") << "down" << QRectF(164.4118, 233.3922, 33.1765, 98.6078) << -90.0 << false
                              << QPointF(164.4118, 243.3922);
    }
    void arrowGeometry() {
        QFETCH(QString, word);
        QFETCH(QRectF, rect);
        QFETCH(double, rotation);
        QFETCH(bool, mirrored);
        QFETCH(QPointF, shifted);
        QVariantMap arrow;
        for (const QVariant& a : RemoteControlTouchpadState::arrows())
            if (a.toMap().value("word").toString() == word) arrow = a.toMap();
        // Fails when no arrow has this word; otherwise every value below would be read as 0.
        QVERIFY(!arrow.isEmpty());
        const QRectF drawn(arrow.value("x").toDouble(), arrow.value("y").toDouble(), arrow.value("width").toDouble(),
                           arrow.value("height").toDouble());
        // The expected numbers are rounded to four decimals, so they are compared with a tolerance
        // and the drawn rectangle is printed on failure.
        QVERIFY2(qAbs(drawn.left() - rect.left()) < 1e-3 && qAbs(drawn.top() - rect.top()) < 1e-3 &&
                     qAbs(drawn.width() - rect.width()) < 1e-3 && qAbs(drawn.height() - rect.height()) < 1e-3,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
        // The arrows are symmetric about the centre of the square.
        QVERIFY(qAbs(drawn.center().x() - 181) < 1e-3 || qAbs(drawn.center().y() - 181) < 1e-3);
        QCOMPARE(arrow.value("rotation").toDouble(), rotation);
        QCOMPARE(arrow.value("mirrored").toBool(), mirrored);
        // The picture is the left arrow's, turned to fit.
        QCOMPARE(arrow.value("imageWidth").toDouble() > arrow.value("imageHeight").toDouble(), true);
        // Drawn where the hit test looks for it.
        QCOMPARE(RemoteControlTouchpadState::hitDirection(drawn.center()), word);
        const QPointF at = RemoteControlTouchpadState::arrowPosition(word, 10);
        QVERIFY(qAbs(at.x() - shifted.x()) < 1e-3 && qAbs(at.y() - shifted.y()) < 1e-3);
        // With no shift the arrow has to rest exactly where it is drawn, or it would jump when a
        // contact begins or ends.
        QCOMPARE(RemoteControlTouchpadState::arrowPosition(word, 0), drawn.topLeft());
    }

    void theDesignSquareScalesToTheShorterSide_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::newRow("design size") << 362.0 << 362.0 << 1.0;
        // The shorter side decides: 181 / 362 = 0.5, however long the other side is.
        QTest::newRow("wide") << 800.0 << 181.0 << 0.5;
        QTest::newRow("tall") << 181.0 << 900.0 << 0.5;
        QTest::newRow("not laid out yet") << 0.0 << 0.0 << 0.0;
    }
    void theDesignSquareScalesToTheShorterSide() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, scale);
        QCOMPARE(RemoteControlTouchpadState::scaleFor(width, height), scale);
    }

    void accessibilityActions() {
        RemoteControlTouchpadState pad;
        QSignalSpy direction(&pad, &RemoteControlTouchpadState::direction);
        QSignalSpy confirm(&pad, &RemoteControlTouchpadState::confirm);
        // These calls press without any contact, so assistive tools can use the pad without
        // imitating a finger. Each gives a single signal, the same one a touch would.
        pad.press(QStringLiteral("up"));
        pad.confirmPress();
        QCOMPARE(direction.size(), 1);
        QCOMPARE(direction.first().first().toString(), QStringLiteral("up"));
        QCOMPARE(confirm.size(), 1);
    }
};

// A core application without a GUI is enough, since the state is a plain object that handles only
// numbers and signals.
QTEST_GUILESS_MAIN(TestRemoteControlTouchpadState)
#include "tst_remote_control_touchpad_state.moc"
