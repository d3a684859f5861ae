/*
 * Checks the static rule functions of the feedback controller by calling them directly, so no
 * controller object, network or window takes part. Times and errors go in as plain values, and a
 * count of seconds, a message or a list of label pieces comes out. Translated text never appears:
 * messages and labels are compared by catalogue key and argument. Three of the tests read their
 * rows from the _data function of the same name, which QTest runs first.
 */
#include "presentation/screens/settings/mobile_feedback_controller.h"
#include <QTest>
#include <QTimeZone>

// Makes std::optional<int> known to the meta-type system, through which QTest stores a column's
// values and QFETCH reads them back.
Q_DECLARE_METATYPE(std::optional<int>)

// The support page's numbers: what a cooldown shows, how a refusal's
// retry-after becomes one, and what the buttons say.
class TestMobileFeedbackRules : public QObject {
    Q_OBJECT
    using C = MobileFeedbackController;
    // Flattens label pieces into strings that compare easily: key feedbackRetryAfter with args
    // [60] becomes "feedbackRetryAfter(60)". Only the first argument is kept, so a difference in a
    // second one would not show.
    static QStringList keysOf(const QVariantList& pieces) {
        QStringList keys;
        for (const QVariant& p : pieces) {
            const QVariantMap m = p.toMap();
            const QVariantList args = m.value("args").toList();
            keys << m.value("key").toString() + (args.isEmpty() ? QString() : "(" + args.first().toString() + ")");
        }
        return keys;
    }

private slots:
    // The rows fit whole seconds left plus one, held between 0 and 60: 59,500 ms gives 59 + 1 =
    // 60, and 0 ms still gives 1. The count therefore reaches 0 a full second after the end.
    void remainingSeconds_data() {
        QTest::addColumn<qint64>("msToEnd");  // from now to the end; none below -10^9
        QTest::addColumn<int>("shown");
        QTest::newRow("no cooldown") << qint64(-2'000'000'000) << 0;
        QTest::newRow("at its start") << qint64(60'000) << 60;
        QTest::newRow("half a second in") << qint64(59'500) << 60;
        QTest::newRow("last second") << qint64(400) << 1;
        QTest::newRow("just ended") << qint64(0) << 1;
        QTest::newRow("under a second after") << qint64(-999) << 1;
        QTest::newRow("a second after") << qint64(-1000) << 0;
        QTest::newRow("never above 60") << qint64(300'000) << 60;
    }
    void remainingSeconds() {
        QFETCH(qint64, msToEnd);
        QFETCH(int, shown);
        const QDateTime now(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        // The column cannot hold "no end", so a value below -10^9 stands for it. Real offsets must
        // stay above that, about eleven and a half days in the past.
        const std::optional<QDateTime> end =
            msToEnd < -1'000'000'000 ? std::nullopt : std::optional(now.addMSecs(msToEnd));
        QCOMPARE(C::remainingSeconds(end, now), shown);
    }

    // A wait is held between 1 and 60 seconds, while a missing one stays missing and is not turned
    // into a default.
    void retryCooldown_data() {
        QTest::addColumn<std::optional<int>>("retryAfter");
        QTest::addColumn<std::optional<int>>("cooldown");
        QTest::newRow("none") << std::optional<int>() << std::optional<int>();
        QTest::newRow("300 caps at 60") << std::optional(300) << std::optional(60);
        QTest::newRow("0 is one second") << std::optional(0) << std::optional(1);
        QTest::newRow("negative is one second") << std::optional(-5) << std::optional(1);
        QTest::newRow("20 as is") << std::optional(20) << std::optional(20);
    }
    void retryCooldown() {
        QFETCH(std::optional<int>, retryAfter);
        QFETCH(std::optional<int>, cooldown);
        QCOMPARE(C::retryCooldown(MobileSupportError("x", QString("rate_limited"), retryAfter)), cooldown);
    }

    void errorMessages_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<int>>("retryAfter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("args");
        const std::optional<int> none;
        QTest::newRow("no player") << "missing_device_identity" << none << "feedbackDeviceRequired" << QVariantList{};
        QTest::newRow("unknown player") << "device_not_found" << none << "feedbackDeviceInvalid" << QVariantList{};
        // The message keeps the full 300 although the cooldown made from the same error is 60.
        QTest::newRow("rate limited shows the platform's wait") << "rate_limited" << std::optional(300)
                                                                << "feedbackRetryAfter" << QVariantList{300};
        // Without a wait the text falls back to 60, even though retryCooldown gives nothing for
        // such an error.
        QTest::newRow("rate limited without a wait") << "rate_limited" << none << "feedbackRetryAfter" << QVariantList{60};
        QTest::newRow("daily quota") << "daily_quota_exceeded" << none << "feedbackDailyQuota" << QVariantList{};
        QTest::newRow("storage full") << "storage_capacity_reached" << none << "feedbackStorageFull" << QVariantList{};
        QTest::newRow("network limit") << "ip_rate_limited" << none << "feedbackNetworkRateLimit" << QVariantList{};
        QTest::newRow("anything else") << "teapot" << none << "feedbackRequestFailed" << QVariantList{};
    }
    void errorMessages() {
        QFETCH(QString, code);
        QFETCH(std::optional<int>, retryAfter);
        QFETCH(QString, key);
        QFETCH(QVariantList, args);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(C::errorMessage(MobileSupportError("x", code, retryAfter)), (C::Message{key, args}));
    }

    // Work in progress wins over a cooldown: the logs label with 30 seconds left still says
    // uploading. The last flag of submitLabelOf puts a "submitted" piece before the wait.
    void labels() {
        QCOMPARE(keysOf(C::submitLabelOf(false, 0, false)), QStringList{"feedbackSubmit"});
        QCOMPARE(keysOf(C::submitLabelOf(true, 0, false)), QStringList{"feedbackSubmitting"});
        QCOMPARE(keysOf(C::submitLabelOf(false, 60, true)), (QStringList{"feedbackSubmittedButton", "feedbackRetryAfter(60)"}));
        QCOMPARE(keysOf(C::submitLabelOf(false, 12, false)), QStringList{"feedbackRetryAfter(12)"});
        QCOMPARE(keysOf(C::logsLabelOf(true, 30)), QStringList{"feedbackUploadingLogs"});
        QCOMPARE(keysOf(C::logsLabelOf(false, 0)), QStringList{"feedbackUploadLogsOnly"});
        QCOMPARE(keysOf(C::logsLabelOf(false, 5)), QStringList{"feedbackRetryAfter(5)"});
    }
};

QTEST_GUILESS_MAIN(TestMobileFeedbackRules)
#include "tst_mobile_feedback_rules.moc"
