/*
 * Pins how a new playback report is combined with the one before it: which app the metadata is
 * credited to, which numbers survive, when a cover may be replaced and which report describes the
 * audio better. The tests build small Info records, leaving a field unset where the report would
 * lack it, and compare the merged field or the decision. Rules that depend on the streaming apps
 * get the hook set as an argument, while the cover rules rely on the member that installs them for
 * the life of the test object.
 */
#include "app_streaming_services.h"
#include "domain/playback/vsn_music_info_merge.h"
#include <QTest>

using Info = ThirdPartyMusicInfo;
using Text = std::optional<QString>;

namespace {
const QString kDeviceCover = QStringLiteral("http://127.0.0.1:5000/media/metadata/art_cover/a.jpg");
const QString kNeteaseCover = QStringLiteral("https://p1.music.126.net/abc/1.jpg");

// A null string leaves the field unset, while an empty one is stored as an empty value. The rows
// use both, QString() for a missing field and "" for a blank one, because the rules have to cope
// with either.
Info keyed(const QString& key, const QString& source) {
    Info i;
    if (!key.isNull()) i.metadataKeySource = key;
    if (!source.isNull()) i.source = source;
    return i;
}
}  // namespace

class TestVsnMusicInfoMerge : public QObject {
    Q_OBJECT
    InstalledAppArtworkRules m_artworkRules;  // the CDN cover rules ask the services

private slots:
    void namesTheDevicePlayersSource_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("named");
        QTest::newRow("app package in source") << QString() << "com.vessany.kugouhifi" << "com.vessany.kugouhifi";
        // Neither the blank key nor "cd" is an app package, so the credit falls to the device's
        // own player.
        QTest::newRow("blank key, cd") << "" << "cd" << "com.vessany.vsnplayer";
        QTest::newRow("airplay key") << "airplay" << QString() << "com.vessany.vsnplayer";
        // A key that already names an app package wins, and the source is not consulted.
        QTest::newRow("own package kept") << "com.vessany.qqmusic" << "local" << "com.vessany.qqmusic";
    }
    void namesTheDevicePlayersSource() {
        QFETCH(QString, key);
        QFETCH(QString, source);
        QFETCH(QString, named);
        QCOMPARE(VsnMusicInfoMerge::normalizeVsnMetadataSource(keyed(key, source)).metadataKeySource, Text(named));
    }

    void namesTheStreamingAppsSource_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("currentKey");
        QTest::addColumn<QString>("lastPackage");
        QTest::addColumn<QString>("named");  // "" for none
        // The rows follow the order of the search: the record's own key (trimmed), its source, the
        // key of the current record, then the last package. The first that names a streaming app
        // is taken.
        QTest::newRow("own key") << " com.x.y " << "" << "" << "" << "com.x.y";
        QTest::newRow("source package") << "" << "com.vessany.qqmusic" << "" << "" << "com.vessany.qqmusic";
        QTest::newRow("current app") << "" << "airplay" << "com.vessany.vsncloudmusic" << "" << "com.vessany.vsncloudmusic";
        // The current key has the form of a package but belongs to the local player, so it is
        // passed over and the last package is used.
        QTest::newRow("last app") << "" << "" << "com.vessany.vsnplayer" << "com.vessany.qqmusic" << "com.vessany.qqmusic";
        QTest::newRow("nothing") << "" << "dlna" << "" << "local" << "";
    }
    void namesTheStreamingAppsSource() {
        QFETCH(QString, key);
        QFETCH(QString, source);
        QFETCH(QString, currentKey);
        QFETCH(QString, lastPackage);
        QFETCH(QString, named);
        // The current record gets a null source, so it can contribute through its key alone. An
        // empty last package is passed as nullopt.
        const auto got = VsnMusicInfoMerge::deriveEffectiveThirdPartyMetadataKeySource(
            keyed(key, source), keyed(currentKey, QString()), lastPackage.isEmpty() ? Text() : Text(lastPackage));
        QCOMPARE(got.value_or(QString()), named);
    }

    void countsKeepKnownPositiveValues_data() {
        QTest::addColumn<qint64>("incoming");  // -1: missing
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("merged");
        // A 0 counts as unknown here: it must not wipe out a positive value from the previous
        // report. A positive value such as 16 does replace 24, even though it is smaller.
        QTest::newRow("0 over 24 keeps 24") << qint64(0) << qint64(24) << qint64(24);
        QTest::newRow("missing over 0 gives 0") << qint64(-1) << qint64(0) << qint64(0);
        QTest::newRow("16 over 24 takes 16") << qint64(16) << qint64(24) << qint64(16);
        // The incoming value is -5 because -1 stands for a missing field in this table. With no
        // positive value to keep, even a negative one goes through unchanged.
        QTest::newRow("-1 over 0 stays incoming") << qint64(-5) << qint64(0) << qint64(-5);
    }
    void countsKeepKnownPositiveValues() {
        QFETCH(qint64, incoming);
        QFETCH(qint64, previous);
        QFETCH(qint64, merged);
        Info in, prev;
        // -1 leaves the optional unset, so the merge sees a field that was not reported rather
        // than a number.
        if (incoming != -1) in.bitDepth = incoming;
        prev.bitDepth = previous;
        QCOMPARE(VsnMusicInfoMerge::merge(in, prev, {}, true, {}, false, appPlaybackHookSet()).bitDepth.value_or(-1), merged);
    }

    // A trial window of 0 keeps a known one only within the same previewed song.
    void trialWindowCarriesOverOnlyWithinAPreview_data() {
        QTest::addColumn<bool>("sameSong");
        QTest::addColumn<bool>("authoritative");
        QTest::addColumn<qint64>("begin");
        QTest::newRow("same song") << true << false << qint64(30'000);
        // The incoming frame is marked final, so its 0 is taken at its word and the known 30 s
        // start is dropped although the song is the same.
        QTest::newRow("authoritative frame") << true << true << qint64(0);
        QTest::newRow("another song") << false << false << qint64(0);
    }
    void trialWindowCarriesOverOnlyWithinAPreview() {
        QFETCH(bool, sameSong);
        QFETCH(bool, authoritative);
        QFETCH(qint64, begin);
        Info prev;
        prev.metadataKeySource = QStringLiteral("com.vessany.kugouhifi");
        prev.isAudition = true;
        prev.trialBeginMs = 30'000;
        prev.trialEndMs = 90'000;
        Info in;
        // Both records carry the same source, so the rows differ just in the song flag and the
        // final mark.
        in.metadataKeySource = prev.metadataKeySource;
        in.trialBeginMs = 0;
        if (authoritative) in.auditionFinal = true;
        // The sixth argument tells the merge whether both reports are about the same song; the
        // count test above passes false there.
        QCOMPARE(VsnMusicInfoMerge::merge(in, prev, {}, true, {}, sameSong, appPlaybackHookSet()).trialBeginMs.value_or(-1), begin);
    }

    void artworkUpdateRule_data() {
        QTest::addColumn<QString>("newUrl");
        QTest::addColumn<QString>("oldUrl");
        QTest::addColumn<bool>("apply");
        QTest::newRow("over nothing") << kDeviceCover << "" << true;
        QTest::newRow("over an unreachable cover") << kNeteaseCover << "external://cover/12" << true;
        // The device's own cover outranks one from the CDN, and the next row shows that the
        // reverse swap is refused.
        QTest::newRow("device cover over NetEase CDN") << kDeviceCover << kNeteaseCover << true;
        QTest::newRow("NetEase CDN over device cover") << kNeteaseCover << kDeviceCover << false;
        // Two covers of equal standing do not replace each other, so the shown picture stays put
        // when a different address arrives.
        QTest::newRow("usable over usable") << "https://127.0.0.1/b.jpg" << "https://127.0.0.1/a.jpg" << false;
        QTest::newRow("unreachable new") << "external://cover/12" << "" << false;
    }
    void artworkUpdateRule() {
        QFETCH(QString, newUrl);
        QFETCH(QString, oldUrl);
        QFETCH(bool, apply);
        QCOMPARE(VsnMusicInfoMerge::shouldApplyArtworkUpdate(newUrl, oldUrl.isEmpty() ? Text() : Text(oldUrl)), apply);
    }

    void scoresAudioMetadata() {
        Info rich;
        rich.format = QStringLiteral("flac");
        rich.sampleRateKhz = 96;
        rich.channels = 2;
        rich.bitDepth = 24;
        rich.bitRateKbps = 4608;
        rich.songPath = QStringLiteral("external_com.vessany.kugouhifi:1");
        // The six fields set above add up to 9. A format of "unknown" adds nothing, so the
        // placeholder below scores 0.
        QCOMPARE(VsnMusicInfoMerge::audioMetadataScore(rich, appPlaybackHookSet()), 9);
        Info placeholder;
        placeholder.format = QStringLiteral("unknown");
        QCOMPARE(VsnMusicInfoMerge::audioMetadataScore(placeholder, appPlaybackHookSet()), 0);
        QVERIFY(VsnMusicInfoMerge::isAudioMetadataRicher(rich, placeholder, appPlaybackHookSet()));
        QVERIFY(!VsnMusicInfoMerge::isAudioMetadataRicher(rich, rich, appPlaybackHookSet()));  // equal is not richer
        // Changing 24 to 16 bit leaves the score at 9, so the result below rests on the difference
        // in value. Being richer is therefore not a strict ordering by score.
        Info other = rich;
        other.bitDepth = 16;
        QVERIFY(VsnMusicInfoMerge::isAudioMetadataRicher(other, rich, appPlaybackHookSet()));  // same score, reliable and different
    }
};

QTEST_GUILESS_MAIN(TestVsnMusicInfoMerge)
#include "tst_vsn_music_info_merge.moc"
