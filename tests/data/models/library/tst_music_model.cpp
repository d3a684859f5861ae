/*
 * Checks the song record from reading to display: which keys are strict or tolerant, how path and
 * track number are found, and how the playback identity is built from them. Expected values are
 * written out in full, because the identity serves as a key and a small change in its format would
 * break matching. Fixtures that must be readable go through one helper; refusals are tested on the
 * reader itself.
 */
#include "data/models/library/music_model.h"
#include "json_fixture.h"
#include <QJsonArray>
#include <QTest>

namespace {
// For fixtures that have to be readable. Aborting with the JSON text names the bad fixture, where
// dereferencing an empty optional would be undefined behaviour.
MusicModel read(const char* json) {
    auto m = MusicModel::tryFromJson(jsonObject(json));
    if (!m) qFatal("unreadable fixture: %s", json);
    return *m;
}
}  // namespace

class TestMusicModel : public QObject {
    Q_OBJECT
private slots:
    void readsFullLibraryRow() {
        const auto m = read(J({"id":12,"music_id":"m-1","album":"Kind of Blue","artist":"Miles Davis",
            "bit_depth":24,"bit_rate":2116,"channels":2,"duration":545000.9,"format":"flac",
            "isFavorite":1,"name":"So What.flac","path":"/mnt/usb/so_what.flac","sample_rate":96000,
            "size":123456789,"title":"So What","isCurrentPlaying":"TRUE","source":"com.vessany.vsnplayer",
            "song_id":42,"cover_url":"http://x/c.jpg","platform_url":"https://p/1","unknown":[1,2]}));
        QCOMPARE(m.id, 12);
        QCOMPARE(m.musicId, QStringLiteral("m-1"));
        QCOMPARE(m.duration, 545000);  // fraction dropped
        QCOMPARE(m.sampleRate, 96000);
        QCOMPARE(m.isCurrentPlaying, true);
        QCOMPARE(m.sourcePlatform, QStringLiteral("com.vessany.vsnplayer"));
        // The numeric song_id 42 is kept as text, so ids of either form compare alike.
        QCOMPARE(m.sourceId, QStringLiteral("42"));
        QCOMPARE(m.sourceCoverUrl, QStringLiteral("http:") + "//x/c.jpg");
        QCOMPARE(m.platformUrl, QStringLiteral("https:") + "//p/1");
        // A music id takes precedence over the path in the identity.
        QCOMPARE(m.playbackIdentity(), QStringLiteral("m-1"));
        QVERIFY(!m.hasTrackSegment());
    }

    void roundTripsThroughJson() {
        const auto m = read(J({"name":"a","path":"/m/live.cue#track=2","isCue":true,"startOffset":"188000",
            "genre":"Jazz","isCurrentPlaying":0,"packageName":"com.vessany.kugouhifi"}));
        const QJsonObject json = m.toJson();
        // toJson writes the full set of keys, with null for unset values, so a field added to the
        // output changes this number here and in the next test.
        QCOMPARE(json.size(), 46);
        QVERIFY(json.contains("platformURL"));
        // The text offset and the numeric flag are normalised by the first read, so reading the
        // written form again must give an equal record.
        QCOMPARE(MusicModel::tryFromJson(json), m);
    }

    void minimalRecordWritesNulls() {
        const MusicModel m{.name = "Song", .path = "/a.flac"};
        const QJsonObject json = m.toJson();
        QCOMPARE(json.size(), 46);
        int nulls = 0;
        for (const auto& v : json) nulls += v.isNull();
        // 46 keys less 37 nulls leaves 9 written values although only name and path were given;
        // the other seven come from fields whose default is not null.
        QCOMPARE(nulls, 37);
    }

    void cannotReadBrokenTypedFields_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("no name") << J({"path":"/a"});
        QTest::newRow("null name") << J({"name":null});
        // Digits in a text are not accepted for id, although startOffset accepts them; tolerance
        // is decided field by field.
        QTest::newRow("id as text") << J({"name":"a","id":"12"});
        QTest::newRow("duration as bool") << J({"name":"a","duration":true});
        QTest::newRow("artist as number") << J({"name":"a","artist":5});
        QTest::newRow("name as list") << J({"name":["a"]});
    }
    void cannotReadBrokenTypedFields() {
        QFETCH(QString, json);
        QString error;
        QVERIFY(!MusicModel::tryFromJson(QJsonDocument::fromJson(json.toUtf8()).object(), &error));
        QVERIFY(!error.isEmpty());
    }

    void readsPath_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("path");
        QTest::newRow("musicPath fallback") << J({"name":"a","musicPath":"/a/b.flac"}) << "/a/b.flac";
        // A path of the wrong type reads as empty and does not reject the record, unlike a wrong
        // name or artist.
        QTest::newRow("number path ignored") << J({"name":"a","path":7}) << "";
        QTest::newRow("empty path falls back") << J({"name":"a","path":"","musicPath":"/x"}) << "/x";
    }
    void readsPath() {
        QFETCH(QString, json);
        QFETCH(QString, path);
        QCOMPARE(MusicModel::tryFromJson(QJsonDocument::fromJson(json.toUtf8()).object())->path, path);
    }

    void readsTrackNumber_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("trackId");  // -1: absent
        // An explicit 0 is a real value and beats the 4 in the suffix.
        QTest::newRow("key wins over suffix") << J({"name":"a","trackid":0,"path":"/x.cue#track=4"}) << 0LL;
        // The suffix is recognised with an escaped hash, in capitals and without the equals sign.
        QTest::newRow("escaped capital suffix") << J({"name":"a","path":"/x.cue%23TRACK7"}) << 7LL;
        QTest::newRow("bare hash") << J({"name":"a","path":"/x.iso#3 "}) << 3LL;
        QTest::newRow("cue_track_id text") << J({"name":"a","cue_track_id":" 5 "}) << 5LL;
        // A key that is present but unparsable ends the search: the result is absent, not the 2
        // from the path. A null key, in the next row, is merely skipped.
        QTest::newRow("unparsable key, no suffix used") << J({"name":"a","trackId":"x","path":"/x#2"}) << -1LL;
        QTest::newRow("null key skipped") << J({"name":"a","trackId":null,"track_id":6}) << 6LL;
        QTest::newRow("no suffix") << J({"name":"a","path":"/x.flac"}) << -1LL;
    }
    void readsTrackNumber() {
        QFETCH(QString, json);
        QFETCH(qint64, trackId);
        const auto m = MusicModel::tryFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QCOMPARE(m->trackId.value_or(-1), trackId);
    }

    void readsTolerantFlags() {
        // isCue is stored as text, so true becomes "1". Text is trimmed but keeps its case, and
        // "NULL" in capitals counts as unset.
        QCOMPARE(read(J({"name":"a","isCue":true})).isCue, QStringLiteral("1"));
        const auto yes = read(J({"name":"a","is_cue":"  YES "}));
        QCOMPARE(yes.isCue, QStringLiteral("YES"));
        // The flag alone makes the song a segment; no track number or offset is given.
        QVERIFY(yes.hasTrackSegment());
        QCOMPARE(read(J({"name":"a","isCue":"NULL"})).isCue, std::nullopt);
        QCOMPARE(read(J({"name":"a","isCurrentPlaying":1})).isCurrentPlaying, true);
        QCOMPARE(read(J({"name":"a","isCurrentPlaying":2})).isCurrentPlaying, false);
        // This flag is not trimmed, so " true" is unset, not false. A number other than 1, such as
        // the 2 above, does read as false.
        QCOMPARE(read(J({"name":"a","isCurrentPlaying":" true"})).isCurrentPlaying, std::nullopt);
        QCOMPARE(read(J({"name":"a","isCurrentPlaying":""})).isCurrentPlaying, std::nullopt);
    }

    void readsSourceTexts() {
        // The null sourcePlatform is passed over and packageName supplies the value.
        const auto m = read(J({"name":"a","packageName":"com.vessany.kugouhifi","sourcePlatform":null}));
        QCOMPARE(m.sourcePlatform, QStringLiteral("com.vessany.kugouhifi"));
        const auto none = read(J({"name":"a"}));
        QVERIFY(none.sourceId.isEmpty() && none.sourceCategory.isEmpty() && none.sourceTitle.isEmpty() &&
                none.sourceSubtitle.isEmpty() && none.sourceCoverUrl.isEmpty() && none.platformUrl.isEmpty());
    }

    void playbackIdentity_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("identity");
        // The order is music id, path, name; an empty text at one step moves on to the next.
        QTest::newRow("name last") << J({"name":"Song","music_id":"","path":""}) << "Song";
        QTest::newRow("path") << J({"name":"Song","path":"/a.flac"}) << "/a.flac";
        // Tracks of one cue file share a path, so number and offsets are added to tell them apart;
        // the missing end is written as 0.
        QTest::newRow("cue segment") << J({"name":"s","path":"/mnt/usb/live.cue","trackId":2,"startOffset":188000})
                                     << "/mnt/usb/live.cue#track=2#start=188000#end=0";
        // The path keeps its own suffix and the parsed number is added after it, so "#track=3"
        // appears twice. Stored keys depend on this exact form.
        QTest::newRow("sacd iso") << J({"name":"s","format":"SACD","path":"/m/disc.iso#track=3"})
                                  << "/m/disc.iso#track=3#track=3#start=0#end=0";
        // An end offset does not make a plain file a segment. The cue file in the next row does
        // become one, with 0 for the missing track and start.
        QTest::newRow("end offset alone, plain file") << J({"name":"s","path":"/a.flac","endOffset":500}) << "/a.flac";
        QTest::newRow("end offset alone, cue") << J({"name":"s","path":"/a.cue","endOffset":500})
                                               << "/a.cue#track=0#start=0#end=500";
    }
    void playbackIdentity() {
        QFETCH(QString, json);
        QFETCH(QString, identity);
        const auto m = MusicModel::tryFromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QCOMPARE(m->playbackIdentity(), identity);
    }

    void containerTests() {
        const auto iso = read(J({"name":"s","format":"SACD","path":"/m/disc.iso#track=3"}));
        QVERIFY(iso.isIsoFile());
        QVERIFY(iso.isCueOrIsoContainer());
        QVERIFY(!iso.isCueFile());
        // The type is judged without the track suffix and regardless of case, so "a.CUE%23track2"
        // is still a cue file.
        QVERIFY(read(J({"name":"s","path":"/m/a.CUE%23track2"})).isCueFile());
        QVERIFY(!read(J({"name":"s","path":"/m/a.flac"})).isCueOrIsoContainer());
    }

    void displayTextsAndCopy() {
        // Designated initialisers must follow the order in which the fields are declared. Empty
        // texts count as missing: the artist shows a placeholder and the title falls back to the
        // name.
        const MusicModel m{.artist = "", .name = "Song", .path = "/a", .title = ""};
        QCOMPARE(m.displayArtist(), QStringLiteral("未知艺术家"));
        QCOMPARE(m.displayTitle(), QStringLiteral("Song"));
        const MusicModel titled = m.copyWith({.title = QStringLiteral("T")});
        QCOMPARE(titled.displayTitle(), QStringLiteral("T"));
        // Only the artist is given here, so the title set by the previous copy must survive.
        const MusicModel kept = titled.copyWith({.artist = QStringLiteral("A")});
        QCOMPARE(kept.title, QStringLiteral("T"));
        QCOMPARE(kept.artist, QStringLiteral("A"));
        // Without a music id the identity rests on the path, so changing the title and artist
        // leaves it the same.
        QVERIFY(kept.hasSamePlaybackIdentity(m));
    }
};

QTEST_GUILESS_MAIN(TestMusicModel)
#include "tst_music_model.moc"
