/*
 * Drives KugouCatalogueService against the stage's fake platform, checking both directions: the
 * bodies that were posted and the records read from the replies. A slot starts a stage, queues
 * replies with script() or sets a standing one with answerData(), awaits a fetch and then looks at
 * the recorded bodies. Queued replies are used up first, in order, and the standing one serves the
 * posts after them, which is how a slot gives the first request form a different answer from the
 * later ones. An awaited fetch has two layers, tested as "x && *x": whether it came back, and
 * whether it succeeded.
 */
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "kugou_stage.h"
#include <QJsonArray>
#include <QtTest>

namespace {
using Catalogue = KugouCatalogueService;
using P = FakeKugouPlatform;

// Wraps the records as a reply with a "songs" list, keeping their order.
QJsonObject catalogueReplyOf(const QList<QJsonObject>& songs) {
    QJsonArray list;
    for (const QJsonObject& s : songs) list.append(s);
    return {{"songs", list}};
}

// The request's own fields, after the common ones.
QStringList ownFieldsOf(const QJsonObject& body) {
    static const QStringList common{"pid", "device_id", "client_ip", "timestamp", "nonce", "sdk_ver", "apk_ver",
                                    "feature_ver", "client_ver", "sp", "ssl", "device_info", "userid", "token"};
    QStringList out;
    // keys() comes back sorted, so the lists compared with this result must be written in
    // alphabetical order, not in the order of sending.
    for (const QString& k : body.keys())
        if (!common.contains(k)) out.append(k);
    return out;
}
}  // namespace

// The public catalogue against the fake platform: each read's request forms
// in their order, the lenient record readers, and where a walk must stop.
class TestKugouCatalogueService : public QObject {
    Q_OBJECT
private slots:
    void recommendHomeReadsEverySectionByItsAliases() {
        KugouStage s;
        QVERIFY(s.start());
        // Each section mixes a record that uses an accepted alias with one that tests its limit,
        // such as a quality list given as text or an empty id next to a filled one.
        s.platform.answerData("/recommend/home",
                              QJsonObject{{"banner_list", QJsonArray{QJsonObject{{"title", "B"}, {"target_id", "9"}, {"type", 3}}}},
                                          {"hot_albums", QJsonArray{QJsonObject{{"id", "x"}, {"album_name", "H"}, {"support_quality", "flac,hires"}},
                                                                    QJsonObject{{"album_id", "a2"}, {"support_quality", QJsonArray{"flac", " "}}}}},
                                          {"selected_albums", QJsonArray{QJsonObject{{"album_name", "P"}, {"publish_time", "2019-05-01"}}}},
                                          {"playlists", QJsonArray{QJsonObject{{"global_collection_id", "g1"}},
                                                                   QJsonObject{{"playlist_id", ""}, {"id", "7"}}}}});
        const auto home = s.await(s.service->catalogue()->fetchHomeRecommend());
        QVERIFY(home && *home);
        const KugouHomeRecommendPayload& p = **home;
        QCOMPARE(p.banners.size(), 1);
        QCOMPARE(p.banners.first().resourceId, QStringLiteral("9"));
        QCOMPARE(p.banners.first().resourceType, 3);
        QCOMPARE(p.hotAlbums.first().albumId, QString());  // "id" is no album id here
        // Qualities are read from an array only; the text "flac,hires" is not split. In the next
        // album the array's blank entry is dropped.
        QVERIFY(p.hotAlbums.first().supportQualities.isEmpty());
        QCOMPARE(p.hotAlbums.at(1).supportQualities, QStringList{"flac"});
        // A section that the reply lacks is an empty list and does not fail the whole read.
        QVERIFY(p.editorPicks.isEmpty());
        QCOMPARE(p.perfectionAlbums.first().publishYear, QStringLiteral("2019"));
        QCOMPARE(p.playlists.first().playlistId, QStringLiteral("g1"));
        QCOMPARE(p.playlists.at(1).playlistId, QString());  // present but empty wins over "id"
        // The home read posts the common fields and nothing of its own.
        QCOMPARE(ownFieldsOf(s.platform.bodies("/recommend/home").first()), QStringList());
        QCOMPARE(s.platform.faults, QStringList());
    }

    // Three outcomes are kept apart: 0 for a missing member, the number itself for a whole number
    // or its text, and -1 for a value that is there but is no whole number, such as "abc", 3.5 or
    // true.
    void bannerJumpType_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("jumpType");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("3") << QJsonValue(3) << qint64(3);
        QTest::newRow("'3'") << QJsonValue("3") << qint64(3);
        QTest::newRow("'abc'") << QJsonValue("abc") << qint64(-1);
        QTest::newRow("3.5") << QJsonValue(3.5) << qint64(-1);
        QTest::newRow("true") << QJsonValue(true) << qint64(-1);
    }
    void bannerJumpType() {
        QFETCH(QJsonValue, value);
        QJsonObject banner{{"name", "B"}};
        // The absent row leaves the key out altogether, as that is the case which must give 0
        // instead of -1.
        if (!value.isUndefined()) banner.insert("jump_type", value);
        QFETCH(qint64, jumpType);
        QCOMPARE(Catalogue::parseBanner(banner).jumpType, jumpType);
    }

    void categoryListFallsBackToTheNestedList() {
        KugouStage s;
        QVERIFY(s.start());
        // The first reply has an empty top-level "list", which must not end the search: the one
        // category lies under data.categories. The second reply has no list under either name.
        s.platform.script("/category/list",
                          {P::success(QJsonObject{{"list", QJsonArray{}},
                                                  {"data", QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", "12"}, {"name", "DSD"}}}}}}}),
                           P::success(QJsonObject{{"other", 1}})});
        const auto first = s.await(s.service->catalogue()->fetchCategoryList());
        QVERIFY(first && *first);
        QCOMPARE((*first)->size(), 1);
        QCOMPARE((*first)->first().categoryId, QStringLiteral("12"));
        const QJsonObject body = s.platform.bodies("/category/list").first();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), 200);
        // A successful reply without a known list counts as no categories, not as a failure.
        const auto none = s.await(s.service->catalogue()->fetchCategoryList());
        QVERIFY(none && *none && (*none)->isEmpty());
    }

    void featuredFilterFields_data() {
        QTest::addColumn<KugouTagSelection>("selection");
        QTest::addColumn<QByteArray>("fields");
        // "x" is no number and "4" has no tags, so only group 3 survives, with " 12 " trimmed:
        // type_ids [3] and the single text "11,12".
        QTest::newRow("usable groups only")
            << KugouTagSelection{{"3", {"11", " 12 "}}, {"x", {"5"}}, {"4", {}}}
            << QByteArray(R"({"type_ids":[3],"type_ids_children":["11,12"]})");
        // The two arrays are tied by position: type 7 belongs to "1" and type 2 to "8,9". Dropping
        // the blank tag must not shift that pairing.
        QTest::newRow("two groups keep their pairing")
            << KugouTagSelection{{" 7 ", {" ", "1"}}, {"2", {"8", "9"}}}
            << QByteArray(R"({"type_ids":[7,2],"type_ids_children":["1","8,9"]})");
        // With no group left both fields are omitted; empty arrays are not sent.
        QTest::newRow("nothing usable") << KugouTagSelection{{"x", {"5"}}, {"4", {" "}}} << QByteArray("{}");
        QTest::newRow("empty") << KugouTagSelection{} << QByteArray("{}");
    }
    void featuredFilterFields() {
        QFETCH(KugouTagSelection, selection);
        QTEST(Catalogue::buildFeaturedTagFilterPayload(selection).toJson(), "fields");
    }

    void featuredAlbumsAndTagGroups() {
        KugouStage s;
        QVERIFY(s.start());
        // The album's name comes from the nested "base", its dates from the entry around it. Two
        // dates disagree on purpose: publish_date must win over publish_time, giving the year 2021
        // and not 2020.
        s.platform.answerData("/perfection_album/search",
                              QJsonObject{{"count", 35},
                                          {"list", QJsonArray{QJsonObject{{"base", QJsonObject{{"album_name", "A"}, {"style_tag", "inner"}}},
                                                                          {"publish_date", "2021-03-04"}, {"publish_time", "2020"},
                                                                          {"rank_name", "R"}}}}});
        const auto page = s.await(s.service->catalogue()->fetchFeaturedAlbums(2, {{"3", {"11"}}}));
        QVERIFY(page && *page);
        QCOMPARE((*page)->total, 35);
        const KugouFeaturedAlbumDto a = (*page)->albums.first();
        QCOMPARE(a.albumName, QStringLiteral("A"));
        QCOMPARE(a.publishTime, QStringLiteral("2021-03-04"));
        QCOMPARE(a.publishYear, QStringLiteral("2021"));
        QCOMPARE(a.styleTag, QString());  // only the entry's own member counts
        QCOMPARE(a.rankName, QStringLiteral("R"));
        // A filter adds its two fields to page and size; the names are in sorted order.
        QCOMPARE(ownFieldsOf(s.platform.bodies("/perfection_album/search").first()),
                 (QStringList{"page", "size", "type_ids", "type_ids_children"}));

        // The first group lists its tags under "children", the third under "tags", and the second
        // has none. The choice flag arrives as text in both groups that stay.
        s.platform.answerData("/perfection_album/tags",
                              QJsonObject{{"list", QJsonArray{QJsonObject{{"type_id", "3"}, {"is_multiple_choice", "yes"},
                                                                          {"children", QJsonArray{QJsonObject{{"id", ""}, {"tag_name", "x"}}}}},
                                                              QJsonObject{{"type_id", "4"}, {"multiple", 1}},
                                                              QJsonObject{{"type_id", "5"}, {"is_multiple_choice", "false"},
                                                                          {"tags", QJsonArray{QJsonObject{{"tag_id", "1"}}}}}}}});
        const auto groups = s.await(s.service->catalogue()->fetchFeaturedAlbumTagGroups());
        QVERIFY(groups && *groups);
        QCOMPARE((*groups)->size(), 2);  // the group without tags is dropped
        // "yes" reads as true and "false" as false, so the text's meaning counts and not just that
        // it is non-empty. The tag with an empty id is kept, unlike a group without tags.
        QVERIFY((*groups)->at(0).multipleChoice);
        QCOMPARE((*groups)->at(0).tags.first().tagId, QString());
        QVERIFY(!(*groups)->at(1).multipleChoice);
    }

    void albumDetailTriesPageOneThenPageZero_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("forms");  // key:page per post, all answering without songs
        // Both spellings of the id are tried for page 1 before either is tried for page 0. Any
        // page below 1 is treated as page 1, so 0 and -3 share this list.
        const QStringList firstPage{"album_id:1", "albumId:1", "album_id:0", "albumId:0"};
        QTest::newRow("0") << 0 << firstPage;
        QTest::newRow("-3") << -3 << firstPage;
        QTest::newRow("1") << 1 << firstPage;
        // Later pages have no page 0 to fall back on, which leaves two posts.
        QTest::newRow("2") << 2 << QStringList{"album_id:2", "albumId:2"};
    }
    void albumDetailTriesPageOneThenPageZero() {
        QFETCH(int, page);
        KugouStage s;
        QVERIFY(s.start());
        // Only the first post gets "First"; the remaining ones get "Later". As neither answer has
        // songs, the walk runs through all its forms, and the name shows which answer was kept.
        s.platform.script("/album/songs", {P::success(QJsonObject{{"album", QJsonObject{{"album_name", "First"}}}})});
        s.platform.answerData("/album/songs", QJsonObject{{"album_name", "Later"}});
        const auto album = s.await(s.service->catalogue()->fetchAlbumDetail(" a1 ", page));
        QVERIFY(album && *album);
        QCOMPARE((*album)->albumName, QStringLiteral("First"));  // every answer song-less: the first
        QStringList sent;
        // The bodies are in the order of posting, so the comparison checks the sequence as well as
        // the set of forms.
        for (const QJsonObject& b : s.platform.bodies("/album/songs")) {
            const QString key = b.contains("album_id") ? "album_id" : "albumId";
            QCOMPARE(b.value(key).toString(), QStringLiteral("a1"));
            sent << key + ":" + QString::number(b.value("page").toInt());
        }
        QTEST(sent, "forms");
    }

    void albumDetailTakesTheFirstAnswerWithSongs() {
        KugouStage s;
        QVERIFY(s.start());
        // The songs lie one level down, in list.songs, and the singer's id comes from the first
        // entry of "singers".
        QJsonObject withSongs{{"album_name", "Second"}, {"quality_label", "flac"},
                              {"singers", QJsonArray{QJsonObject{{"singer_name", "S"}, {"singer_id", "s1"}}}},
                              {"list", QJsonObject{{"songs", QJsonArray{P::songRecord("1", "One")}}}}};
        // The song-less first answer is passed over and the second ends the walk, so two of the
        // four possible posts go out.
        s.platform.script("/album/songs", {P::success(QJsonObject{{"album_name", "First"}}), P::success(withSongs)});
        const auto album = s.await(s.service->catalogue()->fetchAlbumDetail("a1", 1));
        QVERIFY(album && *album);
        QCOMPARE((*album)->albumName, QStringLiteral("Second"));
        QCOMPARE((*album)->singerId, QStringLiteral("s1"));
        QCOMPARE((*album)->songs.size(), 1);
        QCOMPARE(s.platform.count("/album/songs"), 2);
        // Album title and cover are supplied by the caller and end up on the track.
        const KugouDeviceTrack track = KugouDeviceTracks::fromAlbumSong((*album)->songs.first(), "Album T", "c.jpg");
        QCOMPARE(track.album, QStringLiteral("Album T"));
        QCOMPARE(track.coverUrl, QStringLiteral("c.jpg"));
        QCOMPARE(track.duration, 0);
    }

    // Blank ids end in one of two ways: album detail and singer info fail with a message for the
    // user, while the list and search reads succeed with nothing in them.
    void blankIdsSendNothing() {
        KugouStage s;
        QVERIFY(s.start());
        Catalogue& c = *s.service->catalogue();
        QCOMPARE(s.await(c.fetchAlbumDetail(" ", 1))->message(), QStringLiteral("专辑信息错误"));
        QCOMPARE(s.await(c.fetchSingerInfo(""))->message(), QStringLiteral("歌手信息错误"));
        QVERIFY((*s.await(c.fetchPlaylistSongs(0, " ", 0)))->isEmpty());
        QVERIFY((*s.await(c.fetchCategorySongs("", 1, 6)))->isEmpty());
        QVERIFY((*s.await(c.fetchSingerHotSongsPayload(1, " ", 6)))->songs.isEmpty());
        QVERIFY((*s.await(c.fetchSearchTips("  ")))->isEmpty());
        QVERIFY((*s.await(c.fetchSearchComposite("  ")))->songs.isEmpty());
        // Checked once, after all seven calls, so a single request from any of them fails the
        // slot.
        QCOMPARE(s.platform.tls.requests().size(), 0);
    }

    // The walk over request forms: a refusal moves on; an expired login stops
    // (the later forms would go out anonymously, under the user's page), and so
    // does a platform that is down (it would only be asked the same again at once).
    void formWalkMovesOnOnlyAfterARefusal_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("posts");
        for (const char* path : {"/album/songs", "/playlist/songs", "/favorite/song", "/singer/infos", "/singer/songs",
                                 "/singer/albums", "/category/songs", "/category/albums"}) {
            // The last column is the number of posts expected: 1 when the walk must stop at the
            // fault, 2 when it must go on to the next form.
            QTest::addRow("%s expired", path) << QString::fromLatin1(path) << "expired" << 1;
            QTest::addRow("%s refused", path) << QString::fromLatin1(path) << "refused" << 2;
            QTest::addRow("%s 503", path) << QString::fromLatin1(path) << "503" << 1;
        }
    }
    void formWalkMovesOnOnlyAfterARefusal() {
        QFETCH(QString, path);
        QFETCH(QString, fault);
        const bool expired = fault == u"expired";
        KugouStage s;
        QVERIFY(s.start());
        // The login has to exist before the fetch: the user id in the bodies and the removal of
        // the stored state are both checked further down.
        QVERIFY(*s.await(s.service->auth()->isLoggedIn()));
        // Only the first post meets the fault. Any later one would get the good answer below, so a
        // walk that wrongly goes on shows up both as a success and as an extra post.
        s.platform.script(path, {expired ? P::expired() : fault == u"503" ? FakeReply::withStatus(503) : P::refusal("busy")});
        // Songs and albums share one reply so that it can serve all eight paths.
        s.platform.answerData(path, QJsonObject{{"songs", QJsonArray{P::songRecord("1", "One")}},
                                                {"albums", QJsonArray{P::albumRecord("a", "A")}}});
        Catalogue& c = *s.service->catalogue();
        std::optional<QString> failure;
        // Generic because the fetches return different types. No value means success; otherwise it
        // holds the failure's message, or "none" if the fetch never came back.
        auto failed = [&](const auto& r) { failure = r && *r ? std::optional<QString>() : std::optional<QString>(r ? r->message() : "none"); };
        if (path == "/album/songs") failed(s.await(c.fetchAlbumDetail("a1", 2)));
        else if (path == "/playlist/songs") failed(s.await(c.fetchPlaylistSongs(0, "p1", 0)));
        else if (path == "/favorite/song") failed(s.await(c.fetchFavoritePlaylistSongs(1, "p1", "self")));
        else if (path == "/singer/infos") failed(s.await(c.fetchSingerInfo("s1")));
        else if (path == "/singer/songs") failed(s.await(c.fetchSingerHotSongsPayload(1, "s1", 6)));
        else if (path == "/singer/albums") failed(s.await(c.fetchSingerAlbums(1, "s1", 12)));
        else if (path == "/category/songs") failed(s.await(c.fetchCategorySongs("pop", 1, 6)));
        else failed(s.await(c.fetchCategoryAlbums("pop", 1, 12)));
        QTEST(s.platform.count(path), "posts");
        // A refusal is made good by the second form, so it leaves no failure; the other two faults
        // must reach the caller.
        QCOMPARE(failure.has_value(), fault != u"refused");
        // Holds for each post, the second one after a refusal included: none went out without the
        // user.
        for (const QJsonObject& b : s.platform.bodies(path)) QCOMPARE(b.value("userid").toString(), QStringLiteral("u-100"));
        // Retried, because the stored login may be cleared only after the fetch has already
        // returned.
        if (expired) QTRY_VERIFY(!s.await(s.service->auth()->getStoredAuthState())->has_value());
    }

    // An id that is a number is sent as a number first and then as text, under each of the two key
    // spellings: four posts for "12". "pop" has no number form, which leaves two.
    void categoryIdFormsAsNumberThenText_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("12") << "12" << QStringList{"category_id=12", "category_id='12'", "categoryId=12", "categoryId='12'"};
        QTest::newRow("pop") << "pop" << QStringList{"category_id='pop'", "categoryId='pop'"};
    }
    void categoryIdFormsAsNumberThenText() {
        KugouStage s;
        QVERIFY(s.start());
        // A standing refusal makes the walk use up its forms, so all of them are recorded.
        s.platform.answer("/category/albums", P::refusal("no"));
        QFETCH(QString, id);
        const auto albums = s.await(s.service->catalogue()->fetchCategoryAlbums(id, 1, 12));
        QVERIFY(albums && !*albums);
        // When every form is refused, the caller gets the platform's own message.
        QCOMPARE((*albums).message(), QStringLiteral("no"));
        QStringList sent;
        for (const QJsonObject& b : s.platform.bodies("/category/albums")) {
            const QString key = b.contains("category_id") ? "category_id" : "categoryId";
            const QJsonValue v = b.value(key);
            // The quotes mark text, so that 12 and "12" stay distinct in the comparison.
            sent << key + "=" + (v.isString() ? "'" + v.toString() + "'" : QString::number(v.toInt()));
        }
        QTEST(sent, "forms");
    }

    void firstSuccessDecidesUnlessTheOwnPlaylistIsEmpty() {
        KugouStage s;
        QVERIFY(s.start());
        Catalogue& c = *s.service->catalogue();
        // The id "12" has several forms, but a success ends the walk even when its list is empty,
        // hence the single post.
        s.platform.script("/category/songs", {P::success(QJsonObject{{"songs", QJsonArray{}}})});
        QVERIFY((*s.await(c.fetchCategorySongs("12", 1, 6)))->isEmpty());
        QCOMPARE(s.platform.count("/category/songs"), 1);

        s.platform.script("/playlist/songs", {P::success(catalogueReplyOf({P::songRecord("1", ""), P::songRecord("2", "Two")}))});
        const auto songs = s.await(c.fetchPlaylistSongsPreview("p1", 8));
        QCOMPARE((*songs)->size(), 1);  // the unnamed one is dropped
        QCOMPARE(ownFieldsOf(s.platform.bodies("/playlist/songs").first()), (QStringList{"begin_idx", "playlist_id", "size", "sort"}));
        // The preview's limit goes out as the page size.
        QCOMPARE(s.platform.bodies("/playlist/songs").first().value("size").toInt(), 8);

        // An own playlist's empty answer goes on to the next form.
        s.platform.script("/favorite/song", {P::success(QJsonObject{{"list", QJsonArray{}}}),
                                             P::success(catalogueReplyOf({P::songRecord("3", "Three")}))});
        // Page 0 is sent as page 1, and the blank third argument becomes the type "other". Both
        // show in the first body checked below.
        const auto own = s.await(c.fetchFavoritePlaylistSongs(0, "p9", " "));
        QCOMPARE((*own)->size(), 1);
        const QList<QJsonObject> bodies = s.platform.bodies("/favorite/song");
        QCOMPARE(bodies.size(), 2);
        // The two forms differ in how the playlist's key is spelt, "playlistid" coming first.
        QVERIFY(bodies.at(0).contains("playlistid") && bodies.at(1).contains("playlist_id"));
        QCOMPARE(bodies.at(0).value("type").toString(), QStringLiteral("other"));
        QCOMPARE(bodies.at(0).value("page").toInt(), 1);
        QCOMPARE(bodies.at(0).value("size").toInt(), 40);
    }

    void freeSongsZone() {
        KugouStage s;
        QVERIFY(s.start());
        Catalogue& c = *s.service->catalogue();
        // A title without a song list is an incomplete reply and fails; it is not shown as an
        // empty zone.
        s.platform.script("/recommend/freesongs", {P::success(QJsonObject{{"title", "Free"}})});
        QCOMPARE(s.await(c.fetchFreeSongs())->message(), QStringLiteral("免费专区响应不完整"));
        QJsonObject named = P::songRecord("1", "One");
        named.insert("ticket", "t");
        // In seconds, and the end of the free period despite its name: 2000 is 2,000,000 ms, so
        // the song is available at 1,999,999 and no longer at 2,000,000.
        named.insert("open_time", 2000);
        named.insert("support_quality", QJsonArray{"flac", "hires"});
        named.insert("quality_label", "128");
        // A record without a name stays in this zone, whereas the playlist read drops one.
        s.platform.answerData("/recommend/freesongs",
                              QJsonObject{{"title", "Free"}, {"songs", QJsonArray{named, P::songRecord("", "No id"), P::songRecord("2", "")}}});
        const auto zone = s.await(c.fetchFreeSongs());
        QVERIFY(zone && *zone);
        QCOMPARE((*zone)->songs.size(), 2);  // only the one without an id is dropped
        const KugouFreeSongDto f = (*zone)->songs.first();
        // The supported "hires" decides over the reply's own quality_label of "128".
        QCOMPARE(f.qualityLabel, QStringLiteral("Hi-Res"));
        QVERIFY(f.isAvailableAt(QDateTime::fromMSecsSinceEpoch(1'999'999)));
        QVERIFY(!f.isAvailableAt(QDateTime::fromMSecsSinceEpoch(2'000'000)));
        // Without a ticket a song is unavailable at any time, even at 0.
        QVERIFY(!(*zone)->songs.at(1).isAvailableAt(QDateTime::fromMSecsSinceEpoch(0)));  // no ticket
        const KugouDeviceTrack track = KugouDeviceTracks::fromFreeSong(f);
        QCOMPARE(track.highestQuality, track.qualityLabel);
        QCOMPARE(track.supportQuality, (QStringList{"flac", "hires"}));
        // With its own label cleared, the free song falls back on the label of the song it wraps.
        KugouFreeSongDto plain = (*zone)->songs.at(1);
        plain.song.qualityLabel = QStringLiteral("无损");
        plain.qualityLabel.clear();
        QCOMPARE(KugouDeviceTracks::fromFreeSong(plain).highestQuality, QStringLiteral("无损"));
        const QJsonObject json = KugouDeviceTracks::fromPlaylistSong(f.song).toJson();
        QCOMPARE(json.value("resourceType").toString(), QStringLiteral("song"));
        // The song does have a name, but the track's JSON does not carry it under "name"; nor does
        // it write "collect".
        QVERIFY(!json.contains("name") && !json.contains("collect"));
    }

    void singerProfileAndSongs() {
        KugouStage s;
        QVERIFY(s.start());
        Catalogue& c = *s.service->catalogue();
        // Two shapes of reply: in an object the first member is the singer, whatever its key, and
        // with an empty array the fields are read from the reply itself.
        s.platform.script("/singer/infos",
                          {P::success(QJsonObject{{"singer_infos", QJsonObject{{"other", QJsonObject{{"singer_name", "First member"}}}}}}),
                           P::success(QJsonObject{{"singer_infos", QJsonArray{}}, {"singer_name", "Reply itself"}, {"songs_num", 7}})});
        QCOMPARE((*s.await(c.fetchSingerInfo("s1")))->singerName, QStringLiteral("First member"));
        const auto itself = s.await(c.fetchSingerInfo("s1"));
        QCOMPARE((*itself)->singerName, QStringLiteral("Reply itself"));
        QCOMPARE((*itself)->songCount, 7);
        // A single id still goes out as an array.
        QCOMPARE(s.platform.bodies("/singer/infos").first().value("singer_ids").toArray(), QJsonArray{"s1"});

        // The top-level total of 0 must not hide the 57 in page_info. That total is the platform's
        // count and is unaffected by how many records of this page are kept.
        s.platform.answerData("/singer/songs", QJsonObject{{"total", 0}, {"page_info", QJsonObject{{"total", 57}}},
                                                           {"songs", P::songRecords(3, {2})}});
        const auto songs = s.await(c.fetchSingerHotSongsPayload(1, "s1", 6));
        QCOMPARE((*songs)->total, 57);
        QCOMPARE((*songs)->songs.size(), 2);
        QCOMPARE(s.platform.bodies("/singer/songs").first().value("sort").toInt(), 1);
    }

    void searchPageLanes() {
        KugouStage s;
        QVERIFY(s.start());
        Catalogue& c = *s.service->catalogue();
        QJsonArray playlists;
        // Numbers 7, 14 and 20 get an empty name, so 17 of the 20 records are usable.
        for (int i = 1; i <= 20; ++i) playlists.append(P::playlistRecord(QString::number(i), i % 7 == 0 || i == 20 ? "" : "L"));
        s.platform.answerData("/search/playlist", QJsonObject{{"playlists", playlists}, {"total", 90}});
        const auto page = s.await(c.fetchSearchPlaylists(" jazz ", 3, "rid"));
        QCOMPARE((*page)->items.size(), 17);
        // The count before the unnamed ones are dropped. It equals the requested size of 20, so a
        // full page can still be recognised although only 17 items are left.
        QCOMPARE((*page)->rawCount, 20);
        QCOMPARE((*page)->total, 90);
        const QJsonObject body = s.platform.bodies("/search/playlist").first();
        QCOMPARE(ownFieldsOf(body), (QStringList{"hl_tag", "keyword", "page", "requestid", "size"}));
        QCOMPARE(body.value("size").toInt(), 20);
        QCOMPARE(body.value("keyword").toString(), QStringLiteral("jazz"));
        QCOMPARE(body.value("requestid").toString(), QStringLiteral("rid"));

        // The composite search filters its lists in the same way: the unnamed song goes, and the
        // same 20 playlists again give 17.
        s.platform.answerData("/search/composite",
                              QJsonObject{{"songs", QJsonArray{P::songRecord("1", "One"), P::songRecord("2", "")}},
                                          {"albums", QJsonArray{P::albumRecord("a", "A")}}, {"playlists", playlists}});
        const auto composite = s.await(c.fetchSearchComposite("jazz"));
        QCOMPARE((*composite)->songs.size(), 1);
        QCOMPARE((*composite)->albums.size(), 1);
        QCOMPARE((*composite)->playlists.size(), 17);
        const QJsonObject compositeBody = s.platform.bodies("/search/composite").first();
        // The composite search is not paged. Its request id is generated, as the caller passes
        // none, so only the beginning can be compared.
        QVERIFY(!compositeBody.contains("page") && !compositeBody.contains("size"));
        QVERIFY(compositeBody.value("requestid").toString().startsWith("gxmvmdran_zgcsetx0_"));
    }

    void searchTips() {
        KugouStage s;
        QVERIFY(s.start());
        QJsonArray many;
        for (int i = 0; i < 30; ++i) many.append(QStringLiteral("t%1").arg(i));
        // The first reply spreads its tips over two lists and two member names, and repeats "a":
        // the lists are merged in order and the duplicate is dropped, giving a, b, c. The second
        // reply holds 30 tips under "list", of which 20 are kept.
        s.platform.script("/search/tips",
                          {P::success(QJsonObject{{"song_tips", QJsonArray{QJsonObject{{"hint_info", "a"}}, QJsonObject{{"keyword", "b"}}}},
                                                  {"tips", QJsonArray{"a", "c"}}}),
                           P::success(QJsonObject{{"list", many}})});
        QCOMPARE(**s.await(s.service->catalogue()->fetchSearchTips("q")), (QStringList{"a", "b", "c"}));
        QCOMPARE((*s.await(s.service->catalogue()->fetchSearchTips("q")))->size(), 20);
        const QJsonObject body = s.platform.bodies("/search/tips").first();
        // Here the request id is the bare text, without the generated ending that the composite
        // search adds.
        QCOMPARE(body.value("requestid").toString(), QStringLiteral("gxmvmdran_zgcsetx0"));
        // "shortcuts" is sent as an explicit null; leaving the key out would not do.
        QVERIFY(body.contains("shortcuts") && body.value("shortcuts").isNull());
        QVERIFY(!body.contains("hl_tag"));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestKugouCatalogueService)
#include "tst_kugou_catalogue_service.moc"
