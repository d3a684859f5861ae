/*
 * Checks that safeMediaFileName keeps names apart on disk. Names with unpaired surrogates must
 * give distinct, valid UTF-16 file names holding a "~", and names that differ only in case must
 * stay distinct after case folding. A lower-case name, or one with a valid surrogate pair, is
 * simply put between the prefix and ".jpg".
 */
#include "core/media/safe_media_file_name.h"
#include <QSet>
#include <QTest>

class TestSafeMediaFileName : public QObject {
    Q_OBJECT
private slots:
    // Lone surrogates from device JSON: each name gets its own tagged file,
    // with nothing that would turn into U+FFFD on disk.
    void loneSurrogatesGetDistinctTaggedNames() {
        // In the third name the high surrogate is followed by "x", so it is unpaired in mid-text
        // and not merely cut off at the end.
        const QStringList names = {QStringLiteral("Song ") + QChar(0xD800), QStringLiteral("Song ") + QChar(0xDC00),
                                   QStringLiteral("Song ") + QChar(0xDBFF) + QStringLiteral("x")};
        QSet<QString> files;
        for (const QString& name : names) {
            const QString file = safeMediaFileName(QStringLiteral("cover_"), name);
            QVERIFY2(file.isValidUtf16(), qPrintable(file));
            QVERIFY(file.contains(u'~'));
            QVERIFY(!QString::fromUtf8(file.toUtf8()).contains(QChar(0xFFFD)));
            files.insert(file);
        }
        // The set drops duplicates, so equal sizes mean that no two names share a file.
        QCOMPARE(files.size(), names.size());
    }

    void validPairsAndPlainNamesStayAsTheyAre() {
        const QString emoji = QStringLiteral("song \U0001F600");
        QCOMPARE(safeMediaFileName(QStringLiteral("cover_"), emoji), QStringLiteral("cover_") + emoji + ".jpg");
        QCOMPARE(safeMediaFileName(QStringLiteral("singer_"), QStringLiteral("cy")), QString("singer_cy.jpg"));
    }

    // On a case-blind file system these must still be three files.
    void namesDifferingInCaseOnlyGetDistinctFiles() {
        QSet<QString> folded;
        for (const QString& name : {QStringLiteral("Song"), QStringLiteral("song"), QStringLiteral("SONG")})
            folded.insert(safeMediaFileName(QStringLiteral("cover_"), name).toCaseFolded());
        // "cover_Song.jpg" and "cover_song.jpg" would fold to one entry, so a size of 3 needs a
        // difference beyond case.
        QCOMPARE(folded.size(), 3);
        QCOMPARE(safeMediaFileName(QStringLiteral("cover_"), QStringLiteral("song")), QString("cover_song.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestSafeMediaFileName)
#include "tst_safe_media_file_name.moc"
