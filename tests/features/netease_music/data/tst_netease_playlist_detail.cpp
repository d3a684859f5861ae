/*
 * Runs playlist details, song pages and the hub against a fake platform and a fake player.
 * DetailStage signs in, builds the objects under test and answers the two playlist routes from its
 * detail and records fields. A test fills those fields, waits for one call, then checks both the
 * result and the requests that reached the fake.
 */
#include "app_localizations.h"
#include "netease_open_api_stage.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "fake_netease_song_actions.h"
#include <QtTest>

namespace {
const QString kDetailRoute = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
const QString kSongsRoute = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;

// start() must succeed before details, library or control is used, as they are null until then.
// They are built on the base stage's client and player and, being members of the derived type, are
// destroyed before them.
struct DetailStage : NetEaseOpenApiStage {
    std::unique_ptr<NetEasePlaylistDetailData> details;
    std::unique_ptr<NetEaseOpenApiLibrary> library;
    std::unique_ptr<NetEaseDeviceControl> control;
    QJsonObject detail;  // what the detail route holds
    QJsonArray records;  // the playlist's song records

    bool start() {
        if (!startOpenApi()) return false;
        signIn();
        details = std::make_unique<NetEasePlaylistDetailData>(*client);
        library = std::make_unique<NetEaseOpenApiLibrary>(*client, *player);
        control = std::make_unique<NetEaseDeviceControl>(*player, fixture.clock);
        // The handlers read detail and records when a request arrives, so a test may fill both
        // after start(). They capture this, so the stage must stay where it is.
        openApi.serveData(kDetailRoute, [this](const QJsonObject&) { return detail; });
        openApi.serveData(kSongsRoute, [this](const QJsonObject& biz) {
            QJsonArray slice;
            // With 130 records, offset 0 and limit 100 give records 0 to 99 and hasMore true (100
            // < 130); offset 100 gives the last 30 and hasMore false (200 < 130). An offset past
            // the end gives an empty slice.
            const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt();
            for (int i = offset; i < records.size() && i < offset + limit; ++i) slice.append(records.at(i));
            return QJsonObject{{u"songs"_qs, slice}, {u"hasMore"_qs, offset + limit < records.size()},
                               {u"total"_qs, records.size()}};
        });
        return true;
    }
};

QJsonObject detailSong(const QString& id, const QString& name) {
    QJsonObject r{{u"name"_qs, name}, {u"artists"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"A"_qs}}}}};
    // An empty id leaves the key out altogether, which is how a record without an id is made.
    if (!id.isEmpty()) r.insert(u"id"_qs, id);
    return r;
}

const NetEasePlaylistDetailData::Known kCard{u"https://img.example/card.jpg"_qs, u"Card Creator"_qs, u"Card Title"_qs};
}  // namespace

// A playlist's header and songs, page by page, with the card's values filling the gaps.
class TestNetEasePlaylistDetail : public QObject {
    Q_OBJECT
private slots:
    void detailReadsHeaderAndRows() {
        DetailStage s;
        QVERIFY(s.start());
        // The reply names the playlist and its creator but has no cover, so the name and creator
        // must win over the card's while the cover comes from the card.
        s.detail = {{u"playlist"_qs, QJsonObject{{u"id"_qs, u"p1"_qs}, {u"name"_qs, u"Road"_qs},
                                                 {u"creator"_qs, QJsonObject{{u"nickname"_qs, u"N"_qs}}},
                                                 {u"createTime"_qs, 1'700'000'000'000LL}}}};
        QJsonObject liked = detailSong(u"1"_qs, u"One"_qs);
        liked.insert(u"liked"_qs, true);
        liked.insert(u"sq"_qs, QJsonObject{{u"br"_qs, 999000}});
        // Five records become three songs. The second repeats the first's id and name and is
        // dropped; the third shares the id but not the name and stays; the fourth has no name and
        // is dropped; the last has no id and gets a made one starting with "song_".
        s.records = {liked, detailSong(u"1"_qs, u"One"_qs), detailSong(u"1"_qs, u"One (live)"_qs),
                     detailSong(u"3"_qs, QString()), detailSong(QString(), u"No Id"_qs)};
        const auto detail = QCoro::waitFor(s.details->getPlaylistDetail(u" p1 "_qs, kCard));
        QVERIFY2(detail, qPrintable(detail ? QString() : QString::number(int(detail.kind()))));
        QCOMPARE(detail->name, u"Road"_qs);
        QCOMPARE(detail->creator, u"N"_qs);
        QCOMPARE(detail->coverUrl, kCard.coverUrl);
        // The date is shown in local time, so the expected text is worked out the same way: a
        // fixed text would fail in zones where this instant falls on another day.
        QCOMPARE(detail->dateText.value_or(QString()),
                 QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL).toLocalTime().toString(u"yyyy.MM.dd"_qs));
        // Counts the records as they came, before the two were dropped.
        QCOMPARE(detail->pageRecordCount, 5);
        QCOMPARE(detail->songs.size(), 3);
        QVERIFY(detail->songs.at(0).isLiked);
        QVERIFY(detail->songs.at(0).hasHighQuality);
        QCOMPARE(detail->songs.at(1).name, u"One (live)"_qs);
        QVERIFY(detail->songs.at(2).id.startsWith(u"song_"));
        // The card's cover also fills in for a song without one.
        QCOMPARE(detail->songs.at(2).coverUrl, kCard.coverUrl);
        // The whole detail asks for up to 500 songs at once, while a single page asks for 100.
        QCOMPARE(s.openApi.bizContents(kSongsRoute).first().value(u"limit").toInt(), 500);
        // The detail comes first, then the songs.
        QCOMPARE(s.openApi.requests().first().path, kDetailRoute);
    }

    void pagesAndHeaderAlone() {
        DetailStage s;
        QVERIFY(s.start());
        for (int i = 0; i < 130; ++i) s.records.append(detailSong(QString::number(i), u"S%1"_qs.arg(i)));
        // The negative offset must go out as 0, as the request compared below shows.
        const auto page = QCoro::waitFor(s.details->getPlaylistSongsPage(u"p1"_qs, -20, kCard));
        QVERIFY(page);
        QCOMPARE(page->songs.size(), 100);
        QCOMPARE(page->hasMore, std::optional<bool>(true));
        QCOMPARE(page->total, std::optional<int>(130));
        // The songs route carries no playlist name, so the card's title stands in.
        QCOMPARE(page->name, kCard.title);
        QCOMPARE(s.openApi.bizContents(kSongsRoute).first(),
                 (QJsonObject{{u"playlistId"_qs, u"p1"_qs}, {u"limit"_qs, 100}, {u"offset"_qs, 0}, {u"qualityFlag"_qs, true}}));
        // No detail map: the header alone fails, the whole detail takes the card's values.
        const auto header = QCoro::waitFor(s.details->getPlaylistMetadata(u"p1"_qs, kCard));
        QVERIFY(!header);
        QCOMPARE(header.kind(), OutcomeKind::BadReply);
        // The creator is blank on the card too, which leads to the last fallback, the brand word
        // from the app's texts.
        const auto whole = QCoro::waitFor(s.details->getPlaylistDetail(u"p1"_qs, {kCard.coverUrl, {}, kCard.title}));
        QVERIFY(whole);
        QCOMPARE(whole->name, kCard.title);
        QCOMPARE(whole->creator, S().neteaseBrandKeyword());
    }

    // The hub's playlist plays by its id on firmware that can, by its first page on older.
    void hubPlaylistPlaysByItsId_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<int>("tracks");
        QTest::newRow("1.0.6") << "1.0.6" << 1;
        QTest::newRow("1.0.5") << "1.0.5" << 3;
    }
    void hubPlaylistPlaysByItsId() {
        QFETCH(QString, sign);
        QFETCH(int, tracks);
        DetailStage s;
        // Set before start(), so the sign is in place for whatever asks the player from then on.
        s.netease.firmwareSign = sign;
        QVERIFY(s.start());
        // Songs 70, 71 and 72 are served in both rows. The older firmware is sent these three
        // tracks; the newer one gets a single track that stands for the playlist.
        for (int i = 0; i < 3; ++i) s.records.append(FakeNetEaseOpenApi::songRecord(QString::number(70 + i), u"S"_qs, u"A"_qs));
        NetEaseSongActions actions;
        NetEaseMusicHub hub(*s.library, *s.control, actions);
        FavoriteItem item;
        item.source = FavoriteSource(u"netease"_qs);
        item.resourceType = FavoriteResourceType::playlist;
        item.title = u"Road"_qs;
        item.resourceRef.collectionId = u"p9"_qs;
        const Outcome<> played = QCoro::waitFor(hub.play(item, {item}));
        QVERIFY2(played.ok(), qPrintable(played.message()));
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(play.value(u"tracks").toArray().size(), tracks);
        // The single track must carry the playlist's id p9, not the first song's id 70.
        if (tracks == 1) QCOMPARE(play.value(u"tracks").toArray().first().toObject().value(u"id").toString(), u"p9"_qs);
    }

    // A hub song is a favourite: its sheet says so, offers the like entry (which takes the
    // like back), and still offers the artist (with no artist text) and the album.
    void aHubSongsSheetKnowsItIsAFavourite() {
        DetailStage s;
        QVERIFY(s.start());
        FakeSongActions::NetEase actions;
        // The fake answers the sheet with this choice, so openSongActions() runs on to the artist
        // without a user.
        actions.choice = StreamingSongSheetChoice::kArtist;
        NetEaseMusicHub hub(*s.library, *s.control, actions);
        FavoriteItem item;
        item.source = FavoriteSource(u"netease"_qs);
        item.resourceType = FavoriteResourceType::song;
        item.title = u"Road"_qs;
        // The raw record's title differs from the item's "Road" on purpose: the sheet must show
        // the record's.
        item.resourceRef.raw = QJsonObject{{u"id"_qs, u"s7"_qs}, {u"title"_qs, u"Road Song"_qs}};
        const Outcome<StreamingHubSongActionsEnd> end = QCoro::waitFor(hub.openSongActions(item));
        QVERIFY(end.ok());
        QVERIFY(!end->favourite);  // the artist was chosen: the like stands
        QCOMPARE(actions.sheets.size(), 1);
        const StreamingSongSheetRequest& sheet = actions.sheets.first();
        QCOMPARE(sheet.songId, u"s7"_qs);
        QCOMPARE(sheet.title, u"Road Song"_qs);
        QVERIFY(sheet.isFavorite);
        QVERIFY(sheet.showFavoriteAction);
        QVERIFY(sheet.offersArtist && sheet.offersAlbum && !sheet.offersRemove);
        QCOMPARE(actions.artists.size(), 1);
        // The artist step is handed the song's id, as the record names no artist.
        QCOMPARE(actions.artists.first().id, u"s7"_qs);
    }

    void blankIdsAskNothing() {
        DetailStage s;
        QVERIFY(s.start());
        // An id of blanks counts as no id, just like the empty one below.
        QCOMPARE(QCoro::waitFor(s.details->getPlaylistDetail(u" "_qs, kCard)).kind(), OutcomeKind::NotConfigured);
        QCOMPARE(QCoro::waitFor(s.details->getPlaylistSongsPage({}, 0, kCard)).kind(), OutcomeKind::NotConfigured);
        // Both calls must fail before any request is sent, not on the platform's answer.
        QVERIFY(s.openApi.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNetEasePlaylistDetail)
#include "tst_netease_playlist_detail.moc"
