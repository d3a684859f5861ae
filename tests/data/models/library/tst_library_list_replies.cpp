/*
 * Checks the song, favourite, followed artist and cover replies, the row types inside them, and
 * the JsonReader helpers for loose values. Replies are read with tryFromJson, then written with
 * toJson and read again, so the writers are held to the same strict rules as the readers. How
 * tolerant a field is differs from type to type: some numbers are truncated, others are dropped,
 * and a wrong type may either refuse the reply or leave a default.
 */
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/collect_albums_item.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/cover_response.h"
#include "json_fixture.h"
#include "core/json/json_reader.h"
#include "data/models/library/music_response.h"
#include "data/models/library/recently_collected_artists_response.h"
#include <QTest>

class TestLibraryListReplies : public QObject {
    Q_OBJECT
private slots:
    void readsSongPage() {
        // code is sent as 1.0 and passes as 1, while dataVersion 12.7 is truncated to 12.
        const auto r = MusicResponse::tryFromJson(jsonObject(J(
            {"code":1.0,"message":"success","sn":"SN1","update":false,"dataVersion":12.7,"sortType":"NAME_ASC",
             "data":[{"id":1,"name":"a.flac","path":"/a.flac"},{"id":2,"name":"b.flac","path":"/b.flac"}]})));
        QVERIFY(r);
        QCOMPARE(r->code, 1);
        QCOMPARE(r->data.size(), 2);
        QCOMPARE(r->dataVersion, 12);
        QCOMPARE(r->sortType, QStringLiteral("NAME_ASC"));
        // Both sides are optionals, so a re-read that failed would be empty and compare unequal to
        // r.
        QCOMPARE(MusicResponse::tryFromJson(r->toJson()), r);
    }

    void rejectsBrokenSongPage_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no message") << QByteArray(J({"code":1,"data":[]}));
        QTest::newRow("code as text") << QByteArray(J({"code":"1","message":"","data":[]}));
        // A song page must have its data list, unlike the favourites and followed artists, where a
        // missing list reads as empty.
        QTest::newRow("no data") << QByteArray(J({"code":1,"message":""}));
        QTest::newRow("data as map") << QByteArray(J({"code":1,"message":"","data":{}}));
        QTest::newRow("element not a map") << QByteArray(J({"code":1,"message":"","data":[1]}));
        // A bad song is not skipped; this row has a path but neither id nor name, and it fails the
        // page.
        QTest::newRow("bad song") << QByteArray(J({"code":1,"message":"","data":[{"path":"/a"}]}));
        // Optional fields are still type-checked when present: update must be a real bool and sn a
        // real text.
        QTest::newRow("update as text") << QByteArray(J({"code":1,"message":"","data":[],"update":"true"}));
        QTest::newRow("sn as number") << QByteArray(J({"code":1,"message":"","data":[],"sn":5}));
    }
    void rejectsBrokenSongPage() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!MusicResponse::tryFromJson(jsonObject(json), &error));
        QVERIFY(!error.isEmpty());
    }

    void defaults() {
        // The default is a failure result, with code -1 and a message ready to show, so it cannot
        // pass for a reply with code 1.
        QCOMPARE(MusicResponse::defaultValue().code, -1);
        QCOMPARE(MusicResponse::defaultValue().message, QStringLiteral("操作失败"));
        QCOMPARE(CollectListResponse::defaultValue().message, QStringLiteral("获取收藏列表失败"));
        QCOMPARE(CoverResponse::defaultValue().message, QStringLiteral("获取封面失败"));
    }

    void readsFavouriteSongs() {
        // Here a data value that is an object gives an empty list instead of a refusal, in
        // contrast to the song page. The total does not follow the list: it stays 12, cut from
        // 12.7, with no rows.
        const auto r = CollectListResponse::tryFromJson(jsonObject(J({"code":200,"message":"ok","data":{"x":1},
                                                                       "total":12.7})));
        QVERIFY(r);
        QVERIFY(r->data.isEmpty());
        QCOMPARE(r->code, 200);
        QCOMPARE(r->total, 12);
        QCOMPARE(CollectListResponse::tryFromJson(jsonObject(J({"code":1,"message":""})))->total, 0);
        // A missing total means 0, but a total sent as text refuses the reply.
        QVERIFY(!CollectListResponse::tryFromJson(jsonObject(J({"code":1,"message":"","total":"3"}))));
        // Repeats the round trip with one real row, since the reply above has an empty list and
        // would not exercise the writing of songs.
        const auto full = CollectListResponse::tryFromJson(
            jsonObject(J({"code":1,"message":"","data":[{"name":"s","path":"/s"}],"total":1})));
        QCOMPARE(CollectListResponse::tryFromJson(full->toJson()), full);
    }

    void readsFollowedArtists() {
        const auto r = RecentlyCollectedArtistsResponse::tryFromJson(jsonObject(J(
            {"code":1,"message":"ok","data":[{"artist":"A","singerPhoto":"p.jpg","songNum":3.9},
                                             {"artist":"","singerPhoto":""}]})));
        QVERIFY(r);
        // songNum is truncated for artists, 3.9 to 3, whereas the album rows in readsRows drop a
        // fraction.
        QCOMPARE(r->data[0].songNum, 3);
        // The empty name is stored as it came; the placeholder is supplied by the getter.
        QCOMPARE(r->data[1].displayArtist(), QStringLiteral("未知艺术家"));
        QCOMPARE(RecentlyCollectedArtistsResponse::tryFromJson(r->toJson()), r);
        // An artist given as a number refuses the whole reply, as text fields are not converted
        // here.
        QVERIFY(!RecentlyCollectedArtistsResponse::tryFromJson(
            jsonObject(J({"code":1,"message":"","data":[{"artist":5,"singerPhoto":""}]}))));
        QVERIFY(RecentlyCollectedArtistsResponse::tryFromJson(jsonObject(J({"code":1,"message":""})))->data.isEmpty());
    }

    void readsRows() {
        QCOMPARE(CollectAlbumsItem::tryFromJson(jsonObject(J({"songNum":"7"}))).value().songNum, 7);
        QCOMPARE(CollectAlbumsItem::tryFromJson(jsonObject(J({"songNum":7.5}))).value().songNum, std::nullopt);
        QCOMPARE(CollectAlbumsItem::tryFromJson(jsonObject(J({"songNum":true}))).value().songNum, std::nullopt);
        const auto album = AlbumItem::fromLenientJson(jsonObject(J({"id":3,"name":"KoB","path":"/m","trackCount":5,
                                                             "lastModified":9,"addalbum":1,"firstLetter":"K"})));
        // A row read leniently must, once written, satisfy the strict reader. That needs toJson to
        // write the required keys with their proper types, even where the input was loose.
        QCOMPARE(AlbumItem::tryFromJson(album.toJson()).value(), album);
        QVERIFY(!album.coverArt);
        const auto artist = ArtistItem::fromLenientJson(jsonObject(J({"id":1,"name":"A","isArtistFollowed":1})));
        // The lenient reader takes 1 as true. The strict read below then shows that the flag is
        // written back in a form it accepts.
        QVERIFY(artist.isArtistFollowed);
        QCOMPARE(ArtistItem::tryFromJson(artist.toJson()).value(), artist);
        const auto covers = CoverResponse::tryFromJson(jsonObject(J({"code":1,"message":"","data":[{"songName":"s",
                                                                   "coverContent":"QUJD"}]}))).value();
        QCOMPARE(covers.data.size(), 1);
        QCOMPARE(CoverResponse::tryFromJson(covers.toJson()).value(), covers);
    }

    void valueReaders() {
        using namespace JsonReader;
        QVERIFY(looseFlag(QJsonValue("TRUE")));
        // The two flag helpers part here: looseFlag takes the word true in text but not "1", while
        // flagTrueOrOne accepts " 1 " after trimming.
        QVERIFY(!looseFlag(QJsonValue("1")));
        QVERIFY(looseFlag(QJsonValue(2)));
        QVERIFY(!looseFlag(QJsonValue()));
        QVERIFY(flagTrueOrOne(QJsonValue(" 1 ")));
        // The fallback passed to value_or makes an empty result visible: -1 coming back means that
        // no number was read.
        QCOMPARE(wholeNumber(QJsonValue(QJsonValue::Undefined)).value_or(-1), -1);
        QCOMPARE(wholeNumber(QJsonValue("12")).value_or(-1), 12);
        QCOMPARE(wholeNumber(QJsonValue("x")).value_or(-1), -1);
        QCOMPARE(wholeNumber(QJsonValue(true)).value_or(-1), -1);
        QCOMPARE(wholeNumber(QJsonValue(3.9)).value_or(0), 3);
        // The same bool gave -1 with a fallback of -1 and gives 0 with a fallback of 0, so the
        // result is truly empty and true is not read as 1.
        QCOMPARE(wholeNumber(QJsonValue(true)).value_or(0), 0);
        QCOMPARE(textForm(QJsonValue(12)).value_or(QString()), QStringLiteral("12"));
        QCOMPARE(textForm(QJsonValue()).value_or(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestLibraryListReplies)
#include "tst_library_list_replies.moc"
