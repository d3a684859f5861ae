#include "features/kugou_music/domain/kugou_audition_window.h"
#include <QJsonArray>
#include <QTest>

namespace {
ThirdPartyMusicInfo previewTrack(qint64 beginMs, qint64 endMs) {
    ThirdPartyMusicInfo info;
    info.title = QStringLiteral("Song");
    info.metadataKeySource = QStringLiteral("com.vessany.kugouhifi");
    info.isAudition = true;
    info.trialBeginMs = beginMs;
    info.trialEndMs = endMs;
    return info;
}
}  // namespace

class TestKugouAuditionWindow : public QObject {
    Q_OBJECT
private slots:
    void mapsDevicePositionsIntoTheWindow_data() {
        QTest::addColumn<qint64>("beginMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("shown");
        QTest::newRow("45 s inside 30..90") << qint64(30'000) << qint64(90'000) << 45.0 << 15.0;
        QTest::newRow("29.8 s just before the window") << qint64(30'000) << qint64(90'000) << 29.8 << 0.0;
        QTest::newRow("95 s beyond the window stays") << qint64(30'000) << qint64(90'000) << 95.0 << 95.0;
        QTest::newRow("90.2 s within the edge slack") << qint64(30'000) << qint64(90'000) << 90.2 << 60.0;
        QTest::newRow("window from 0 is not shifted") << qint64(0) << qint64(60'000) << 45.0 << 45.0;
    }
    void mapsDevicePositionsIntoTheWindow() {
        QFETCH(qint64, beginMs);
        QFETCH(qint64, endMs);
        QFETCH(double, position);
        QFETCH(double, shown);
        const std::optional<ThirdPartyMusicInfo> current = previewTrack(beginMs, endMs);
        const auto limit = KugouAuditionWindow::limitSeconds(current);
        QVERIFY(limit.has_value());
        QCOMPARE(*limit, 60.0);
        QCOMPARE(KugouAuditionWindow::normalizePositionSeconds(current, position, *limit), shown);
    }

    void limitNeedsAPreviewWithAWindow_data() {
        QTest::addColumn<bool>("audition");
        QTest::addColumn<qint64>("beginMs");
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<double>("limit");  // 0: none
        QTest::newRow("preview 30..90") << true << qint64(30'000) << qint64(90'000) << 60.0;
        QTest::newRow("end not after start") << true << qint64(90'000) << qint64(90'000) << 0.0;
        QTest::newRow("not a preview") << false << qint64(30'000) << qint64(90'000) << 0.0;
    }
    void limitNeedsAPreviewWithAWindow() {
        QFETCH(bool, audition);
        QFETCH(qint64, beginMs);
        QFETCH(qint64, endMs);
        QFETCH(double, limit);
        auto info = previewTrack(beginMs, endMs);
        info.isAudition = audition;
        QCOMPARE(KugouAuditionWindow::limitSeconds(info).value_or(0.0), limit);
    }

    void atLimitWithQuarterSecondSlack() {
        const std::optional<ThirdPartyMusicInfo> current = previewTrack(0, 60'000);
        QVERIFY(KugouAuditionWindow::isAtLimit(current, 60, 59.75));
        QVERIFY(!KugouAuditionWindow::isAtLimit(current, 60, 59.7));
        QVERIFY(!KugouAuditionWindow::isAtLimit(std::nullopt, 60, 60));
    }

    void decodesEveryPayloadShape_data() {
        QTest::addColumn<QJsonValue>("payload");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("hasError");
        QTest::newRow("object") << QJsonValue(QJsonObject{{"trialEndMs", 9}}) << "trialEndMs" << QJsonValue(9) << false;
        QTest::newRow("object text") << QJsonValue(R"( {"trialEndMs":9} )") << "trialEndMs" << QJsonValue(9) << false;
        QTest::newRow("bare flag text") << QJsonValue(" true ") << "isKugouAudition" << QJsonValue("true") << false;
        QTest::newRow("bool") << QJsonValue(false) << "isKugouAudition" << QJsonValue(false) << false;
        QTest::newRow("broken object text") << QJsonValue("{oops}") << "isKugouAudition" << QJsonValue("{oops}") << true;
        QTest::newRow("array text") << QJsonValue("[1]") << "isKugouAudition" << QJsonValue("[1]") << false;
    }
    void decodesEveryPayloadShape() {
        QFETCH(QJsonValue, payload);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, hasError);
        QString error;
        const QJsonObject map = KugouAuditionWindow::decodePayload(payload, &error);
        QCOMPARE(map.value(key), value);
        QCOMPARE(!error.isEmpty(), hasError);
        if (key == "isKugouAudition") QCOMPARE(map.value("metadata_key_source").toString(), QString("com.vessany.kugouhifi"));
    }
};

QTEST_GUILESS_MAIN(TestKugouAuditionWindow)
#include "tst_kugou_audition_window.moc"
