/*
 * Checks how memory and storage texts reported by a player become display text, first a single
 * amount and then used and total together. Units are tidied but never converted, and text that is
 * no plain amount gives no figure.
 */
#include "domain/device/memory_size_text.h"
#include <QTest>

// The memory and storage figures of the device information page.
class TestMemorySizeText : public QObject {
    Q_OBJECT

private slots:
    void amount_data() {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("shown");  // empty: no figure
        // A number without a unit counts as gigabytes.
        QTest::newRow("bare gigabytes") << "12" << "12 GB";
        QTest::newRow("short unit") << "12G" << "12 GB";
        QTest::newRow("full unit, spaced, lower case") << " 32 gb " << "32 GB";
        // The figure is kept as it is; just the unit's spelling changes.
        QTest::newRow("binary unit") << "8GiB" << "8 GB";
        QTest::newRow("megabytes") << "512MB" << "512 MB";
        QTest::newRow("decimal comma") << "1,5T" << "1.5 TB";
        // Zero is a real figure and must not be mistaken for a missing one.
        QTest::newRow("zero") << "0" << "0 GB";
        QTest::newRow("player's unknown") << QString::fromUtf8("未知") << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("unit alone") << "GB" << "";
        QTest::newRow("already a pair") << "12G/32GB" << "";
        QTest::newRow("negative") << "-4" << "";
    }
    void amount() {
        QFETCH(QString, reported);
        QFETCH(QString, shown);
        // Turns a missing result into an empty string, so that one column can hold both outcomes.
        QCOMPARE(MemorySizeText::amount(reported).value_or(QString()), shown);
    }

    void usedOfTotal_data() {
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("total");  // "-": absent
        QTest::addColumn<QString>("shown");  // empty: no figure
        QTest::newRow("both with units") << "12G" << "32GB" << "12 GB / 32 GB";
        QTest::newRow("both bare") << "12" << "64" << "12 GB / 64 GB";
        QTest::newRow("mixed units") << "900MB" << "1T" << "900 MB / 1 TB";
        QTest::newRow("no total") << "12" << "-" << "12 GB";
        // An unreadable total is treated like an absent one.
        QTest::newRow("total the player does not know") << "12" << QString::fromUtf8("未知") << "12 GB";
        // Without a used amount nothing is shown, even though the total could be read.
        QTest::newRow("used the player does not know") << QString::fromUtf8("未知") << "64" << "";
    }
    void usedOfTotal() {
        QFETCH(QString, used);
        QFETCH(QString, total);
        QFETCH(QString, shown);
        // A dash stands for no total at all, which keeps that case apart from a total with
        // unreadable text.
        const std::optional<QString> totalText = total == u"-" ? std::nullopt : std::optional<QString>(total);
        QCOMPARE(MemorySizeText::usedOfTotal(used, totalText).value_or(QString()), shown);
    }
};

QTEST_GUILESS_MAIN(TestMemorySizeText)
#include "tst_memory_size_text.moc"
