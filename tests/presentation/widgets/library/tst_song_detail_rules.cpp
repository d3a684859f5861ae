#include "data/models/library/music_model.h"
#include "shown_text.h"
#include "presentation/widgets/library/song_detail_rules.h"
#include <QTest>
#include <QTextLayout>

// What the shared details sheet shows of a song: which rows, in which order,
// and how each reads; the record it is built from carries only what is known.
class TestSongDetailRules : public QObject {
    Q_OBJECT

    static QStringList shown(const QVariantMap& details, const QString& locale = QStringLiteral("en_US")) {
        QStringList out;
        for (const QVariant& row : SongDetailRules::rows(details, locale))
            out << row.toMap().value("key").toString() + "=" + shownText(row.toMap().value("value").toString());
        return out;
    }

private slots:
    void rowsShowOnlyWhatIsKnown_data() {
        QTest::addColumn<QVariantMap>("song");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("everything")
            << QVariantMap{{"title", "Naima"}, {"artist", "John Coltrane"}, {"album", "Giant Steps"}, {"format", " flac "},
                           {"path", "/mnt/usb/Naima.flac"}, {"duration", 261'000}, {"size", 31'457'280},
                           {"bitRate", 1411}, {"sampleRate", 96'000}, {"bitDepth", 24}}
            << QStringList{"album=Giant Steps", "artist=John Coltrane", "duration=04:21", "format=FLAC",
                           "quality=Lossless", "bitRate=1411 kbps", "sampleRate=96000 Hz", "bitDepth=24 bit",
                           "size=30.0MB", "path=/mnt/usb/Naima.flac"};
        QTest::newRow("lossy, small file")
            << QVariantMap{{"artist", "A"}, {"album", "B"}, {"format", "mp3"}, {"path", "/a.mp3"}, {"size", 512}}
            << QStringList{"album=B", "artist=A", "format=MP3", "quality=Lossy", "size=512B", "path=/a.mp3"};
        // Nothing known: the catalogue's words for album, artist and format; no quality,
        // no numbers, and no path row for an empty path.
        QTest::newRow("nothing known")
            << QVariantMap{{"title", "x"}, {"artist", ""}, {"album", ""}, {"path", " "}}
            << QStringList{"album=Unknown Album", "artist=Unknown Artist", "format=Unknown Format"};
        QTest::newRow("zeros count as unknown")
            << QVariantMap{{"format", "ogg"}, {"path", "/b.ogg"}, {"duration", 0}, {"size", 0}, {"bitRate", 0},
                           {"sampleRate", 0}, {"bitDepth", 0}}
            << QStringList{"album=Unknown Album", "artist=Unknown Artist", "format=OGG", "quality=Lossy", "path=/b.ogg"};
        QTest::newRow("a format of no known class")
            << QVariantMap{{"album", "C"}, {"artist", "D"}, {"format", "mqa"}, {"path", "/c.mqa"}, {"size", 1'610'612'736}}
            << QStringList{"album=C", "artist=D", "format=MQA", "size=1.5GB", "path=/c.mqa"};
    }
    void rowsShowOnlyWhatIsKnown() {
        QFETCH(QVariantMap, song);
        QFETCH(QStringList, rows);
        QCOMPARE(shown(song), rows);
    }

    void labelsAndWordsFollowTheLocale() {
        const QVariantList rows = SongDetailRules::rows({{"format", "flac"}, {"path", "/a"}, {"size", 2048}}, "de_DE");
        QStringList labels;
        for (const QVariant& row : rows) labels << row.toMap().value("label").toString();
        QVERIFY2(labels.contains("Dateigröße") && labels.contains("Dateipfad"), qPrintable(labels.join(u'|')));
        QVERIFY(shown({{"format", "flac"}}, "de_DE").contains("quality=Verlustfrei"));
    }

    // The record built from a song: what it lacks stays out, the bit rate in kbps
    // whether the player counts in kbps or bit/s.
    void detailsCarryWhatTheSongHas_data() {
        QTest::addColumn<qint64>("bitRate");
        QTest::addColumn<QVariant>("kbps");
        QTest::newRow("kbps") << qint64(320) << QVariant(qint64(320));
        QTest::newRow("bit/s") << qint64(1'411'200) << QVariant(qint64(1411));
        QTest::newRow("just above kbps") << qint64(10'000) << QVariant(qint64(10));
        QTest::newRow("none") << qint64(0) << QVariant();
    }
    void detailsCarryWhatTheSongHas() {
        QFETCH(qint64, bitRate);
        QFETCH(QVariant, kbps);
        MusicModel song{.artist = QString("Nils Frahm"), .coverArt = QString("/covers/says.jpg"), .name = "says.flac", .path = "/m/says.flac"};
        if (bitRate) song.bitRate = bitRate;
        song.sampleRate = 0;
        song.size = 4096;
        const QVariantMap details = SongDetailRules::details(song);
        QCOMPARE(details.value("title").toString(), QString("says.flac"));
        QCOMPARE(details.value("artist").toString(), QString("Nils Frahm"));
        QCOMPARE(details.value("cover").toString(), QString("/covers/says.jpg"));
        QCOMPARE(details.value("bitRate"), kbps);
        QVERIFY(!details.contains("sampleRate"));
        QVERIFY(!details.contains("format"));
        QVERIFY(!details.contains("duration"));
        QCOMPARE(details.value("size").toLongLong(), 4096);
        // The same from the record the lists hold.
        QCOMPARE(SongDetailRules::detailsOf(song.toJson().toVariantMap()), details);
        QCOMPARE(SongDetailRules::detailsOf({{"path", 3}}), QVariantMap());
    }

    // In Arabic a path, a format and a figure with its unit still read left to
    // right: the path's leading "/" drawn at the left even below an Arabic
    // folder, the unit at the right of its number.
    void leftToRightValuesKeepTheirOrderInArabic_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("path under an Arabic folder") << "path" << "/" << "Naima.flac";
        QTest::newRow("bit rate") << "bitRate" << "1411" << "kbps";
    }
    void leftToRightValuesKeepTheirOrderInArabic() {
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QVariantMap song{{"format", "flac"}, {"path", QStringLiteral("/موسيقى/Naima.flac")},
                               {"bitRate", 1411}, {"sampleRate", 96'000}, {"bitDepth", 24}};
        QString value;
        for (const QVariant& row : SongDetailRules::rows(song, "ar"))
            if (row.toMap().value("key") == key) value = row.toMap().value("value").toString();
        QVERIFY2(!value.isEmpty(), qPrintable(key));
        // Drawn as the sheet's text draws it: the value's own direction decides.
        QTextLayout layout(value, QFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto xOf = [&](int at) { return layout.lineAt(0).cursorToX(at); };
        const int firstAt = value.indexOf(first), lastAt = value.lastIndexOf(last);
        const qreal firstLeft = qMin(xOf(firstAt), xOf(firstAt + first.size()));
        const qreal lastLeft = qMin(xOf(lastAt), xOf(lastAt + last.size()));
        QVERIFY2(firstLeft < lastLeft, qPrintable(value));
        QVERIFY2(qAbs(firstLeft - layout.lineAt(0).naturalTextRect().left()) < 1, qPrintable(value));
    }

    void badgeAndWrapping() {
        QCOMPARE(SongDetailRules::badge({{"format", " FLAC "}}), QString("flac"));
        QCOMPARE(SongDetailRules::badge({}), QString());
        QVERIFY(!SongDetailRules::wraps(QString(50, u'a')));
        QVERIFY(SongDetailRules::wraps(QString(51, u'a')));
        // A path of fifty characters stays on one line however its direction is marked.
        const QString path = "/" + QString(49, u'a');
        for (const QVariant& row : SongDetailRules::rows({{"path", path}}, "ar"))
            if (row.toMap().value("key") == "path") QVERIFY(!SongDetailRules::wraps(row.toMap().value("value").toString()));
    }
};

QTEST_MAIN(TestSongDetailRules)
#include "tst_song_detail_rules.moc"
