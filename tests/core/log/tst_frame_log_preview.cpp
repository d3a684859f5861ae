#include "core/log/frame_log_preview.h"
#include <QTest>

class TestFrameLogPreview : public QObject {
    Q_OBJECT
private slots:
    void masksSecretsAndShortens_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("preview");
        QTest::newRow("short frame unchanged") << R"({"type":"ping"})" << R"({"type":"ping"})";
        QTest::newRow("token and serial masked")
            << R"({"type":"login","token":"abc123","sn":"VSN-42","deviceSn":"X1","keyword":"jazz"})"
            << R"({"type":"login","token":"***","sn":"***","deviceSn":"***","keyword":"jazz"})";
        QTest::newRow("bare values masked") << R"({"password":12345,"n":1})" << R"({"password":"***","n":1})";
        QTest::newRow("typed text: kind and size only")
            << R"({"type":"input_text","text":"hunter2","timestamp":1})" << "input_text (52 chars)";
    }
    void masksSecretsAndShortens() {
        QFETCH(QString, frame);
        QFETCH(QString, preview);
        QCOMPARE(frameLogPreview(frame), preview);
    }

    void longFramesAreCut() {
        const QString frame = QStringLiteral("{\"type\":\"queue\",\"list\":\"") + QString(5000, u'x') + QStringLiteral("\"}");
        const QString preview = frameLogPreview(frame, 40);
        QVERIFY(preview.size() < 70);
        QVERIFY(preview.startsWith(frame.left(40)));
        QVERIFY(preview.endsWith(QStringLiteral("(%1 chars)").arg(frame.size())));
    }
};

QTEST_GUILESS_MAIN(TestFrameLogPreview)
#include "tst_frame_log_preview.moc"
