/*
 * Checks the rules of the update dialog as plain functions: which version and notes to show, which
 * link may be opened, whether to offer quitting and how tall the notes may grow.
 * UpdateDialogController is called only through static functions on a map built by data(), so no
 * dialog, window or GUI application is needed.
 */
#include "presentation/widgets/update_dialog_controller.h"
#include <QtTest>

// The update dialog's choices over the manifest's version data.
class TestUpdateDialogController : public QObject {
    Q_OBJECT

    static QVariantMap data(const QVariantMap& macos = {}, const QStringList& notesEn = {}) {
        QVariantMap d{{"version", "2.1.0"}, {"notes", QStringList{"修复"}}};
        // Optional keys are added only when they have content, so a row can test a key that is
        // absent rather than one that is empty.
        if (!macos.isEmpty()) d.insert("macos", macos);
        if (!notesEn.isEmpty()) d.insert("notesEn", notesEn);
        return d;
    }

private slots:
    void versionNotesAndEntry_data() {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("firstNote");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("offersQuit");
        // The entry's 2.1.1 differs from the top-level 2.1.0, so the result tells which of the two
        // was used.
        const QVariantMap mac{{"version", "2.1.1"}, {"url", "https://example.com/mac.dmg"}};
        QTest::newRow("macOS entry with its own version, English notes")
            << data(mac, {"Fixes"}) << "en" << "macos" << true << "2.1.1" << "Fixes" << "https://example.com/mac.dmg" << false;
        QTest::newRow("Chinese locale keeps the Chinese notes")
            << data(mac, {"Fixes"}) << "zh_TW" << "macos" << false << "2.1.1" << QString::fromUtf8("修复")
            << "https://example.com/mac.dmg" << false;
        QTest::newRow("no English notes: Chinese ones")
            << data(mac) << "de" << "macos" << false << "2.1.1" << QString::fromUtf8("修复") << "https://example.com/mac.dmg" << false;
        QTest::newRow("entry without version: top-level version")
            << data({{"url", "https://example.com/mac.dmg"}}) << "en" << "macos" << false << "2.1.0" << QString::fromUtf8("修复")
            << "https://example.com/mac.dmg" << false;
        // An http link yields an empty URL, as if there were none; with a forced update that
        // leaves quitting as the choice on offer.
        QTest::newRow("plain http is not opened; forced offers quit")
            << data({{"url", "http://example.com/mac.dmg"}}) << "en" << "macos" << true << "2.1.0" << QString::fromUtf8("修复")
            << "" << true;
        // The platform is empty, yet 2.1.1 is expected: displayedVersion() is not told the
        // platform and reads the macOS entry regardless.
        QTest::newRow("this platform has no entry, optional")
            << data(mac) << "en" << "" << false << "2.1.1" << QString::fromUtf8("修复") << "" << false;
        QTest::newRow("this platform has no entry, forced")
            << data(mac) << "en" << "" << true << "2.1.1" << QString::fromUtf8("修复") << "" << true;
    }
    void versionNotesAndEntry() {
        QFETCH(QVariantMap, data);
        QFETCH(QString, locale);
        QFETCH(QString, platform);
        QFETCH(bool, forced);
        QFETCH(QString, version);
        QFETCH(QString, firstNote);
        QFETCH(QString, url);
        QFETCH(bool, offersQuit);
        QCOMPARE(UpdateDialogController::displayedVersion(data), version);
        // value(0) gives an empty string for an empty list, so missing notes fail the comparison
        // instead of stopping the run.
        QCOMPARE(UpdateDialogController::notes(data, locale).value(0), firstNote);
        QCOMPARE(UpdateDialogController::downloadUrl(data, platform).toString(), url);
        // In the rows above this is true only when the update is forced and there is no URL to
        // open.
        QCOMPARE(UpdateDialogController::offersQuit(data, forced, platform), offersQuit);
    }

    void notesBoxStaysWithinBounds_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("height");
        // The three rows fit a quarter of the screen held between 100 and 200: 1000 gives 250, cut
        // to 200; 600 gives 150; 300 gives 75, raised to 100.
        QTest::newRow("tall") << 1000 << 200;
        QTest::newRow("middle") << 600 << 150;
        QTest::newRow("low") << 300 << 100;
    }
    void notesBoxStaysWithinBounds() {
        QFETCH(int, screen);
        QFETCH(int, height);
        QCOMPARE(UpdateDialogController::notesMaxHeight(screen), height);
    }
};

QTEST_GUILESS_MAIN(TestUpdateDialogController)
#include "tst_update_dialog_controller.moc"
