/*
 * Checks the SMS login and the choice of a phone area, from the requests sent to what ends up
 * stored. A login granted by the platform is first handed to the player and kept only if the
 * player takes it. Phone areas are parsed from the platform's list by the service, and
 * KugouLoginProvider loads them, picks one and remembers the user's choice in the preferences. The
 * provider tests therefore set up the area answer, and any remembered code, before loading.
 */
#include "features/kugou_music/application/kugou_login_provider.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_phone_areas.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace kugou_login_test {
QJsonArray areaList() {
    // Only Hong Kong and mainland China survive parsing, in this order and with " +86 " trimmed.
    // The code +0, the blank name and the code given as a number are each dropped.
    return {QJsonObject{{"name", "香港"}, {"phone_code", "+852"}}, QJsonObject{{"name", "中国大陆"}, {"phone_code", " +86 "}},
            QJsonObject{{"name", "Bad"}, {"phone_code", "+0"}}, QJsonObject{{"name", "  "}, {"phone_code", "+1"}},
            QJsonObject{{"name", "Macau"}, {"phone_code", 853}}};
}
}  // namespace kugou_login_test
using namespace kugou_login_test;

// The SMS login (handed to the player before it is stored) and the login page's phone areas.
class TestKugouLogin : public QObject {
    Q_OBJECT
private slots:
    void smsLoginGoesToThePlayerFirst_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void smsLoginGoesToThePlayerFirst() {
        QFETCH(bool, refused);
        KugouStage s;
        QVERIFY(s.start());
        // The player has no login of its own, so the account can only come from the SMS login.
        s.kugou.loggedIn = false;
        s.kugou.refuseAuthApply = refused;
        s.platform.answerData("/user/login", QJsonObject{{"userid", "u-9"}, {"token", "tok-9"}, {"expire", qint64(4'102'444'800)}});
        // Blanks are dropped around the code and the area, and inside the phone number too, as the
        // body checked below shows.
        const auto login = s.finish(s.service->auth()->loginWithSmsCode(" 123456 ", "138 0013 8000", " +86 "));
        QVERIFY(login);
        const QJsonObject body = s.platform.bodies("/user/login").first();
        QCOMPARE(body.value("account_type").toInt(), 87);
        QCOMPARE(body.value("openid").toString(), QStringLiteral("13800138000"));
        QCOMPARE(body.value("access_token").toString(), QStringLiteral("123456"));
        QCOMPARE(body.value("phone_code").toString(), QStringLiteral("+86"));
        // There is no account yet at this point, so the request goes out under a placeholder user.
        QCOMPARE(body.value("userid").toString(), QStringLiteral("anonymous"));
        QCOMPARE(s.platform.faults, QStringList());
        // Checked for both rows: the player is offered the new login even when it goes on to
        // refuse it.
        const QJsonObject apply = QJsonDocument::fromJson(s.player.requests("/kugou/music/auth/apply").last().body).object();
        QCOMPARE(apply.value("userId").toString(), QStringLiteral("u-9"));
        const auto stored = s.finish(s.service->auth()->getStoredAuthState());
        if (refused) {
            QVERIFY(!login->ok());
            QCOMPARE(login->message(), QStringLiteral("登录态同步到横屏设备失败"));
            // The platform did grant u-9, yet nothing may be stored, or the app would be signed in
            // while the player is not.
            QVERIFY(!stored->has_value());
        } else {
            QVERIFY(login->ok());
            QCOMPARE((*stored)->userId, QStringLiteral("u-9"));
        }
    }

    void areasParseAndValidateNumbers() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/user/allow_area", areaList());
        const auto areas = s.finish(s.service->phoneAreas()->fetchAllowedPhoneAreas());
        QVERIFY(areas && areas->ok());
        QCOMPARE(areas->value().size(), 2);
        const KugouPhoneArea& hk = *areas->value().at(0);
        const KugouPhoneArea& cn = *areas->value().at(1);
        QCOMPARE(cn.phoneCode, QStringLiteral("+86"));
        QVERIFY(cn.isValidMobile("138 0013 8000"));
        // Same length as the valid number above, but a mainland mobile number has to start with 1.
        QVERIFY(!cn.isValidMobile("23800138000"));
        // The area code's digits count towards the limit of 15.
        QVERIFY(hk.isValidMobile("123456789012"));    // 3 + 12 digits
        QVERIFY(!hk.isValidMobile("1234567890123"));  // 16
        QVERIFY(!hk.isValidMobile("12a4"));
        // Data that is an object and not an array fails the whole call with a message, where a bad
        // entry in a real list is just skipped.
        s.platform.answerData("/user/allow_area", QJsonObject{{"list", 1}});
        const auto notList = s.finish(s.service->phoneAreas()->fetchAllowedPhoneAreas());
        QCOMPARE(notList->message(), QStringLiteral("获取手机地区失败，请重试"));
    }

    void providerPreselectsTheRememberedAreaThenMainland_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("selected");
        QTest::newRow("remembered") << "+852" << "+852";
        // Falls back to +86 although +852 comes first in the list, so the default is not simply
        // the first area.
        QTest::newRow("not listed") << "+44" << "+86";
        QTest::newRow("none") << "" << "+86";
    }
    void providerPreselectsTheRememberedAreaThenMainland() {
        QFETCH(QString, remembered);
        QFETCH(QString, selected);
        KugouStage s;
        QVERIFY(s.start());
        // Written before the load, which is when the remembered code is matched against the listed
        // areas. The empty row leaves the key unset.
        if (!remembered.isEmpty()) s.preferences.setValue(KugouLoginProvider::kPhoneCodeKey, remembered);
        s.platform.answerData("/user/allow_area", areaList());
        KugouLoginProvider login(*s.service->phoneAreas(), s.preferences);
        QVERIFY(s.finish(login.loadPhoneAreas()));
        QVERIFY(!login.isLoading() && !login.loadFailed());
        QCOMPARE(login.selectedArea()->phoneCode, selected);
    }

    void providerTakesOnlyListedAreasAndRemembersTheChoice() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/user/allow_area", areaList());
        KugouLoginProvider login(*s.service->phoneAreas(), s.preferences);
        QVERIFY(s.finish(login.loadPhoneAreas()));
        const KugouPhoneAreaRef hk = login.areas().first();
        // Areas are matched by the shared object and not by value, so a caller must pass one taken
        // from areas().
        QVERIFY(!login.selectArea(std::make_shared<const KugouPhoneArea>(*hk)));  // same content, another area
        QVERIFY(login.selectArea(hk));
        // Choosing the area that is already selected reports no change.
        QVERIFY(!login.selectArea(hk));
        QCOMPARE(s.preferences.value(KugouLoginProvider::kPhoneCodeKey).toString(), QStringLiteral("+852"));
    }

    void failedLoadKeepsTheAreasAndDisposedLoadTellsNoOne() {
        KugouStage s;
        QVERIFY(s.start());
        s.platform.answerData("/user/allow_area", areaList());
        KugouLoginProvider login(*s.service->phoneAreas(), s.preferences);
        QVERIFY(s.finish(login.loadPhoneAreas()));
        s.platform.answer("/user/allow_area", FakeReply::json(R"({"error_code":1,"status":0,"error_msg":""})"));
        // This only says that the load came to an end; whether it worked is told by loadFailed().
        // The two areas from the first load stay usable.
        QVERIFY(s.finish(login.loadPhoneAreas()));
        QVERIFY(login.loadFailed());
        QCOMPARE(login.areas().size(), 2);

        KugouLoginProvider gone(*s.service->phoneAreas(), s.preferences);
        QSignalSpy changed(&gone, &KugouLoginProvider::changed);
        auto load = gone.loadPhoneAreas();
        // The load announces itself before it first waits, so one signal has come already.
        QCOMPARE(changed.size(), 1);
        // Disposed while the request is still open. The load must then run to its end without
        // touching the provider's state or sending a second signal.
        gone.dispose();
        QVERIFY(s.finish(std::move(load)));
        QCOMPARE(changed.size(), 1);
        // The state stays frozen as it was at dispose(), so loading is still true and the areas
        // that arrived are not taken.
        QVERIFY(gone.isLoading() && gone.areas().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKugouLogin)
#include "tst_kugou_login.moc"
