/*
 * Tests the data source behind the signed-in user's page and the provider that holds that page's
 * state. The stage serves two fakes: the open API, which answers profile, playlist, count and
 * collect calls, and the player, which answers quality questions. Tests give paths their replies,
 * run one call to its end and compare both the result and the recorded request content. Parsing of
 * profiles, cards and matches is checked on plain JSON or cards without a stage. Tests that need
 * the user's data call signIn() after start(); those that leave it out check what still works
 * without a login.
 */
#include "app_localizations.h"
#include "netease_open_api_stage.h"
#include "features/netease_music/application/netease_mine_provider.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include <QJsonDocument>
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QtTest>

namespace {
const QString kCollectedPlaylists = u"/openapi/music/basic/playlist/subed/get/v2"_qs;
const QString kQualitySet = u"/netease/music/quality/set"_qs;

// The id and the name carry the same number, pl-1 with List 1, so a test can pair the id of one
// entry with the title of another.
QJsonArray minePlaylists(int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{u"id"_qs, u"pl-%1"_qs.arg(i)}, {u"name"_qs, u"List %1"_qs.arg(i)}});
    return out;
}

// Cuts one page out of the full list as the request asks. With 250 entries, offset 200 and limit
// 100 it returns entries 200 to 249; an offset past the end gives no records. A missing offset
// counts as 0 and a missing limit as 20. No total is sent along.
QJsonObject minePage(const QJsonArray& all, const QJsonObject& biz) {
    QJsonArray slice;
    const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt(20);
    for (int i = offset; i < all.size() && i < offset + limit; ++i) slice.append(all.at(i));
    return {{u"records"_qs, slice}};
}

// Adds the library and the data source to the open API stage. Both are built from references to
// earlier parts, so the order of the members matters: mine is destroyed before the library, and
// both before the client and player of the base.
struct MineStage : NetEaseOpenApiStage {
    std::unique_ptr<NetEaseOpenApiLibrary> library;
    std::unique_ptr<NetEaseMineData> mine;

    // Must succeed before library or mine is used, as both pointers are null until then. It does
    // not sign in.
    bool start() {
        if (!startOpenApi()) return false;
        library = std::make_unique<NetEaseOpenApiLibrary>(*client, *player);
        mine = std::make_unique<NetEaseMineData>(*client, *library, fixture.clock);
        return true;
    }
    // The offsets the fake was asked for on a path, which show how a scan walked through its
    // pages.
    QList<int> offsets(const QString& path) const {
        QList<int> out;
        for (const QJsonObject& biz : openApi.bizContents(path)) out << biz.value(u"offset").toInt();
        return out;
    }
};

NetEaseFavoriteCard mineCard(const QString& id, const QString& title) {
    NetEaseFavoriteCard c;
    c.id = id;
    c.title = title;
    return c;
}

// Rows append three zeros to the digits of this number to get the same moment in milliseconds.
const qint64 kExpirySeconds = 1893456000;  // 2030-01-01 00:00:00 UTC
}  // namespace

// The signed-in user's profile, counts and collected state; the mine tab's state.
class TestNetEaseMineData : public QObject {
    Q_OBJECT
private slots:
    void withoutTheLoginTokenNothingIsAsked() {
        MineStage s;
        QVERIFY(s.start());
        const auto profile = QCoro::waitFor(s.mine->getMineProfile());
        QVERIFY(!profile);
        QCOMPARE(profile.kind(), OutcomeKind::NotSignedIn);
        const auto state = QCoro::waitFor(s.mine->getDetailCollectedState(u"pl-1"_qs, u"playlist"_qs, {}));
        QVERIFY(!state);
        // A call without the token also marks the login as expired on the client.
        QVERIFY(s.client->authExpired());
        QVERIFY(s.openApi.requests().isEmpty());
        // The player is not asked for a signature either, so the calls stop before a request is
        // prepared.
        QCOMPARE(s.fixture.player.requestCount(NetEaseOpenApiClient::kSignPath), 0);
    }

    void vipPresentation_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("expire");
        // Formatted in local time like the expected text, so the row holds in any time zone, even
        // where the date still reads 2029.12.31.
        const QString until = S().neteaseVipValidUntil(
            QDateTime::fromSecsSinceEpoch(kExpirySeconds).toLocalTime().toString(u"yyyy.MM.dd"_qs));
        const QByteArray seconds = QByteArray::number(kExpirySeconds);
        QTest::newRow("SVIP in seconds") << QByteArray(R"({"redVipLevel":5,"vipDetail":[{"type":15,"expireTime":)" + seconds + "}]}")
                                         << "SVIP 5" << true << until;
        // Type 6 stands first and expired long ago, in 1970; type 15 from the other list supplies
        // both the badge and the date. The expiry is 1893456000000 here and must give the same day
        // as the value in seconds.
        QTest::newRow("milliseconds, SVIP beats VIP")
            << QByteArray(R"({"redVipLevel":3,"vipDetail":[{"type":6,"expireTime":1}],"fullVipDetail":[{"type":15,"expireTime":)" + seconds + "000}]}")
            << "SVIP 3" << true << until;
        // The level is found inside vipInfo as well, and type 6 gives the plain VIP badge. The
        // ready-made text replaces the date worked out from expireTime.
        QTest::newRow("the service's text wins")
            << QByteArray(R"({"vipInfo":{"redVipLevel":7,"expireText":"till May"},"vipDetail":[{"type":6,"expireTime":)" + seconds + "}]}")
            << "VIP 7" << true << "till May";
        // The badge and the expiry are decided apart: an unknown type loses the badge but keeps
        // its date.
        QTest::newRow("other type: no badge") << QByteArray(R"({"vipDetail":[{"type":17,"expireTime":)" + seconds + "}]}")
                                              << "" << false << until;
        // A missing level does not hide the badge; it shows as -1.
        QTest::newRow("no level anywhere") << QByteArray(R"({"vipDetail":[{"type":15,"expireTime":)" + seconds + "}]}")
                                           << "SVIP -1" << true << until;
        // An expireTime that is not a number drops the entry altogether, so type 15 brings no
        // badge here either.
        QTest::newRow("no expiry") << QByteArray(R"({"vipDetail":[{"type":15,"expireTime":"soon"}]})") << "" << false << "";
    }
    void vipPresentation() {
        QFETCH(QByteArray, data);
        QFETCH(QString, badge);
        QFETCH(bool, show);
        QFETCH(QString, expire);
        const NetEaseMineProfile p = NetEaseMineData::profileFrom(QJsonDocument::fromJson(data).object(), {});
        QCOMPARE(p.vipBadgeText, badge);
        QCOMPARE(p.showVipBadge, show);
        QCOMPARE(p.vipExpireText, expire);
        // Nothing names the user and the only image is the placeholder.
        QCOMPARE(p.nickname, S().neteaseBrandKeyword());
        QCOMPARE(p.avatarUrl, QString());
    }

    void summaryCountsWithAFailedCountAsNought() {
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"id"_qs, u"star"_qs}, {u"trackCount"_qs, 42}};
        });
        // The reply has no total, so the expected 3 can only come from counting the records.
        s.openApi.serveData(u"/openapi/music/basic/playlist/created/get/v2"_qs,
                            [](const QJsonObject& biz) { return minePage(minePlaylists(3), biz); });
        s.openApi.serveData(u"/openapi/music/basic/song/play/record/list"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"count"_qs, 0}, {u"total"_qs, 120}};
        });
        // One count fails with a server error; the summary as a whole must still succeed and show
        // 0 for it.
        s.openApi.setRoute("GET", u"/openapi/music/basic/artist/subed/get/v2"_qs,
                           FakeReply::withStatus(500, R"({"code":500})"));
        const auto summary = QCoro::waitFor(s.mine->getMineSummary());
        QVERIFY2(summary, qPrintable(summary ? QString() : QString::number(int(summary.kind()))));
        QCOMPARE(summary->likedSongCount, 42);
        QCOMPARE(summary->createdPlaylistCount, 3);
        QCOMPARE(summary->recentPlayCount, 0);  // a count of 0 wins over a later total
        QCOMPARE(summary->followedArtistCount, 0);
        // Comparing whole objects also catches a key that is sent but not expected.
        QCOMPARE(s.openApi.bizContents(u"/openapi/music/basic/song/play/record/list"_qs).first(),
                 (QJsonObject{{u"limit"_qs, 300}, {u"qualityFlag"_qs, true}}));
    }

    void minePlaylistCard_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("id");  // empty: no card
        QTest::addColumn<QString>("plays");
        QTest::addColumn<QString>("songs");
        QTest::addColumn<QString>("subtitle");
        const S s;
        QTest::newRow("counts") << QByteArray(R"({"id":"p1","name":"A","playCount":1234,"trackCount":40})") << "p1"
                                << "1234" << s.songsCountShort(40) << "";
        // A negative number counts as absent, so the next name for the same count is tried: -1 is
        // passed over and 12 is used.
        QTest::newRow("a negative count gives way") << QByteArray(R"({"id":"p1","name":"A","trackCount":-1,"songCount":12})")
                                                    << "p1" << "" << s.songsCountShort(12) << "";
        QTest::newRow("no song count") << QByteArray(R"({"id":"p1","name":"A"})") << "p1" << "" << "" << "";
        // The two zeros differ: no plays gives an empty text, while no songs is still shown as a
        // count of 0.
        QTest::newRow("no plays yet, an empty list")
            << QByteArray(R"({"id":"p1","name":"A","playCount":0,"trackCount":0})") << "p1" << "" << s.songsCountShort(0)
            << "";
        // The text x is no number, so playedCount is read, trimmed from " 77 " to 77. A fraction
        // is cut and not rounded: 9.7 becomes 9.
        QTest::newRow("texts and fractions") << QByteArray(R"({"id":"p1","name":"A","playCount":"x","playedCount":" 77 ","count":9.7})")
                                             << "p1" << "77" << s.songsCountShort(9) << "";
        // A numeric id becomes text, 88 to "88", and the describe field fills the subtitle.
        QTest::newRow("aliases") << QByteArray(R"({"playlistId":88,"playlistName":"B","describe":"Mine"})") << "88" << ""
                                 << "" << "Mine";
        QTest::newRow("no name") << QByteArray(R"({"id":"p1","playCount":5})") << "" << "" << "" << "";
    }
    void minePlaylistCard() {
        QFETCH(QByteArray, record);
        QFETCH(QString, id);
        QFETCH(QString, plays);
        QFETCH(QString, songs);
        QFETCH(QString, subtitle);
        const auto card = NetEaseMineData::minePlaylistCard(QJsonDocument::fromJson(record).object(), {});
        QCOMPARE(card.has_value(), !id.isEmpty());
        // A row without a card ends here, so its remaining columns are not read.
        if (!card) return;
        QCOMPARE(card->value(u"id").toString(), id);
        QCOMPARE(card->value(u"resourceType").toString(), u"playlist"_qs);
        // The card has no fields of its own for the counts: plays travel in category and the song
        // count in artist.
        QCOMPARE(card->value(u"category").toString(), plays);
        QCOMPARE(card->value(u"artist").toString(), songs);
        QCOMPARE(card->value(u"subtitle").toString(), subtitle);
    }

    // The liked-music list leaves the created ones by the star id, else by its English title.
    void createdListsWithoutTheHeartPlaylist_data() {
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<int>("starStatus");
        QTest::addColumn<QString>("starId");
        QTest::addColumn<QStringList>("kept");
        // Once the id has found the list, the title rule is not applied on top: p-liked stays
        // although its name would match.
        QTest::newRow("by the star id") << true << 200 << "p-heart" << QStringList{"p-road", "p-liked"};
        // Without a usable id only the English title counts, in any case: "My LIKED Music" goes,
        // while p-heart with its Chinese title stays.
        QTest::newRow("star lookup fails: by title") << true << 500 << "" << QStringList{"p-heart", "p-road"};
        QTest::newRow("star id matches nothing: by title") << true << 200 << "p-none" << QStringList{"p-heart", "p-road"};
        QTest::newRow("kept when not asked") << false << 200 << "p-heart"
                                             << QStringList{"p-heart", "p-road", "p-liked"};
    }
    void createdListsWithoutTheHeartPlaylist() {
        QFETCH(bool, exclude);
        QFETCH(int, starStatus);
        QFETCH(QString, starId);
        QFETCH(QStringList, kept);
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        const QString star = u"/openapi/music/basic/playlist/star/get/v2"_qs;
        // Any status but 200 is served as a plain failing reply, which leaves the lookup without
        // an id.
        if (starStatus == 200)
            s.openApi.serveData(star, [starId](const QJsonObject&) { return QJsonObject{{u"id"_qs, starId}}; });
        else
            s.openApi.setRoute("GET", star, FakeReply::withStatus(starStatus, R"({"code":500})"));
        s.openApi.serveData(u"/openapi/music/basic/playlist/created/get/v2"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"p-heart"_qs}, {u"name"_qs, u"我喜欢的音乐"_qs}},
                                                          QJsonObject{{u"id"_qs, u"p-road"_qs}, {u"name"_qs, u"Road songs"_qs}},
                                                          QJsonObject{{u"id"_qs, u"p-liked"_qs},
                                                                      {u"name"_qs, u"My LIKED Music"_qs}}}}};
        });
        // The 0 and the -5 are out of range on purpose; the request must go out with limit 20 and
        // offset 0.
        const auto cards = QCoro::waitFor(s.mine->getMineCreatedPlaylists(0, -5, exclude));
        QVERIFY2(cards, qPrintable(cards ? QString() : QString::number(int(cards.kind()))));
        QStringList ids;
        for (const QJsonObject& c : *cards) ids << c.value(u"id").toString();
        QCOMPARE(ids, kept);
        QCOMPARE(s.openApi.bizContents(u"/openapi/music/basic/playlist/created/get/v2"_qs).first(),
                 (QJsonObject{{u"limit"_qs, 20}, {u"offset"_qs, 0}}));
        // The star list is looked up only when the liked list is to be left out, so the plain call
        // saves a request.
        QCOMPARE(s.openApi.bizContents(star).size(), exclude ? 1 : 0);
    }

    void scanFindsTheTargetOnTheThirdPage() {
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        s.openApi.serveData(kCollectedPlaylists, [](const QJsonObject& biz) { return minePage(minePlaylists(250), biz); });
        // The type is given with spaces and a capital to show that it is trimmed and compared in
        // any case. The title x matches no entry, so the id alone finds pl-230.
        const auto state = QCoro::waitFor(s.mine->getDetailCollectedState(u"pl-230"_qs, u" Playlist "_qs, u"x"_qs));
        QVERIFY2(state, qPrintable(state ? QString() : QString::number(int(state.kind()))));
        QVERIFY(*state);
        // Pages hold 100 entries, so entry 230 is on the page that starts at 200, and each page is
        // asked for once and in order.
        QCOMPARE(s.offsets(kCollectedPlaylists), (QList<int>{0, 100, 200}));
    }

    void collectedMatch_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same id") << "pl-7" << "Other name" << true;
        // When an id is given it decides alone; an equal title does not rescue a different id.
        QTest::newRow("a namesake is not it") << "pl-99" << "list 7" << false;
        // Only an empty id lets the title decide, after trimming and without regard to case.
        QTest::newRow("no id: by title, any case") << "" << " LIST 7 " << true;
        // Two empty values must not match, or an item with no data would show as collected.
        QTest::newRow("nothing to go by") << "" << "" << false;
    }
    void collectedMatch() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(bool, matches);
        QCOMPARE(NetEaseMineData::matchesCollected(mineCard(u"pl-7"_qs, u"List 7"_qs), id, title), matches);
    }

    void slowPagesRunOutOfTime() {
        MineStage s;
        QVERIFY(s.start());
        FakeClock& clock = s.fixture.clock;
        int pages = 0;
        // The lambda is a coroutine that captures by reference, so the closure has to stay alive
        // while its pages load; the named local sees to that.
        const NetEaseMineData::PageLoader loader = [&](int limit, int offset) -> QCoro::Task<NetEaseFavoriteLibrary::Cards> {
            ++pages;
            co_await clock.sleep(6'000);
            QList<NetEaseFavoriteCard> cards;
            // Each page is full and holds only ids such as c-0, so neither a short page nor a
            // match ends the scan. Only time can.
            for (int i = 0; i < limit; ++i) cards << mineCard(u"c-%1"_qs.arg(offset + i), u"C"_qs);
            co_return NetEaseFavoriteLibrary::Cards::success(cards);
        };
        auto task = s.mine->scanCollected(loader, u"wanted"_qs, {}, u"Playlist"_qs);
        // Moves the fake clock from one due timer to the next, so page sleeps and time limits fire
        // in their proper order. Jumping far ahead in one step would blur which came first.
        while (!task.isReady()) {
            // Waits until the coroutine has set a timer that lies ahead. Advancing earlier would
            // use a due time that is already past.
            QVERIFY(QTest::qWaitFor([&] { return task.isReady() || clock.nextDueMs() > clock.nowMs(); }));
            if (!task.isReady()) clock.advance(clock.nextDueMs() - clock.nowMs());
        }
        const auto state = QCoro::waitFor(task);
        QVERIFY(!state);
        QCOMPARE(state.kind(), OutcomeKind::Timeout);
        // The label passed to the scan as its last argument is the word that appears in the
        // message.
        QCOMPARE(state.message(), S().neteaseCollectionStateQueryTimeout(u"Playlist"_qs));
        // Each page costs 6'000 ms of fake time; the time runs out before a fourth page is asked
        // for.
        QCOMPARE(pages, 3);
    }

    void toggleCollectsWhatIsNotCollected() {
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        s.openApi.serveData(kCollectedPlaylists, [](const QJsonObject& biz) { return minePage(minePlaylists(5), biz); });
        s.openApi.serveData(u"/openapi/music/basic/playlist/sub/v2"_qs, [](const QJsonObject&) { return QJsonObject(); });
        // The id pl-77 is not among pl-0 to pl-4, but the title List 1 is. The id decides, so the
        // state reads as not collected and the toggle has to collect.
        const auto state = QCoro::waitFor(s.mine->toggleDetailCollectedState(u"pl-77"_qs, u"playlist"_qs, u"List 1"_qs));
        QVERIFY(state);
        QVERIFY(!*state);  // the read-back: the fake keeps its list
        // Comparing the full list proves that the collect request went out exactly once.
        QCOMPARE(s.openApi.bizContents(u"/openapi/music/basic/playlist/sub/v2"_qs),
                 (QList<QJsonObject>{QJsonObject{{u"id"_qs, u"pl-77"_qs}}}));
        // An artist cannot be toggled this way and ends in the general failure text.
        const auto artist = QCoro::waitFor(s.mine->toggleDetailCollectedState(u"a1"_qs, u"artist"_qs, {}));
        QCOMPARE(artist.message(), S().operationFailed());
    }

    void songActionsSendTheSongOrNothing() {
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        s.openApi.serveData(u"/openapi/music/basic/playlist/song/batch/like"_qs, [](const QJsonObject&) { return QJsonObject(); });
        // A song id of blanks counts as no song and is refused before any request.
        QCOMPARE(QCoro::waitFor(s.mine->collectSongToPlaylist(u"pl-1"_qs, u" "_qs)).message(), S().noSong());
        // Has to stand before the valid call below, since the fake keeps every request it
        // received.
        QVERIFY(s.openApi.requests().isEmpty());
        QVERIFY(QCoro::waitFor(s.mine->collectSongToPlaylist(u"pl-1"_qs, u"s9"_qs)).ok());
        // A single song still travels as an array.
        QCOMPARE(s.openApi.bizContents(u"/openapi/music/basic/playlist/song/batch/like"_qs).first(),
                 (QJsonObject{{u"playlistId"_qs, u"pl-1"_qs}, {u"songIdList"_qs, QJsonArray{u"s9"_qs}}}));
    }

    // ---- the mine tab's state ----

    void defaultQualityIsConfirmedByThePlayer_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("confirmed");
        // The code may come as text or, in the next row, as the number 1 with the key outside
        // data; both count as success.
        QTest::newRow("200 naming it") << QByteArray(R"({"code":"200","data":{"defaultQualityKey":"jymaster"}})") << true;
        QTest::newRow("numeric 1") << QByteArray(R"({"code":1,"defaultQualityKey":"jymaster"})") << true;
        // A success code is not enough: the key in the reply has to be the one asked for.
        QTest::newRow("200 naming another") << QByteArray(R"({"code":200,"data":{"defaultQualityKey":"dolby"}})") << false;
        // The right key does not help either when the code reports a failure.
        QTest::newRow("refused") << QByteArray(R"({"code":500,"data":{"defaultQualityKey":"jymaster"}})") << false;
    }
    void defaultQualityIsConfirmedByThePlayer() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, confirmed);
        // No signIn() here: the quality is set at the player and does not need the user's login.
        MineStage s;
        QVERIFY(s.start());
        s.fixture.player.setRoute("POST", kQualitySet, FakeReply::json(reply));
        NetEaseMineProvider provider(*s.mine, *s.player);
        QCOMPARE(QCoro::waitFor(provider.setPlaybackQualityPreference(NetEasePlaybackQualityPreference::jymaster)),
                 confirmed);
        // Unconfirmed, the quality stays as unknown as it was.
        QCOMPARE(provider.playbackQualityPreference(),
                 confirmed ? std::optional(NetEasePlaybackQualityPreference::jymaster) : std::nullopt);
        // The saving mark must be cleared after a refusal too, not just after a success.
        QVERIFY(!provider.isSavingPlaybackQuality());
        const QList<RecordedRequest> sent = s.fixture.player.requests(kQualitySet);
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
        // Only the beginning of the request id is compared, as the rest is not fixed by this test.
        QVERIFY(body.value(u"requestId").toString().startsWith(u"netease_default_quality_set_"));
        QCOMPARE(body.value(u"scope").toString(), u"default"_qs);
        QCOMPARE(body.value(u"qualityKey").toString(), u"jymaster"_qs);
    }

    // Some players answer the default-quality question with a plain quality key: that key is the
    // default the tab shows; a key that names no quality leaves it unknown.
    void theDefaultQualityAnswerNamesTheDefault_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");  // the tab's default after the load
        // With both keys present defaultQualityKey wins, so jymaster is shown and not lossless.
        QTest::newRow("its default key") << QByteArray(R"({"code":200,"data":{"defaultQualityKey":"jymaster","qualityKey":"lossless"}})")
                                         << "jymaster";
        QTest::newRow("a plain quality key") << QByteArray(R"({"code":200,"data":{"qualityKey":"lossless"}})") << "lossless";
        QTest::newRow("a key that names none") << QByteArray(R"({"code":200,"data":{"qualityKey":"vinyl"}})") << "";
    }
    void theDefaultQualityAnswerNamesTheDefault() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        MineStage s;
        QVERIFY(s.start());
        // The login and the two replies below let the user's part of the load succeed, so that the
        // check for no error message can hold.
        s.signIn();
        s.openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"nickname"_qs, u"Lin"_qs}}; });
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"trackCount"_qs, 8}}; });
        s.fixture.player.setRoute("POST", u"/netease/music/quality"_qs, FakeReply::json(reply));
        NetEaseMineProvider provider(*s.mine, *s.player);
        QCoro::waitFor(provider.loadMineData());
        QVERIFY2(!provider.errorMessage(), qPrintable(provider.errorMessage().value_or(QString())));
        const auto preference = provider.playbackQualityPreference();
        // An unknown quality is turned into an empty text, which is what the vinyl row expects.
        QCOMPARE(preference ? NetEasePlaybackQuality::wireValue(*preference) : QString(), shown);
    }

    void qualityChoicesThatSendNothing() {
        MineStage s;
        QVERIFY(s.start());
        s.fixture.player.setRoute("POST", u"/netease/music/quality"_qs,
                                  FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"dolby"}})"));
        NetEaseMineProvider provider(*s.mine, *s.player);
        // The load has to come first: it tells the provider that dolby is current, and without
        // that the first choice below would have to be sent.
        QCoro::waitFor(provider.loadMineData());
        // The quality already current, and one the player does not offer.
        QVERIFY(QCoro::waitFor(provider.setPlaybackQualityPreference(NetEasePlaybackQualityPreference::dolby)));
        // The reply lists no supported qualities, so hires is not on offer and the answer is
        // false, while choosing the current quality answers true.
        QVERIFY(!QCoro::waitFor(provider.setPlaybackQualityPreference(NetEasePlaybackQualityPreference::hires)));
        // Loading and setting use different paths, so the load above does not disturb this count.
        QCOMPARE(s.fixture.player.requestCount(kQualitySet), 0);
    }

    // Without the login the user's data fail; the player's own quality still shows, and a
    // player that cannot say leaves it unknown rather than a quality of its own.
    void loadWithoutTheLoginKeepsWhatWasShown() {
        MineStage s;
        QVERIFY(s.start());
        s.fixture.player.setRoute("POST", u"/netease/music/quality"_qs,
                                  FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"jymaster"}})"));
        NetEaseMineProvider provider(*s.mine, *s.player);
        QCoro::waitFor(provider.loadMineData());
        QVERIFY(provider.errorMessage());
        // Looks for the sign-in text within the message instead of comparing all of it, so other
        // text may stand around it.
        QVERIFY(provider.errorMessage()->contains(
            StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn}, QLocale::system().name())));
        // The profile is still the default one: a failed load writes nothing into it.
        QCOMPARE(provider.profile(), NetEaseMineProfile());
        QCOMPARE(provider.playbackQualityPreference(), std::optional(NetEasePlaybackQualityPreference::jymaster));
        QVERIFY(s.openApi.requests().isEmpty());

        // A second provider is needed because the first already holds jymaster, and an old value
        // would hide whether the failing reply set one.
        NetEaseMineProvider silent(*s.mine, *s.player);
        s.fixture.player.setRoute("POST", u"/netease/music/quality"_qs, FakeReply::withStatus(500, R"({"code":500})"));
        QCoro::waitFor(silent.loadMineData());
        QVERIFY(silent.errorMessage());
        QVERIFY(!silent.playbackQualityPreference());
    }

    void loadFillsProfileCountsAndQuality() {
        MineStage s;
        QVERIFY(s.start());
        s.signIn();
        s.openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"nickname"_qs, u"Lin"_qs}, {u"avatarUrl"_qs, u"https://img.example/a.jpg"_qs}};
        });
        // The created, recent and artist counts get no reply in this test, yet the load must end
        // without an error message.
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"trackCount"_qs, 8}}; });
        s.fixture.player.setRoute(
            "POST", u"/netease/music/quality"_qs,
            FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"jymaster","supportedQualities":["jymaster","hires"]}})"));
        NetEaseMineProvider provider(*s.mine, *s.player);
        QCoro::waitFor(provider.loadMineData());
        QVERIFY2(!provider.errorMessage(), qPrintable(provider.errorMessage().value_or(QString())));
        QCOMPARE(provider.profile().nickname, u"Lin"_qs);
        QCOMPARE(provider.profile().avatarUrl, u"https://img.example/a.jpg"_qs);
        QCOMPARE(provider.summary().likedSongCount, 8);
        QCOMPARE(provider.playbackQualityPreference(), std::optional(NetEasePlaybackQualityPreference::jymaster));
        // The list keeps the order of the player's reply, jymaster before hires.
        QCOMPARE(provider.supportedPlaybackQualities(),
                 (QList<NetEasePlaybackQualityPreference>{NetEasePlaybackQualityPreference::jymaster,
                                                          NetEasePlaybackQualityPreference::hires}));
    }
};

QTEST_GUILESS_MAIN(TestNetEaseMineData)
#include "tst_netease_mine_data.moc"
