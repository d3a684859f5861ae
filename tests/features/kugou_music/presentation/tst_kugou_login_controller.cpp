#include "features/kugou_music/application/kugou_login_provider.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "features/kugou_music/presentation/kugou_login_controller.h"
#include "kugou_stage.h"
#include <QSignalSpy>
#include <QTest>

// The login page's rules: the number's check per area, what a log may show,
// the area picker's place, and the send-code road with its countdown.
class TestKugouLoginController : public QObject {
    Q_OBJECT
    using C = KugouLoginController;

    struct LoginBench {
        KugouStage stage;
        std::unique_ptr<KugouAccountLinks> links;
        C controller{stage.clock};
        bool start() {
            if (!stage.start()) return false;
            stage.platform.answerData("/user/allow_area",
                                      QJsonArray{QJsonObject{{"name", "中国大陆"}, {"phone_code", "+86"}},
                                                 QJsonObject{{"name", "中国香港"}, {"phone_code", "+852"}}});
            stage.platform.serve("/user/mobile/code");
            links = std::make_unique<KugouAccountLinks>(stage.service.get(), stage.preferences);
            controller.setLinks(links.get());
            controller.start();
            return QTest::qWaitFor([&] { return controller.sendEnabled(); }, 10'000);
        }
    };

private slots:
    void numbersAreCheckedForTheirArea_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mainland with blanks") << "+86" << "138 0013 8000" << true;
        QTest::newRow("mainland not starting with 1") << "+86" << "23800138000" << false;
        QTest::newRow("mainland 10 digits") << "+86" << "1380013800" << false;
        QTest::newRow("hong kong 12 digits") << "+852" << "123456789012" << true;
        QTest::newRow("hong kong 13 digits") << "+852" << "1234567890123" << false;
        QTest::newRow("letters") << "+852" << "1234abcd" << false;
    }
    void numbersAreCheckedForTheirArea() {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        const KugouPhoneArea area{QStringLiteral("x"), code};
        QCOMPARE(C::isValidPhone(&area, number), valid);
        QVERIFY(!C::isValidPhone(nullptr, QStringLiteral("13800138000")));
    }

    void logsShowOnlyTheLastFourDigits() {
        QCOMPARE(C::maskedMobile(QStringLiteral("138 0013 8000")), QStringLiteral("****8000"));
        QCOMPARE(C::maskedMobile(QStringLiteral("123")), QStringLiteral("***"));
    }

    void pickerSitsOverThePhoneBox_data() {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("available");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QRectF>("expected");
        // width = min(anchor − 24, available − 32, 440); centred on the anchor, kept 16 from the edges.
        QTest::newRow("narrow window") << QRectF(24, 300, 372, 52) << QSizeF(420, 860) << 2 << QRectF(36, 300, 348, 128);
        QTest::newRow("wide anchor is capped") << QRectF(100, 200, 900, 52) << QSizeF(1180, 820) << 1 << QRectF(330, 200, 440, 72);
        QTest::newRow("no room below: moved up") << QRectF(24, 800, 372, 52) << QSizeF(420, 860) << 3 << QRectF(36, 660, 348, 184);
        QTest::newRow("loading: fixed 144") << QRectF(24, 300, 372, 52) << QSizeF(420, 860) << -1 << QRectF(36, 300, 348, 144);
    }
    void pickerSitsOverThePhoneBox() {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, available);
        QFETCH(int, rows);
        QFETCH(QRectF, expected);
        QVariantList heights;
        for (int i = 0; i < rows; ++i) heights << C::pickerRowHeight(20, 1);
        QCOMPARE(C::pickerGeometry(anchor, available.width(), available.height(), 0, 0, 0, heights, rows >= 0), expected);
    }

    void rowsGrowWithTheirNameAndTextScale() {
        QCOMPARE(C::pickerRowHeight(20, 1), 56.0);
        QCOMPARE(C::pickerRowHeight(20, 1.5), 62.0);
        QCOMPARE(C::pickerRowHeight(42, 1), 66.0);
    }

    // Two quick presses send one request; "60s" counts down to "1s" on the clock, then the button is back.
    void oneSendStartsTheCountdown() {
        LoginBench b;
        QVERIFY(b.start());
        QCOMPARE(b.controller.areaCode(), QStringLiteral("+86"));
        QSignalSpy toasts(&b.controller, &C::toast);
        b.controller.setPhone(QStringLiteral("138 0013 8000"));
        b.controller.sendCode();
        b.controller.sendCode();
        QTRY_COMPARE_WITH_TIMEOUT(b.controller.countdown(), 60, 10'000);
        QCOMPARE(b.stage.platform.count("/user/mobile/code"), 1);
        QCOMPARE(b.stage.platform.bodies("/user/mobile/code").first().value("mobile").toString(), QStringLiteral("13800138000"));
        QCOMPARE(toasts.last().first().toString(), QStringLiteral("验证码已发送"));
        QCOMPARE(b.controller.sendLabel(), QStringLiteral("60s"));
        QVERIFY(!b.controller.sendEnabled());
        // A new number empties the code, not the countdown.
        b.controller.setCode(QStringLiteral("1234"));
        QSignalSpy cleared(&b.controller, &C::codeCleared);
        b.controller.setPhone(QStringLiteral("13900139000"));
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(b.controller.code(), QString());
        b.stage.clock.advance(59'000);
        QCOMPARE(b.controller.sendLabel(), QStringLiteral("1s"));
        b.stage.clock.advance(1'000);
        QCOMPARE(b.controller.countdown(), 0);
        QCOMPARE(b.controller.sendLabel(), QStringLiteral("获取验证码"));
        QVERIFY(b.controller.sendEnabled());
        QCOMPARE(b.stage.clock.activeTimerCount(), 0);
    }

    void wrongNumberOrMissingCodeSendNothing() {
        LoginBench b;
        QVERIFY(b.start());
        QSignalSpy toasts(&b.controller, &C::toast);
        b.controller.setPhone(QStringLiteral("12345"));
        b.controller.sendCode();
        b.controller.login();
        b.controller.setPhone(QStringLiteral("13800138000"));
        b.controller.login();
        QCOMPARE(toasts.count(), 3);
        QCOMPARE(toasts.at(0).first().toString(), QStringLiteral("请输入正确的手机号"));
        QCOMPARE(toasts.at(2).first().toString(), QStringLiteral("请输入验证码"));
        QCOMPARE(b.stage.platform.count("/user/mobile/code") + b.stage.platform.count("/user/login"), 0);
    }

    // The stored area no longer offered: "+86"; choosing the same area again keeps the code.
    void areaChoiceIsRememberedAndKeepsTheCodeWhenUnchanged() {
        LoginBench b;
        b.stage.preferences.setValue(KugouLoginProvider::kPhoneCodeKey, QStringLiteral("+44"));
        QVERIFY(b.start());
        QCOMPARE(b.controller.areaCode(), QStringLiteral("+86"));
        b.controller.setCode(QStringLiteral("99"));
        QVERIFY(b.controller.beginPicking());
        QVERIFY(!b.controller.beginPicking());
        b.controller.endPicking(0);
        QCOMPARE(b.controller.code(), QStringLiteral("99"));
        QVERIFY(b.controller.beginPicking());
        b.controller.endPicking(1);
        QCOMPARE(b.controller.areaCode(), QStringLiteral("+852"));
        QCOMPARE(b.controller.code(), QString());
        QCOMPARE(b.stage.preferences.value(KugouLoginProvider::kPhoneCodeKey).toString(), QStringLiteral("+852"));
    }
};

QTEST_MAIN(TestKugouLoginController)
#include "tst_kugou_login_controller.moc"
