/*
 * Drives the SMS login page in the real QML, starting from Discover's row: one test looks at the
 * placeholder texts at desktop sizes, the other signs in or goes back while the login request is
 * still pending. Each test builds its own stage and sets it signed out before it presses the row.
 * Presses alternate with waits, since a page or picker must settle before the next press can land.
 * Results are read from the screen and from the request bodies the fakes recorded.
 */
#include "kugou_account_stage.h"
#include "quick_items.h"
#include <QFont>

using namespace kugou_account_screen;

// Kugou's SMS login from Discover's row, over the real root, the fake
// player's Kugou routes and the fake open platform.
class TestScreenKugouAccountLogin : public QObject {
    Q_OBJECT

private slots:
    // The login's English placeholders stand whole in their fields at a desktop's widths.
    void placeholdersStayWhole_data() { QmlScreenStage::addDesktopSizes(); }
    void placeholdersStayWhole() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.kugou.loggedIn = false;
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        QVERIFY(s.rest(QStringLiteral("discoverApp-酷狗HIFI")) && s.click(QStringLiteral("discoverApp-酷狗HIFI")));
        QVERIFY(s.waitFor("kugou_login_code") && s.settle("kugou_login_code"));
        for (const char* name : {"kugou_login_mobile", "kugou_login_code"}) {
            QQuickItem* field = s.item(name);
            const QString hint = field->property("placeholderText").toString();
            // The hint must be in the window's language: an empty text, or one that still holds
            // this Chinese character, fails before any width is looked at.
            QVERIFY(!hint.isEmpty() && !hint.contains(QStringLiteral("请")));
            // The field draws its placeholder in a child item, found here by comparing texts. With
            // no match the pointer stays null, and the check below fails on it before it reaches
            // isVisible.
            QQuickItem* shown = nullptr;
            for (QQuickItem* child : field->childItems())
                if (child->property("text").toString() == hint) shown = child;
            QVERIFY2(shown && shown->isVisible(), name);
            // A text item that has elided its text still returns the full string, so only
            // truncated tells. On failure the message gives the width the text wants, the width it
            // has and the font size.
            QVERIFY2(!shown->property("truncated").toBool(),
                     qPrintable(QStringLiteral("%1: %2 wide in %3 at %4 px").arg(hint).arg(shown->implicitWidth()).arg(shown->width())
                                    .arg(shown->property("font").value<QFont>().pixelSize())));
        }
        QVERIFY(!s.shot("kugou_login_placeholders_" + suffix).isEmpty());
    }

    // Discover's Kugou row while signed out: the login page; the area picker; one code for two
    // quick presses and its countdown; signed in, "登录成功" and the section opens. Back while
    // the login runs: no toast and the section stays closed.
    void loginFromDiscover_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("backWhileLoggingIn");
        QTest::newRow("1180x820") << QSize(1180, 820) << false;
        QTest::newRow("420x860, back") << QSize(420, 860) << true;
    }
    void loginFromDiscover() {
        QFETCH(QSize, size);
        QFETCH(bool, backWhileLoggingIn);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        KugouAccountStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.kugou.loggedIn = false;
        // Queued before the login starts, so its request gets no answer and is still pending when
        // the test presses Back.
        if (backWhileLoggingIn) s.platform.queue("/user/login", FakeReply::hang());
        QVERIFY(s.waitAndClick("bottom-chrome-tab-1"));
        QVERIFY(s.waitAndClick("discoverTab0"));
        QVERIFY(s.rest(QStringLiteral("discoverApp-酷狗HIFI")) && s.click(QStringLiteral("discoverApp-酷狗HIFI")));
        QVERIFY(s.waitFor("kugou_login_mobile"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou_phone_area_button")->isEnabled(), true, 10'000);
        QVERIFY(s.settle("kugou_phone_area_button"));
        QVERIFY(s.click("kugou_phone_area_button"));
        QVERIFY(s.rest(QStringLiteral("kugou_phone_area_+65_Singapore")));
        QVERIFY(s.item(QStringLiteral("kugou_phone_area_+852_中国香港")));
        QVERIFY(!s.shot("kugou_login_area_picker_" + suffix).isEmpty());
        // A picked area is the one the phone box shows, and the one the picker marks next time.
        // The code as read, without the mark that keeps it left to right.
        const auto areaShown = [&] {
            // The pattern accepts a code with or without the leading mark, and the loop strips it,
            // so a marked +86 comes back as plain +86. Comparing the whole list also proves that
            // the button shows exactly one code.
            QStringList shown = QuickItems::visibleTexts(s.item("kugou_phone_area_button"), QRegularExpression(QStringLiteral("^\u200E?\\+")));
            for (QString& text : shown) text.remove(QChar(0x200E));
            return shown;
        };
        QCOMPARE(areaShown(), QStringList{QStringLiteral("+86")});
        QVERIFY(s.click(QStringLiteral("kugou_phone_area_+852_中国香港")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-phone-area-picker"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(areaShown(), QStringList{QStringLiteral("+852")}, 5000);
        QVERIFY(s.settle("kugou_phone_area_button"));
        QVERIFY(s.click("kugou_phone_area_button"));
        QVERIFY(s.rest(QStringLiteral("kugou_phone_area_+86_中国大陆")));
        QVERIFY(s.item(QStringLiteral("kugou_phone_area_+852_中国香港"))->property("record").toMap().value("selected").toBool());
        QVERIFY(!s.item(QStringLiteral("kugou_phone_area_+86_中国大陆"))->property("record").toMap().value("selected").toBool());
        // Picks the first area again, since the login body checked at the end must carry +86 and
        // not +852.
        QVERIFY(s.click(QStringLiteral("kugou_phone_area_+86_中国大陆")));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-phone-area-picker"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(areaShown(), QStringList{QStringLiteral("+86")}, 5000);
        QVERIFY(s.signIn("kugou_login_countdown_" + suffix));
        QCOMPARE(s.platform.bodies("/user/mobile/code").first().value("mobile").toString(), QStringLiteral("13800138000"));
        if (backWhileLoggingIn) {
            // Back must fall inside the login, so the press waits until the platform has counted
            // the request. Pressed earlier, it would only test leaving the page.
            QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/user/login") == 1, 10'000);
            QVERIFY(s.click("kugou-login-back"));
            QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile"), 5000);
            QVERIFY(s.waitFor(QStringLiteral("discoverApp-酷狗HIFI")));
            QVERIFY(!s.item("kugou-music-page"));
            // Neither outcome may be announced for a login the user has left, so the success and
            // the failure words are both ruled out once Discover's row is back on screen.
            QVERIFY(!s.toasted(QStringLiteral("登录成功")));
            QVERIFY(!s.toasted(QStringLiteral("登录失败")));
            return;
        }
        QVERIFY(s.waitToast(QStringLiteral("登录成功")));
        QVERIFY(s.waitFor("kugou-music-page"));  // the section page, pushed after the login
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou_login_mobile"), 5000);
        const QJsonObject body = s.platform.bodies("/user/login").first();
        QCOMPARE(body.value("openid").toString(), QStringLiteral("13800138000"));
        QCOMPARE(body.value("phone_code").toString(), QStringLiteral("+86"));
        // The player is told of the account through its own route; the last such request is read,
        // and its userId must be u-9.
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/kugou/music/auth/apply").last().body).object().value("userId").toString(),
                 QStringLiteral("u-9"));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouAccountLogin)
#include "tst_screen_kugou_account_login.moc"
