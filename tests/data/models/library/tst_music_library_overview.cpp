/*
 * Checks how the library overview normalises loosely typed device replies: song rows are rewritten
 * to the key style of the track reader, wrong types fall back to defaults, and hasAnyData tells an
 * empty overview from a filled one.
 */
#include "json_fixture.h"
#include "data/models/library/music_library_overview_data.h"
#include "data/models/library/music_library_overview_response.h"
#include <QTest>

class TestMusicLibraryOverview : public QObject {
    Q_OBJECT
private slots:
    void songRowsReachTheTrackReaderInItsKeyStyle_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QJsonValue>("bitDepth");
        QTest::addColumn<QString>("name");
        QTest::newRow("camelCase fills the gap") << QByteArray(J({"name":"a","bitDepth":24})) << QJsonValue(24) << "a";
        // A snake_case value that is present wins, so 16 is kept over 24; the next row shows that
        // null counts as absent and is filled.
        QTest::newRow("snake_case wins") << QByteArray(J({"name":"a","bitDepth":24,"bit_depth":16})) << QJsonValue(16) << "a";
        QTest::newRow("null snake_case is filled") << QByteArray(J({"bit_depth":null,"bitDepth":32})) << QJsonValue(32) << "";
        QTest::newRow("neither: null") << QByteArray(J({"name":7})) << QJsonValue() << "7";
    }
    void songRowsReachTheTrackReaderInItsKeyStyle() {
        QFETCH(QByteArray, row);
        QFETCH(QJsonValue, bitDepth);
        QFETCH(QString, name);
        const QJsonObject copy = MusicLibraryOverviewPayload::songRowForTrackReader(jsonObject(row));
        QCOMPARE(copy.value("bit_depth"), bitDepth);
        // The key must exist even if the row has no such value; bit_depth likewise becomes null,
        // and path an empty string.
        QVERIFY(copy.contains("sample_rate"));
        QCOMPARE(copy.value("name"), QJsonValue(name));
        QCOMPARE(copy.value("path"), QJsonValue(QString()));
    }

    void toleratesWhatTheDeviceSends() {
        const auto r = MusicLibraryOverviewResponse::fromJson(jsonObject(J({"code":"1","message":2,"data":[1]})));
        QCOMPARE(r.code, 1);
        QCOMPARE(r.message, QStringLiteral("2"));
        // A list where an object is expected gives the default payload, while code and message are
        // still converted.
        QCOMPARE(r.data, MusicLibraryOverviewPayload());
        const auto p = MusicLibraryOverviewPayload::fromJson(jsonObject(J({"sourceCount":"4x","newArtists":[
            {"name":"A","isArtistFollowed":" TRUE "},"x"],"recentAlbums":{"0":{"name":"B"}}})));
        // "4x" is not read as 4; a partly numeric text gives 0.
        QCOMPARE(p.sourceCount, 0);
        QCOMPARE(p.newArtists.size(), 1);
        // Flag text is trimmed and compared without regard to case.
        QVERIFY(p.newArtists.first().isArtistFollowed);
        QVERIFY(p.recentAlbums.isEmpty());
    }

    void hasAnyData() {
        MusicLibraryOverviewData empty;
        QVERIFY(!empty.hasAnyData());
        MusicLibraryOverviewPayload payload;
        payload.sourceCount = 1;
        const auto data = MusicLibraryOverviewData::from(payload, std::nullopt, QStringLiteral("SN1"));
        QVERIFY(data.hasAnyData());
        QCOMPARE(data.deviceKey, QStringLiteral("SN1"));
        QVERIFY(MusicLibraryOverviewData::from({}, MusicModel{.name = "a", .path = "/a"}, {}).hasAnyData());
        const auto withSongs = empty.copyWith({MusicModel{.name = "a", .path = "/a"}});
        QVERIFY(withSongs.hasAnyData());
        // The song list was filled without touching the count, so hasAnyData cannot rely on counts
        // alone.
        QCOMPARE(withSongs.songCount, 0);
    }
};

QTEST_GUILESS_MAIN(TestMusicLibraryOverview)
#include "tst_music_library_overview.moc"
