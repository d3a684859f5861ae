/*
 * Drives the privacy policy controller by hand, without a web view: the tests play the page by
 * calling its event methods and watch loadRequested with a signal spy. A language change leads to
 * a load request, page events then move the loading and failed flags, and a finished page may be
 * answered with a script to run. Each test builds its own controller, so no state passes between
 * them.
 */
#include "presentation/screens/settings/privacy_policy_controller.h"
#include <QSignalSpy>
#include <QTest>

class TestPrivacyPolicyController : public QObject {
    Q_OBJECT
private slots:
    // Opening follows the app language; the user's pick replaces it until
    // the app language changes, and each asks for one load.
    void languageFollowsTheAppUntilTheUserPicks() {
        PrivacyPolicyController controller;
        // The root is set before the language, because setting the language asks for a load at
        // once and that address is built from the root. The spy is attached in between for the
        // same reason.
        controller.setRoot(QUrl("https://policy.test?src=app"));
        QSignalSpy loads(&controller, &PrivacyPolicyController::loadRequested);
        // Japanese has no policy text, so English is loaded and the notice is on until the user
        // picks a language.
        controller.setAppLanguage("ja");
        QCOMPARE(controller.language(), "en");
        QVERIFY(controller.showNotice());
        QCOMPARE(loads.size(), 1);
        // The root already has a query, so the language is joined to it with "&" and src=app
        // survives.
        QCOMPARE(loads.at(0).at(0).toUrl(), QUrl("https://policy.test?src=app&lang=en"));
        QCOMPARE(loads.at(0).at(1).toString(), "en");

        controller.chooseLanguage("zh");
        QCOMPARE(controller.language(), "zh");
        QVERIFY(!controller.showNotice());
        QCOMPARE(loads.size(), 2);
        QCOMPARE(loads.at(1).at(0).toUrl(), QUrl("https://policy.test?src=app&lang=zh"));
        // The second argument is a preference list in Accept-Language form, not the bare language
        // code.
        QCOMPARE(loads.at(1).at(1).toString(), "zh-CN,zh;q=0.9");

        controller.setAppLanguage("ja");  // unchanged: the pick stays
        QCOMPARE(loads.size(), 2);
        // The region is dropped, en_US becoming "en", and this real change overrides the earlier
        // pick of "zh".
        controller.setAppLanguage("en_US");
        QCOMPARE(controller.language(), "en");
        QCOMPARE(loads.size(), 3);
        controller.chooseLanguage("fr");  // only the two official languages
        QCOMPARE(loads.size(), 3);
    }

    // Page events against the flags; retry clears a failure and loads again.
    void failureAndRetry() {
        PrivacyPolicyController controller;
        QSignalSpy loads(&controller, &PrivacyPolicyController::loadRequested);
        controller.setAppLanguage("de");
        // Loading is already true when the request goes out, before the page reports a start.
        QVERIFY(controller.loading());
        controller.pageStarted();
        controller.loadFailed();
        QVERIFY(!controller.loading());
        QVERIFY(controller.failed());
        controller.retry();
        QVERIFY(controller.loading());
        QVERIFY(!controller.failed());
        // One load came from setting the language and one from retry.
        QCOMPARE(loads.size(), 2);
        // No root was set here, so the default one is passed back as the finished page, and it
        // earns a script.
        QVERIFY(!controller.pageFinished(controller.root(), "Privacy Policy").isEmpty());
        QVERIFY(!controller.loading());
        // A script failure counts as a failure even after the page itself has finished loading.
        controller.scriptFailed();
        QVERIFY(controller.failed());
    }

    // Only the policy's own site gets the script.
    void scriptOnlyOnThePolicySite_data() {
        QTest::addColumn<QUrl>("finished");
        QTest::addColumn<bool>("scripted");
        QTest::newRow("policy site") << QUrl("https://www.vessany.com/privacy?lang=en") << true;
        QTest::newRow("plain http") << QUrl("http://www.vessany.com/") << false;
        QTest::newRow("other host") << QUrl("https://example.org/") << false;
        // The host has to match exactly; sharing the parent domain is not enough.
        QTest::newRow("sub-domain") << QUrl("https://shop.vessany.com/") << false;
        QTest::newRow("unparsable") << QUrl() << false;
    }
    void scriptOnlyOnThePolicySite() {
        QFETCH(QUrl, finished);
        QFETCH(bool, scripted);
        PrivacyPolicyController controller;
        controller.setAppLanguage("zh_TW");
        const QString script = controller.pageFinished(finished, "T");
        QCOMPARE(!script.isEmpty(), scripted);
        // The quotes are part of the search, so the script must hold "zh" as a string of its own,
        // reduced from zh_TW.
        if (scripted) QVERIFY(script.contains(R"("zh")"));
    }
};

QTEST_GUILESS_MAIN(TestPrivacyPolicyController)
#include "tst_privacy_policy_controller.moc"
