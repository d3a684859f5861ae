/*
 * Checks the records behind the library's album, artist, playlist, cover and photo lists.
 * tryFromJson is the strict path, where one bad row or field of the wrong type refuses the whole
 * reply; fromLenientJson converts what it can and falls back to defaults. The favourite album
 * tests sit between the two, as an odd songNum is dropped while the row is kept. They also cover
 * getters that choose what to display from blank or missing fields.
 */
#include "data/models/library/album_list_response.h"
#include "data/models/library/artist_list_response.h"
#include "data/models/library/collect_albums_response.h"
#include "data/models/library/cover_response.h"
#include "core/json/json_reader.h"
#include "data/models/library/playlist_response.h"
#include "data/models/library/singer_photo_response.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// The smallest row used here as a good album. The count is written 12.0 to show that a whole
// number in decimal form is accepted, and there is no cover key.
const char* kAlbum = R"({"id":1,"name":"Blue","path":"/m/blue","trackCount":12.0,"lastModified":5,"addalbum":1})";
}

class TestLibraryListRecords : public QObject {
    Q_OBJECT
private slots:
    void albumPages() {
        const auto page = AlbumListResponse::tryFromJson(jsonObject(QString(R"({"code":1,"message":"ok","data":[%1],"total":30})").arg(kAlbum))).value();
        QCOMPARE(page.data.size(), 1);
        QCOMPARE(page.data[0].trackCount, 12);
        QVERIFY(!page.data[0].coverArt);
        QCOMPARE(page.total, 30);
        // hasMore is not worked out from the total: the page holds 1 row of 30, yet it stays false
        // because the reply does not contain the flag.
        QVERIFY(!page.hasMore);
        QCOMPARE(AlbumListResponse::tryFromJson(page.toJson()).value(), page);
        // For album pages a missing data key means an empty list, not an error.
        QVERIFY(AlbumListResponse::tryFromJson(jsonObject(R"({"code":1,"message":"ok"})")).value().data.isEmpty());
    }

    void strictReadersRefuse_data() {
        // kind picks the reader in the switch of strictReadersRefuse, so a row must carry the
        // number of the reader its reply is meant for.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reply");
        QTest::newRow("album without addalbum") << 0 << R"({"code":1,"message":"","data":[{"id":1,"name":"a","path":"p","trackCount":1,"lastModified":1}]})";
        QTest::newRow("album row not an object") << 0 << R"({"code":1,"message":"","data":[1]})";
        QTest::newRow("album page code as text") << 0 << R"({"code":"1","message":""})";
        QTest::newRow("artist follow flag as text") << 1 << R"({"code":1,"message":"","data":[{"id":1,"name":"a","songCount":1,"albumCount":1,"isArtistFollowed":"true"}]})";
        // An explicit null is refused here, so it is not treated as an empty list of covers.
        QTest::newRow("covers null data") << 2 << R"({"code":1,"message":"","data":null})";
        QTest::newRow("photos without data") << 3 << R"({"code":1,"message":""})";
        QTest::newRow("playlists missing") << 4 << R"({"code":1})";
        QTest::newRow("cover url not text") << 4 << R"({"playlists":[{"playListId":1,"playListName":"a","songCount":0,"coverUrls":[1]}]})";
        QTest::newRow("album name not text") << 5 << R"({"code":1,"data":[{"albumName":3}]})";
    }
    void strictReadersRefuse() {
        QFETCH(int, kind);
        QFETCH(QString, reply);
        const QJsonObject o = jsonObject(reply);
        // A row with a new kind number needs its own case here, because a number without one would
        // run no check.
        switch (kind) {
        case 0: QVERIFY(!AlbumListResponse::tryFromJson(o)); break;
        case 1: QVERIFY(!ArtistListResponse::tryFromJson(o)); break;
        case 2: QVERIFY(!CoverResponse::tryFromJson(o)); break;
        case 3: QVERIFY(!SingerPhotoResponse::tryFromJson(o)); break;
        case 4: QVERIFY(!PlaylistResponse::tryFromJson(o)); break;
        case 5: QVERIFY(!CollectAlbumsResponse::tryFromJson(o)); break;
        }
    }

    void playlistsWithoutCode() {
        const auto r = PlaylistResponse::tryFromJson(jsonObject(R"({"playlists":[{"playListId":4,"playListName":"Road","songCount":2,"coverUrls":["a"]}]})")).value();
        // A playlist reply may lack a code, which is why the field is optional; the playlists list
        // itself is required.
        QVERIFY(!r.code);
        QCOMPARE(r.playlists[0].coverUrls, QStringList{"a"});
        QCOMPARE(PlaylistResponse::defaultValue().message, QString("获取歌单列表失败"));
    }

    void favouriteAlbumGetters_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("lookup");  // "<none>"
        QTest::addColumn<QString>("cover");   // "<none>"
        // The two getters differ on purpose in their trimming: the display name loses its spaces,
        // while the lookup name keeps them exactly as received.
        QTest::newRow("padded name") << R"({"albumName":"  Blue  "})" << "Blue" << "  Blue  " << "<none>";
        // A blank name shows the placeholder but gives no lookup name, so the placeholder is never
        // used as a search key.
        QTest::newRow("blank name") << R"({"albumName":"  "})" << "未知专辑" << "<none>" << "<none>";
        // A cover made of spaces counts as missing, so the photo is used, trimmed to "p.jpg".
        QTest::newRow("cover falls back to photo") << R"({"coverArt":"  ","singerPhoto":" p.jpg "})" << "未知专辑" << "<none>" << "p.jpg";
        QTest::newRow("cover first") << R"({"coverArt":"c.jpg","singerPhoto":"p.jpg"})" << "未知专辑" << "<none>" << "c.jpg";
    }
    void favouriteAlbumGetters() {
        QFETCH(QString, row);
        QFETCH(QString, display);
        QFETCH(QString, lookup);
        QFETCH(QString, cover);
        const auto item = CollectAlbumsItem::tryFromJson(jsonObject(row)).value();
        QCOMPARE(item.displayAlbumName(), display);
        QCOMPARE(item.albumLookupName().value_or("<none>"), lookup);
        QCOMPARE(item.effectiveCoverArt().value_or("<none>"), cover);
    }

    void songNumRule_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<qint64>("songNum");  // -1 absent
        QTest::newRow("integer") << R"({"songNum":7})" << qint64(7);
        QTest::newRow("text") << R"({"songNum":"7"})" << qint64(7);
        // A fraction is dropped, not truncated: 7.5 gives no value instead of 7, while the text
        // "7" is read as 7.
        QTest::newRow("fraction") << R"({"songNum":7.5})" << qint64(-1);
        QTest::newRow("word") << R"({"songNum":"x"})" << qint64(-1);
        QTest::newRow("bool") << R"({"songNum":true})" << qint64(-1);
    }
    void songNumRule() {
        QFETCH(QString, row);
        QFETCH(qint64, songNum);
        // Calling value() also proves that the row itself was accepted in these cases; a bad
        // songNum costs the field and not the album.
        QCOMPARE(CollectAlbumsItem::tryFromJson(jsonObject(row)).value().songNum.value_or(-1), songNum);
    }

    void lenientRows() {
        // The same kinds of mismatch that the strict reader refuses are converted here: "4"
        // becomes 4, the number 5 becomes "5", and the flag text is trimmed and compared without
        // case.
        const auto artist = ArtistItem::fromLenientJson(jsonObject(R"({"id":"4","name":5,"isArtistFollowed":" TRUE ","singerPhoto":"  "})"));
        QCOMPARE(artist.id, 4);
        QCOMPARE(artist.name, QString("5"));
        QVERIFY(artist.isArtistFollowed);
        QVERIFY(!artist.hasPhoto());
        // A nonzero number sets the flag, while the word "yes" on the next line does not.
        QVERIFY(ArtistItem::fromLenientJson(jsonObject(R"({"isArtistFollowed":2})")).isArtistFollowed);
        QVERIFY(!ArtistItem::fromLenientJson(jsonObject(R"({"isArtistFollowed":"yes"})")).isArtistFollowed);
        const auto album = AlbumItem::fromLenientJson(jsonObject(R"({"trackCount":"x","artist":" A "})"));
        // An unreadable count becomes 0, so a caller of the lenient path cannot tell it from a
        // real zero.
        QCOMPARE(album.trackCount, 0);
        QCOMPARE(album.artist, QString("A"));
    }
};

QTEST_GUILESS_MAIN(TestLibraryListRecords)
#include "tst_library_list_records.moc"
