/*
 * Checks which language a privacy policy is shown in, the address and header used to ask for it,
 * the notice about available languages, and the script that adjusts the loaded page. The script
 * really runs, in a QJSEngine against a small fake page whose globals record clicks, observing and
 * the timeout. The order matters: the fake page is evaluated first, build() then adds the language
 * elements, and the generated script comes last. Leaving build() out imitates a page that is still
 * putting itself together.
 */
#include "domain/settings/privacy_policy_localization.h"
#include <QJSEngine>
#include <QTest>

namespace {
// A small stand-in for the policy site's document: the language label, the
// toggle (counting clicks), the language bar, and late-built elements.
constexpr char kFakePage[] = R"js(
var clicks = 0, observing = false, timeoutMs = 0;
var current = { textContent: '', }, toggle = { click: function () { clicks++; } };
var bar = { style: { display: 'block' } };
var present = {};
var document = {
  title: 'site', documentElement: { lang: 'x', dir: 'rtl' },
  querySelector: function (s) {
    if (!present[s]) return null;
    return s === '.lang-current' ? current : s === '.lang-switch-btn' ? toggle : bar;
  }
};
var observerCallback = null;
function MutationObserver(callback) { observerCallback = callback; }
MutationObserver.prototype.observe = function () { observing = true; };
MutationObserver.prototype.disconnect = function () { observing = false; };
function setTimeout(f, ms) { timeoutMs = ms; }
function build(label) {
  current.textContent = label;
  present['.lang-current'] = present['.lang-switch-btn'] = present['.lang-bar'] = true;
}
)js";

// Scripts run in the engine's global scope, so variables of the fake page stay readable in later
// calls. A script error comes back as an error value and is not thrown, which is why callers check
// isError().
QJSValue runIn(QJSEngine& engine, const QString& script) {
    const QJSValue result = engine.evaluate(script);
    return result;
}
}  // namespace

class TestPrivacyPolicyLocalization : public QObject {
    Q_OBJECT
private slots:
    void languageAndRequest_data() {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("acceptLanguage");
        QTest::addColumn<bool>("notice");
        QTest::newRow("Japanese") << "ja" << "en" << "en" << true;
        QTest::newRow("Hebrew by its old code") << "iw" << "en" << "en" << true;
        QTest::newRow("English") << "en_US" << "en" << "en" << false;
        // Taiwan and Hong Kong both end at the one Chinese version, "zh", with the same header.
        QTest::newRow("Chinese, Taiwan") << "zh-Hant-TW" << "zh" << "zh-CN,zh;q=0.9" << false;
        QTest::newRow("Chinese, Hong Kong") << "zh_HK" << "zh" << "zh-CN,zh;q=0.9" << false;
    }
    void languageAndRequest() {
        QFETCH(QString, appLanguage);
        QFETCH(QString, language);
        QFETCH(QString, acceptLanguage);
        QFETCH(bool, notice);
        using namespace PrivacyPolicyLocalization;
        QCOMPARE(privacyPolicyLanguage(appLanguage), language);
        // The name is written in full because the local variable acceptLanguage hides the function
        // of the same name.
        QCOMPARE(PrivacyPolicyLocalization::acceptLanguage(language), acceptLanguage);
        QCOMPARE(showsLanguagesNotice(language, appLanguage), notice);
        QCOMPARE(localizedPrivacyPolicyUri(language, QUrl("https://policy.test/x?a=1&lang=zz")),
                 QUrl("https://policy.test?a=1&lang=" + language));
    }
    // A Chinese user choosing English gets the notice only while the app is neither.
    void noticeFollowsTheChosenLanguage() {
        // The chosen policy language comes first and the app language second. The notice needs
        // English as the choice and an app language that is neither English nor Chinese, so "en"
        // with "ja" shows it and "en" with "zh_TW" does not.
        QVERIFY(PrivacyPolicyLocalization::showsLanguagesNotice("en", "ja"));
        QVERIFY(!PrivacyPolicyLocalization::showsLanguagesNotice("zh", "ja"));
        QVERIFY(!PrivacyPolicyLocalization::showsLanguagesNotice("en", "zh_TW"));
    }

    void scriptSwitchesOnlyWhenTheSiteShowsTheOtherLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("siteLabel");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("documentLanguage");
        // The label is padded with spaces and must still be read as Chinese, or the needed click
        // would not happen.
        QTest::newRow("English wanted, site Chinese") << "en" << QString::fromUtf8(" 中文 ") << 1 << "en";
        QTest::newRow("English wanted, site English") << "en" << "English" << 0 << "en";
        QTest::newRow("Chinese wanted, site English") << "zh" << "English" << 1 << "zh-CN";
        QTest::newRow("Chinese wanted, site Chinese") << "zh" << QString::fromUtf8("中文") << 0 << "zh-CN";
    }
    void scriptSwitchesOnlyWhenTheSiteShowsTheOtherLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, siteLabel);
        QFETCH(int, clicks);
        QFETCH(QString, documentLanguage);
        // A new engine for each row starts the click counter at zero again.
        QJSEngine engine;
        runIn(engine, kFakePage);
        // The language elements exist before the script runs, so it can finish at once and has no
        // reason to keep observing.
        engine.globalObject().property("build").call({siteLabel});
        const QJSValue result = runIn(engine, PrivacyPolicyLocalization::privacyPolicyLanguageScript(language, "Privacy Policy"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(runIn(engine, "clicks").toInt(), clicks);
        QCOMPARE(runIn(engine, "bar.style.display").toString(), "none");
        QCOMPARE(runIn(engine, "document.documentElement.lang").toString(), documentLanguage);
        // The fake page starts as "rtl", so "ltr" proves that the script set the direction.
        QCOMPARE(runIn(engine, "document.documentElement.dir").toString(), "ltr");
        QCOMPARE(runIn(engine, "document.title").toString(), "Privacy Policy");
        QCOMPARE(runIn(engine, "observing").toBool(), false);
    }

    // A language bar built late: the script waits for it, clicks once however
    // often the document changes afterwards, and gives up after 10 s.
    void scriptWaitsForALateLanguageBar() {
        QJSEngine engine;
        runIn(engine, kFakePage);
        // Without build() the language elements are missing, so the script has to start observing
        // instead of failing.
        QVERIFY(!runIn(engine, PrivacyPolicyLocalization::privacyPolicyLanguageScript("zh", "T")).isError());
        QCOMPARE(runIn(engine, "observing").toBool(), true);
        // The fake setTimeout notes the delay but never calls the function, so this checks the
        // waiting time, not what happens when it runs out.
        QCOMPARE(runIn(engine, "timeoutMs").toInt(), 10000);
        // A change that brings no language bar must leave the page as it was, so the title stays
        // "site".
        runIn(engine, "observerCallback()");
        QCOMPARE(runIn(engine, "document.title").toString(), "site");
        // The fake observer can still be called after disconnect(), and its label stays "English"
        // after a click. The second call would therefore click again unless the script itself
        // remembers that it is done.
        runIn(engine, "build('English'); observerCallback(); observerCallback()");
        QCOMPARE(runIn(engine, "clicks").toInt(), 1);
        QCOMPARE(runIn(engine, "document.title").toString(), "T");
        QCOMPARE(runIn(engine, "observing").toBool(), false);
    }

    // A title with quotes, backslashes, line breaks and script-like text
    // arrives in the page as the same text, never as code.
    void textsEnterTheScriptAsData() {
        const QString title = QString::fromUtf8("a\"b'c\\d\n</script>\u2028'); clicks = 99; ('");
        QJSEngine engine;
        runIn(engine, kFakePage);
        engine.globalObject().property("build").call({QStringLiteral("English")});
        // Both arguments try to break out of a string. The site shows English and the language is
        // not "zh", so no switch is due; a counter of 42 or 99 would mean that an argument ran as
        // code.
        const QJSValue result = runIn(engine, PrivacyPolicyLocalization::privacyPolicyLanguageScript("en'; clicks = 42; '", title));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(runIn(engine, "document.title").toString(), title);
        // An unknown language is treated as not Chinese: one click, no injected code.
        QCOMPARE(runIn(engine, "clicks").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPrivacyPolicyLocalization)
#include "tst_privacy_policy_localization.moc"
