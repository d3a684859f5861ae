/*
 * Checks that toasts run out independently of each other and that their text passes through the
 * language gate before it is listed. A fake clock replaces real waiting, so expiry can be tested
 * to the millisecond.
 */
#include "fake_clock.h"
#include "presentation/l10n/locale_ui_text_gate.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include <QSignalSpy>
#include <QTest>

class TestToastUtils : public QObject {
    Q_OBJECT
private slots:
    void eachToastLeavesOnItsOwnTimer() {
        FakeClock clock;
        ToastUtils toasts(clock);
        toasts.show("Saved");
        clock.advance(1'000);
        toasts.show("Saved");  // not queued: a second box on top
        toasts.show("Long", 5'000);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Saved", "Long"}));
        // Now at 2,000 ms: the first toast, shown at 0 with the default time of 2,000, ends; its
        // twin from 1,000 stays until 3,000.
        clock.advance(1'000);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Long"}));
        clock.advance(999);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Long"}));
        clock.advance(1);
        QCOMPARE(toasts.messages(), QStringList{"Long"});
        // Long was shown at 1,000 for 5,000 ms, so it is still there at 5,999 and gone at 6,000.
        clock.advance(2'999);
        QCOMPARE(toasts.messages(), QStringList{"Long"});
        clock.advance(1);
        QVERIFY(toasts.messages().isEmpty());
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // Device and connection texts arrive in Chinese; the toast shows them in
    // the user's language, and a text already in it as it is.
    void textsPassTheUiTextGate_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("DAC, English") << "en" << u"DAC连接失败"_qs << u"DAC connection failed"_qs;
        QTest::newRow("DAC, German") << "de" << u"DAC连接失败"_qs << u"DAC-Verbindung fehlgeschlagen"_qs;
        QTest::newRow("DAC Wi-Fi, German") << "de" << u"请先连接手机WiFi后再连接DAC"_qs
                                           << u"Bitte verbinden Sie das Telefon mit dem WLAN, bevor Sie den DAC verbinden"_qs;
        QTest::newRow("connection, English") << "en" << u"连接失败"_qs << u"Connection Failed"_qs;
        QTest::newRow("Chinese stays") << "zh" << u"DAC连接失败"_qs << u"DAC连接失败"_qs;
        QTest::newRow("own language stays") << "de" << u"Gespeichert"_qs << u"Gespeichert"_qs;
    }
    void textsPassTheUiTextGate() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        FakeClock clock;
        // Locals are destroyed in reverse order, so toasts and the gate it owns go before the
        // locale the gate was built on.
        LocaleProvider locale(nullptr, LocaleProvider::Locale{language, {}});
        ToastUtils toasts(clock);
        toasts.setTextGate(std::make_unique<LocaleUiTextGate>(locale));
        QSignalSpy changed(&toasts, &ToastUtils::messagesChanged);
        toasts.show(text);
        QCOMPARE(toasts.messages(), QStringList{shown});
        // One signal means the untranslated text is not listed first and then replaced.
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestToastUtils)
#include "tst_toast_utils.moc"
