/*
 * Checks when the privacy consent is shown and what accepting, withdrawing and declining do. The
 * service keeps its state in one key of the preferences store it is given and ends the app through
 * a callback, which the tests replace with a counter or a probe of the store.
 */
#include "platform/preferences_plugin.h"
#include "providers/privacy_consent_service.h"
#include <QTest>

class TestPrivacyConsentService : public QObject {
    Q_OBJECT
private slots:
    void acceptsOnlyTheCurrentVersion_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("initialSetup");
        QTest::addColumn<bool>("show");
        QTest::newRow("never accepted, first setup") << QVariant() << true << true;
        QTest::newRow("never accepted, not a first setup") << QVariant() << false << false;
        QTest::newRow("version 1 accepted") << QVariant(qint64(1)) << true << false;
        // The stored number must equal the current version, 1; a higher one does not count as
        // accepted.
        QTest::newRow("a later version") << QVariant(qint64(2)) << true << true;
        // The text "1" is not taken for the integer 1, so a value of the wrong type asks again.
        QTest::newRow("damaged value") << QVariant(QString("1")) << true << true;
    }
    void acceptsOnlyTheCurrentVersion() {
        QFETCH(QVariant, stored);
        QFETCH(bool, initialSetup);
        QFETCH(bool, show);
        PreferencesPlugin store;
        // An invalid QVariant stands for a key that was never written.
        if (stored.isValid()) store.setValue("privacy_policy_accepted_version", stored);
        PrivacyConsentService consent(store);
        QCOMPARE(consent.shouldShowForInitialDeviceSetup(initialSetup), show);
    }

    void acceptWithdrawAndDecline() {
        PreferencesPlugin store;
        int quits = 0;
        PrivacyConsentService consent(store, [&quits] { ++quits; });
        QVERIFY(consent.acceptCurrentPolicy());
        QCOMPARE(store.value("privacy_policy_accepted_version"), QVariant(qint64(1)));
        QVERIFY(consent.hasAcceptedCurrentPolicy());
        QVERIFY(consent.withdrawConsent());
        QVERIFY(!store.contains("privacy_policy_accepted_version"));
        consent.decline();
        // One quit, from decline; withdrawConsent alone does not close the app.
        QCOMPARE(quits, 1);
    }

    // The app closes only once the acceptance is gone from the store.
    void withdrawingFromThePolicyPageCloses() {
        PreferencesPlugin store;
        QStringList seenAtQuit;
        PrivacyConsentService consent(store, [&] { seenAtQuit << store.value("privacy_policy_accepted_version").toString(); });
        QVERIFY(consent.acceptCurrentPolicy());
        QVERIFY(consent.withdrawAndClose());
        // One entry means one quit. Had the acceptance still been stored at that moment, the entry
        // would read "1".
        QCOMPARE(seenAtQuit, QStringList{QString()});
        QVERIFY(!consent.hasAcceptedCurrentPolicy());
    }
};

QTEST_GUILESS_MAIN(TestPrivacyConsentService)
#include "tst_privacy_consent_service.moc"
