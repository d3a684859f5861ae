#include "fake_clock.h"
#include "features/remote_screen/domain/control_channel_messages.h"
#include "features/remote_screen/domain/legacy_gesture.h"
#include "features/remote_screen/domain/touch_stream_controller.h"
#include <QJsonDocument>
#include <QTest>

// The touch stream of the control channel, the older whole-gesture form and
// the channel's messages as written and read.
class TestTouchStream : public QObject {
    Q_OBJECT

    struct Recorder {
        FakeClock clock;
        QList<TouchStreamEvent> events;
        TouchStreamController controller{clock, [this](const TouchStreamEvent& e) { events.append(e); }, 16};
    };

private slots:
    void movesAreThinnedToOnePer16ms() {
        Recorder r;
        r.controller.handlePointerDown({100, 100});
        for (int i = 1; i <= 10; ++i) {
            r.clock.advance(10);
            r.controller.handlePointerMove({100.0 + i * 5, 100});
        }
        r.controller.handlePointerUp({160, 100});
        QList<double> movesAt;
        for (const auto& e : r.events)
            if (e.action == TouchStreamAction::Move) movesAt.append(e.x);
        // Sent at 20, 40, 60, 80, 100 ms: the moves at 10, 30, ... came too soon and are gone.
        QCOMPARE(movesAt, (QList<double>{110, 120, 130, 140, 150}));
        QCOMPARE(r.events.last().action, TouchStreamAction::Up);
        QCOMPARE(r.events.last().x, 160.0);
    }

    void tinyMovesAreNeverSent() {
        Recorder r;
        r.controller.handlePointerDown({10, 10});
        r.clock.advance(100);
        r.controller.handlePointerMove({10.4, 10});
        r.clock.advance(100);
        r.controller.handlePointerMove({10, 10.3});
        QCOMPARE(r.events.size(), 1);
        r.controller.handlePointerMove({10.5, 10});
        QCOMPARE(r.events.size(), 2);
    }

    void seqRunsOnAcrossGesturesAndCancelUsesLastPosition() {
        Recorder r;
        r.controller.handlePointerMove({1, 1});  // no gesture: ignored
        r.controller.handlePointerDown({1, 1});
        r.controller.handlePointerUp({1, 1});
        r.controller.handlePointerUp({1, 1});  // no gesture: ignored
        r.controller.handlePointerDown({5, 6});
        r.clock.advance(20);
        r.controller.handlePointerMove({7, 8});
        r.controller.cancelActiveGesture();
        r.controller.cancelActiveGesture();
        QList<qint64> seqs;
        for (const auto& e : r.events) seqs.append(e.seq);
        QCOMPARE(seqs, (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(r.events.last().action, TouchStreamAction::Cancel);
        QCOMPARE(QPointF(r.events.last().x, r.events.last().y), QPointF(7, 8));
        QCOMPARE(r.events.last().timestamp, r.clock.now().toMSecsSinceEpoch());
    }

    void touchStreamJsonKeepsThePlayersKeyOrder() {
        const TouchStreamEvent e{3, TouchStreamAction::Move, 960.5, 540, 1700000000123};
        QCOMPARE(e.toJson().toJson(),
                 QByteArray(R"({"type":"touch_stream","seq":3,"action":"move","x":960.5,"y":540,"timestamp":1700000000123})"));
        QCOMPARE(RemoteControlEvent::keyPress(5).toJson().toJson(),
                 QByteArray(R"({"type":"back_key","x":0,"y":0,"endX":null,"endY":null,"duration":null,"timestamp":5})"));
        QCOMPARE(ControlChannelMessages::touchInit(1920, 1080).toJson(),
                 QByteArray(R"({"type":"touch_init","version":1,"screen":{"width":1920,"height":1080}})"));
    }

    void legacyGesture_data() {
        QTest::addColumn<QList<QPointF>>("path");  // down, moves..., up
        QTest::addColumn<qint64>("heldMs");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("20 px away in 300 ms: swipe to the last point")
            << QList<QPointF>{{100, 100}, {120, 100}, {120, 100}} << qint64(300)
            << QByteArray(R"({"type":"swipe","x":100,"y":100,"endX":120,"endY":100,"duration":300,"timestamp":7})");
        QTest::newRow("still for 300 ms: click at the up point")
            << QList<QPointF>{{100, 100}, {101, 100}} << qint64(300)
            << QByteArray(R"({"type":"click","x":101,"y":100,"endX":null,"endY":null,"duration":null,"timestamp":7})");
        QTest::newRow("still for 800 ms: long press at the down point")
            << QList<QPointF>{{100, 100}, {110, 100}, {100, 100}} << qint64(800)
            << QByteArray(R"({"type":"long_press","x":100,"y":100,"endX":null,"endY":null,"duration":800,"timestamp":7})");
        QTest::newRow("out 30 px and back: still a swipe")
            << QList<QPointF>{{100, 100}, {130, 100}, {100, 100}} << qint64(200)
            << QByteArray(R"({"type":"swipe","x":100,"y":100,"endX":100,"endY":100,"duration":200,"timestamp":7})");
        QTest::newRow("held 15 s: capped at 10 s")
            << QList<QPointF>{{100, 100}, {100, 100}} << qint64(15000)
            << QByteArray(R"({"type":"long_press","x":100,"y":100,"endX":null,"endY":null,"duration":10000,"timestamp":7})");
    }
    void legacyGesture() {
        QFETCH(QList<QPointF>, path);
        QFETCH(qint64, heldMs);
        QFETCH(QByteArray, json);
        LegacyGesture gesture;
        const qint64 t0 = 1'700'000'000'000;
        std::optional<RemoteControlEvent> built;
        for (qsizetype i = 0; i < path.size(); ++i) {
            const bool last = i == path.size() - 1;
            const auto action = i == 0 ? TouchStreamAction::Down : last ? TouchStreamAction::Up : TouchStreamAction::Move;
            built = gesture.feed({i + 1, action, path[i].x(), path[i].y(), last ? t0 + heldMs : t0}, 7);
            QCOMPARE(built.has_value(), last);
        }
        QCOMPARE(built->toJson().toJson(), json);
        QVERIFY(!gesture.active());
    }

    void cancelledLegacyGestureSendsNothing() {
        LegacyGesture gesture;
        gesture.feed({1, TouchStreamAction::Down, 1, 1, 0}, 0);
        gesture.feed({2, TouchStreamAction::Cancel, 1, 1, 10}, 0);
        QVERIFY(!gesture.feed({3, TouchStreamAction::Up, 1, 1, 20}, 0));
    }

    void incomingMessages_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        using K = ControlChannelMessages::Incoming::Kind;
        QTest::newRow("touch_ready") << QByteArray(R"({"type":"touch_ready","width":1080,"height":1920})") << int(K::Pass);
        QTest::newRow("any touch_ type") << QByteArray(R"({"type":"touch_whatever"})") << int(K::Pass);
        QTest::newRow("input_focus") << QByteArray(R"({"type":"input_focus","field_id":"pw"})") << int(K::Pass);
        QTest::newRow("input_blur") << QByteArray(R"({"type":"input_blur"})") << int(K::Pass);
        QTest::newRow("lat_sample") << QByteArray(R"({"type":"lat_sample","t":1})") << int(K::Latency);
        QTest::newRow("unknown") << QByteArray(R"({"type":"hello"})") << int(K::Unrecognised);
        QTest::newRow("type not text") << QByteArray(R"({"type":5})") << int(K::Unrecognised);
        QTest::newRow("array") << QByteArray("[1]") << int(K::NotObject);
        QTest::newRow("not json") << QByteArray("touch_ready") << int(K::NotJson);
    }
    void incomingMessages() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        const auto incoming = ControlChannelMessages::classify(text);
        QCOMPARE(int(incoming.kind), kind);
        if (incoming.kind == ControlChannelMessages::Incoming::Kind::Pass)
            QCOMPARE(incoming.message, QJsonDocument::fromJson(text).object());
    }

    void typedTextNeverReachesTheLogLabel() {
        const OrderedJson typed = ControlChannelMessages::inputText(QStringLiteral("hunter2"), 12);
        const QString label = ControlChannelMessages::logLabel(typed);
        QVERIFY2(!label.contains(QLatin1String("hunter2")), qPrintable(label));
        QCOMPARE(label, QStringLiteral("input_text (%1 bytes)").arg(typed.toJson().size()));
        QCOMPARE(ControlChannelMessages::logLabel(QJsonObject{{"x", 1}}), QStringLiteral("raw (7 bytes)"));
    }
};

QTEST_GUILESS_MAIN(TestTouchStream)
#include "tst_touch_stream.moc"
