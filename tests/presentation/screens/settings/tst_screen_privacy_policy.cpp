#include "layout_check.h"
#include "my_app.h"
#include "platform/plugin_registry.h"
#include "platform/web_view_plugin.h"
#include "web_engine_test_main.h"
#include "presentation/shell/shell_services.h"
#include "providers/privacy_consent_service.h"
#include "qml_item_search.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// The privacy policy page, reached from the Settings tab over the real root,
// showing a local copy of the policy site: a language label, its toggle and a
// language bar, as the page script expects them.
namespace {
constexpr char kPolicyPage[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>site</title></head><body style="background:#fff">
<div class="lang-bar"><span class="lang-current">中文</span><button class="lang-switch-btn">EN</button></div>
<h1>隐私政策 / Privacy Policy</h1><p>Local copy of the policy.</p>
<script>
document.querySelector('.lang-switch-btn').addEventListener('click', function () {
  document.querySelector('.lang-current').textContent = 'English';
  location.hash = 'switched';
});
</script></body></html>)html";

// The policy's local copy comes to `path`, where the page found nothing before.
bool putPolicyAt(const QString& path) {
    QFile page(path);
    return page.open(QIODevice::WriteOnly) && page.write(kPolicyPage) == qint64(sizeof(kPolicyPage) - 1);
}
}  // namespace

class TestScreenPrivacyPolicy : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    struct Stage {
        // Only the web view from the platform: the page asks the current registry.
        PluginRegistry platform;
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;

        explicit Stage(const LocaleProvider::Locale& locale = {"en", "US"}) : qml(QmlScreenStage::loopbackIsLan(), locale) {
            platform.registrarFor(QStringLiteral("WebViewPlugin"))->addPlugin(std::make_unique<WebViewPlugin>());
            PluginRegistry::setCurrent(&platform);
        }
        ~Stage() { PluginRegistry::setCurrent(nullptr); }
        bool start(QSize size) {
            window = qml.show(QmlScreenStage::mirroringShellWindow(4), size);
            return window && QTest::qWaitFor([&] { return item("settingsScreen"); }, 10'000);
        }
        QQuickItem* item(const QString& name) const { return QmlItemSearch::find(window->contentItem(), name); }
        bool press(const QString& name) { return QuickItems::pressWhereDrawn(window, name); }
        QObject* controller() const {
            QQuickItem* page = item("privacyPolicyScreen");
            return page ? page->property("controller").value<QObject*>() : nullptr;
        }
        QQuickItem* view() const {
            QQuickItem* page = item("privacyPolicyScreen");
            return page ? page->property("webView").value<QQuickItem*>() : nullptr;
        }
        QString shot(const QString& name) { return ScreenCapture::save(window, name, 500); }
    };

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Opens from Settings with the withdraw action; a missing page shows the
    // failure until Reload finds it; the script switches the site to the
    // app's language; the selector loads the other language; withdrawing
    // removes the consent.
    void loadSwitchReloadAndWithdraw_data() { QmlScreenStage::addWindowSizes(); }
    void loadSwitchReloadAndWithdraw() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        const QString path = m_dir.filePath("policy_" + suffix + ".html");
        QFile::remove(path);
        Stage s;
        QVERIFY2(s.start(size), qPrintable(s.qml.errorString()));
        MyApp& app = s.qml.app();
        app.shellServices().setPrivacyPolicyRoot(QUrl::fromLocalFile(path));
        QVERIFY(app.privacyConsent().acceptCurrentPolicy());

        QVERIFY(QTest::qWaitFor([&] { return s.press("settings-privacy") || s.item("privacyPolicyScreen"); }, 5000));
        QTRY_VERIFY(s.controller());
        QVERIFY(s.item("privacyPolicyWithdraw"));
        // Not there yet: the failure view and the title bar's reload.
        QTRY_VERIFY_WITH_TIMEOUT(s.controller()->property("failed").toBool(), 60000);
        // The title bar's reload where it has room beside the title, else Retry.
        const QString reload = size.width() >= 520 ? "privacyPolicyReload" : "privacyPolicyRetry";
        QTRY_VERIFY(s.item(reload));
        QVERIFY(s.item("privacyPolicyRetry"));
        QVERIFY(!s.shot("privacy_failed_" + suffix).isEmpty());

        QVERIFY(putPolicyAt(path));
        QVERIFY(s.press(reload));
        QTRY_VERIFY(!s.controller()->property("failed").toBool());
        QQuickItem* view = s.view();
        QVERIFY(view);
        // English app, Chinese site: the script clicks the toggle once and sets the title.
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QString("Privacy Policy"), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl().fragment(), QString("switched"), 10000);
        QCOMPARE(QUrlQuery(view->property("url").toUrl()).queryItemValue("lang"), QString("en"));
        QTRY_VERIFY(!s.controller()->property("loading").toBool());
        QVERIFY(!s.item("privacyPolicyNotice"));
        QVERIFY(!s.shot("privacy_english_" + suffix).isEmpty());

        // The selector loads the Chinese policy with the Chinese Accept-Language.
        QVERIFY(s.press("privacyPolicyLanguage-zh"));
        QTRY_COMPARE(QUrlQuery(view->property("url").toUrl()).queryItemValue("lang"), QString("zh"));
        QCOMPARE(view->property("profile").value<QObject*>()->property("httpAcceptLanguage").toString(),
                 QString("zh-CN,zh;q=0.9"));
        QCOMPARE(s.controller()->property("language").toString(), QString("zh"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.controller()->property("loading").toBool(), 60000);
        QVERIFY(!s.shot("privacy_chinese_" + suffix).isEmpty());

        // Cancel keeps the consent; confirming removes it.
        QVERIFY(s.press("privacyPolicyWithdraw"));
        QTRY_VERIFY(s.item("privacyWithdrawConfirm"));
        QVERIFY(!s.shot("privacy_withdraw_" + suffix).isEmpty());
        QVERIFY(s.press("privacyWithdrawCancel"));
        QTRY_VERIFY(!s.item("privacyWithdrawConfirm"));
        QVERIFY(app.privacyConsent().hasAcceptedCurrentPolicy());
        QVERIFY(s.press("privacyPolicyWithdraw"));
        QTRY_VERIFY(s.item("privacyWithdrawConfirm"));
        QVERIFY(s.press("privacyWithdrawConfirm"));
        QTRY_VERIFY(!app.privacyConsent().hasAcceptedCurrentPolicy());
    }

    // A laptop's window at 200 % (683 x 344), the shell's tab bar under the page, the
    // policy not there: the failure tells itself as the page opens, the wheel brings
    // its Retry whole above the bar, and Retry loads the official English policy.
    void lowWindowFailureRetries_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("region");
        // Empty: a language whose words are not pinned here.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("retryWord");
        QTest::newRow("en") << "en" << "US" << "Unable to load the Privacy Policy. Please try again later." << "Retry";
        // Right to left, and the languages notice above the selector: the lowest failure view.
        QTest::newRow("ar") << "ar" << "EG" << QString() << QString();
    }
    void lowWindowFailureRetries() {
        QFETCH(QString, language);
        QFETCH(QString, region);
        QFETCH(QString, message);
        QFETCH(QString, retryWord);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        const QString path = m_dir.filePath("policy_low_" + language + ".html");
        QFile::remove(path);
        Stage s({language, region});
        QVERIFY2(s.start(QSize(683, 344)), qPrintable(s.qml.errorString()));
        MyApp& app = s.qml.app();
        app.shellServices().setPrivacyPolicyRoot(QUrl::fromLocalFile(path));
        QVERIFY(app.privacyConsent().acceptCurrentPolicy());

        // Settings' row as a user reaches it in a list this low.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.item("privacyPolicyScreen")) return true;
            QuickItems::scrollIntoView(s.item("settings-privacy"));
            return s.press("settings-privacy");
        }, 10'000));
        QTRY_VERIFY(s.controller());
        QTRY_VERIFY_WITH_TIMEOUT(s.controller()->property("failed").toBool(), 60000);
        QQuickItem* told = nullptr;
        QTRY_VERIFY(told = QuickItems::findVisible(s.item("privacyPolicyScreen"), "privacyPolicyLoadFailed"));
        if (!message.isEmpty()) QCOMPARE(told->property("text").toString(), message);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QCOMPARE(LayoutCheck::notWhole(s.window, told), QString());
        QVERIFY(!s.shot("privacy_low_failed_" + language).isEmpty());

        QQuickItem* retry = s.item("privacyPolicyRetry");
        QVERIFY(retry);
        if (!retryWord.isEmpty()) QVERIFY(retry->property("text").toString().endsWith(retryWord));
        QCOMPARE(LayoutCheck::wheelIntoView(s.window, retry), QString());
        QVERIFY(!s.shot("privacy_low_retry_" + language).isEmpty());

        QVERIFY(putPolicyAt(path));
        QVERIFY(s.press("privacyPolicyRetry"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.controller()->property("loading").toBool() && !s.controller()->property("failed").toBool(), 60000);
        QVERIFY(QuickItems::findVisible(s.item("privacyPolicyScreen"), "privacyPolicyWebHost"));
        QQuickItem* view = s.view();
        QVERIFY(view);
        QCOMPARE(view->property("url").toUrl().path(), QUrl::fromLocalFile(path).path());
        QCOMPARE(QUrlQuery(view->property("url").toUrl()).queryItemValue("lang"), QString("en"));
        QVERIFY(!s.shot("privacy_low_loaded_" + language).isEmpty());
    }
};

WEB_ENGINE_TEST_MAIN(TestScreenPrivacyPolicy)
#include "tst_screen_privacy_policy.moc"

