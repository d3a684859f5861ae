/*
 * Checks how loosely written playback text is brought to a comparable form: artist lists, package
 * names, playback paths and local file paths. Each slot ending in _data fills the rows for the
 * slot it is named after, which Qt Test then runs once per row. The rules are called without an
 * object, and no row depends on an earlier one.
 */
#include "app_streaming_services.h"
#include "domain/playback/playback_text_rules.h"
#include <QTest>

class TestPlaybackTextRules : public QObject {
    Q_OBJECT
private slots:
    void normalisesArtistLists_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("looseMatch");
        // Case, order and the kind of separator drop out, so both sides come down to the names a
        // and b.
        QTest::newRow("slash against 、 in other order") << "B / A" << "a、b" << true;
        QTest::newRow("ampersand and plus") << "A&B" << "b + a" << true;
        QTest::newRow("different names") << "A / B" << "A / C" << false;
        // Neither side is blank, yet no name is left once the separators are gone, and two empty
        // lists do not count as a match. A side of mere spaces, as in the next row, does match.
        QTest::newRow("only separators match nothing by list") << "/ &" << "、" << false;
        QTest::newRow("blank side matches") << "  " << "Anyone" << true;
    }
    void normalisesArtistLists() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, looseMatch);
        QCOMPARE(PlaybackTextRules::artistsMatchLoosely(a, b), looseMatch);
    }

    void recognisesAppPackages_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("app");
        QTest::newRow("Rodaz OvAv app") << " com.vessany.kugouhifi " << true;
        QTest::newRow("any dotted name") << "org.example.player_2" << true;
        QTest::newRow("upper case folded") << "Com.Example.App" << true;
        // The form is that of a package, so this row and the next two need the rule to exclude
        // particular names besides checking for a dot.
        QTest::newRow("local player") << "com.vessany.vsnplayer" << false;
        QTest::newRow("audio engine") << "com.vessany.audioengine" << false;
        QTest::newRow("cd player") << "com.vessany.vsncd" << false;
        QTest::newRow("airplay") << "airplay" << false;
        QTest::newRow("no dot") << "localplayer" << false;
        QTest::newRow("starts with digit") << "1com.example" << false;
    }
    void recognisesAppPackages() {
        QFETCH(QString, package);
        QFETCH(bool, app);
        QCOMPARE(PlaybackTextRules::isAppPackage(package), app);
    }

    void comparesPlaybackPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("comparable");
        QTest::newRow("track suffix cut") << "/Music/A.cue#track=3" << "/music/a.cue";
        // %23 is an encoded # and %3D an encoded =, so this is #TRACK=12 and is cut like the plain
        // form, whatever its case.
        QTest::newRow("encoded suffix cut") << "/m/a.iso%23TRACK%3D12" << "/m/a.iso";
        QTest::newRow("kugou id kept") << "external_com.vessany.kugouhifi:ABC123" << "external_com.vessany.kugouhifi:abc123";
        QTest::newRow("empty") << "   " << "";
    }
    void comparesPlaybackPaths() {
        QFETCH(QString, path);
        QFETCH(QString, comparable);
        QCOMPARE(PlaybackTextRules::comparablePlaybackPath(path, appPlaybackHookSet()), comparable);
    }

    void findsLocalFileIdentity_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("identity");
        QTest::newRow("absolute") << " /music/a.flac " << "/music/a.flac";
        QTest::newRow("file uri") << "FILE:///music//a.flac" << "/music/a.flac";
        QTest::newRow("content uri has none") << "content://media/1" << "";
        QTest::newRow("synthetic has none") << "external_com.vessany.vsnplayer:1" << "";
    }
    void findsLocalFileIdentity() {
        QFETCH(QString, path);
        QFETCH(QString, identity);
        // A path without a local identity gives nullopt, which the rows write as an empty string.
        QCOMPARE(PlaybackTextRules::localFileIdentityPath(path).value_or(QString()), identity);
    }
};

QTEST_GUILESS_MAIN(TestPlaybackTextRules)
#include "tst_playback_text_rules.moc"
