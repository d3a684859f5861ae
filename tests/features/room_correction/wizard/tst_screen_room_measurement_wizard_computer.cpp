/*
 * Walks the set-up pages once for each language and window size, checking titles against the
 * message catalogue, pictures by their file names and all visible text for the word for a phone. A
 * second case measures where the back control stands. The rows share one app, so each sets its
 * language after the wizard has opened and returns to English at its end.
 */
#include "generated/l10n/message_catalogue.h"
#include "providers/locale_provider.h"
#include "qml_screen_stage.h"
#include "wizard_screen_stage.h"
#include <QRegularExpression>
#include <QScopeGuard>

// The wizard measures with the computer's own microphone: its set-up pages
// name and draw a computer, never a phone, in each language.
class TestScreenRoomMeasurementWizardComputer : public QObject {
    Q_OBJECT
    WizardStageHolder m_stages;

    // An item that is not found gives a marker text instead of a null to dereference, so the
    // endsWith() checks simply fail.
    static QString sourceOf(QQuickItem* within, const char* name) {
        QQuickItem* item = ScreenProbe::findVisible(within, name);
        return item ? item->property("source").toUrl().toString() : QStringLiteral("<missing %1>").arg(name);
    }

private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    void setUpSpeaksOfTheComputer_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void setUpSpeaksOfTheComputer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        QVERIFY(s.openWizard(size));
        // The locale provider belongs to the app, which for the first row exists only once
        // openWizard() has built it.
        s.app().localeProvider().setLanguageTag(language);
        const MessageCatalogue texts = MessageCatalogue::lookup(language, {});
        // The phone as each language's catalogue used to say it.
        const QRegularExpression phone(language == u"ar" ? QStringLiteral("الهاتف") : QStringLiteral("\\bphone\\b"),
                                       QRegularExpression::CaseInsensitiveOption);

        QVERIFY(s.press("coverage-next"));
        QVERIFY(s.press("channel-selection-next"));
        QVERIFY(s.runUntil([&] { return ScreenProbe::findVisible(s.content(), "measurement-input-usb") != nullptr; }));
        // The row's object name says phone, but it is the row of the built-in input, here the
        // computer's own microphone. It is pressed because a USB microphone is listed too and is
        // selected first.
        QVERIFY(s.press("measurement-input-phone"));
        QQuickItem* builtIn = nullptr;
        QVERIFY(s.runUntil([&] {
            builtIn = ScreenProbe::findVisible(s.content(), "measurement-input-phone");
            return builtIn && builtIn->property("selected").toBool();
        }));
        QQuickItem* input = ScreenProbe::findVisible(s.content(), "measurement-input-screen");
        QVERIFY(input);
        QCOMPARE(builtIn->property("title").toString(), texts.message("measurementPhoneMicrophoneName"));
        QVERIFY(sourceOf(input, "measurement-input-illustration").endsWith("calibration/microphone-computer.svg"));
        QVERIFY(sourceOf(builtIn, "choice-glyph").endsWith("svg/icon_laptop.svg"));
        // Looks through the whole wizard, not just the input page, so a phone named in its header
        // or buttons fails as well.
        QCOMPARE(QuickItems::visibleTexts(s.wizard(), phone), QStringList());
        QVERIFY(s.shotOf("measurement-input-screen", "computer_input_" + suffix.left(2)));

        QVERIFY(s.press("measurement-input-continue"));
        QVERIFY(s.runUntil([&] { return ScreenProbe::findVisible(s.content(), "measurement-preparation-screen") != nullptr; }));
        QQuickItem* preparation = ScreenProbe::findVisible(s.content(), "measurement-preparation-screen");
        QVERIFY(sourceOf(preparation, "measurement-preparation-illustration").endsWith("calibration/preparation-computer.svg"));
        QCOMPARE(QuickItems::visibleTexts(s.wizard(), phone), QStringList());
        QVERIFY(s.shotOf("measurement-preparation-screen", "computer_preparation_" + suffix.left(2)));
        // A failed check returns before this line, but cleanup() then drops the app together with
        // its language.
        s.app().localeProvider().setLanguageTag(QStringLiteral("en"));
    }

    // The step's back control stands at the start of the reading side, where its chevron points:
    // the left edge in English, the right edge in Arabic.
    void backStandsWhereTheLineStarts_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void backStandsWhereTheLineStarts() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        WizardScreenStage& s = m_stages.fresh();
        s.stillMotion = true;
        QVERIFY(s.openWizard(size));
        s.app().localeProvider().setLanguageTag(language);
        // Guarded, as the checks below can return early and the app is shared with the rows that
        // follow.
        const auto english = qScopeGuard([&] { s.app().localeProvider().setLanguageTag(QStringLiteral("en")); });
        QQuickItem* back = nullptr;
        QVERIFY(s.runUntil([&] { return (back = ScreenProbe::findVisible(s.wizard(), "measurement-coverage-back")) != nullptr; }));
        QTRY_COMPARE(back->property("mirrored").toBool(), language == u"ar");
        const QRectF box = back->mapRectToScene(QRectF(0, 0, back->width(), back->height()));
        // Measures from the edge where reading starts. In a window 1180 wide, a box ending at 1168
        // is 12 from the edge in Arabic, and one starting at 12 is the same in English. A control
        // left on the wrong side gives a distance far above 24, and one pushed out of the window a
        // negative one.
        const qreal fromItsEdge = language == u"ar" ? s.window->width() - box.right() : box.left();
        QVERIFY2(fromItsEdge >= 0 && fromItsEdge < 24, qPrintable(QStringLiteral("%1 px from its edge").arg(fromItsEdge)));
    }
};

QTEST_MAIN(TestScreenRoomMeasurementWizardComputer)
#include "tst_screen_room_measurement_wizard_computer.moc"
