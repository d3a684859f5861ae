/*
 * Covers two halves of the search that share no state. The page rules turn raw JSON cards into
 * rows, then drop repeats against a set of keys carried from page to page, and keep the list of
 * recent searches. The search itself runs against a fake client: songsPage reads the login reply
 * first and sends the search only if that reply counts as signed in. Each test builds its own
 * objects, so the tests can run in any order.
 */
#include "data/services/search/streaming_search_checks.h"
#include "fake_clock.h"
#include "fake_netease_search.h"
#include "features/netease_music/application/netease_music_search.h"
#include "features/netease_music/presentation/netease_search_page_controller.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a literal here shows
// up only as missing fields.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// NetEase Cloud Music's search lanes: a request signs the player in first.
class TestNeteaseMusicSearch : public QObject {
    Q_OBJECT
private slots:
    // The search page's next page keeps only hits not listed yet: repeats by id (songs) or by
    // id, else title and subtitle ignoring case and blanks (the others); hits without a key always stay.
    void searchPageMergeDropsRepeats_data() {
        QTest::addColumn<bool>("songs");
        QTest::addColumn<QList<QJsonObject>>("incoming");
        // The total after both pages, not the number of new rows: the first page always lists 2,
        // so 3 means one incoming card was kept.
        QTest::addColumn<int>("size");
        const auto card = [](const QString& id, const QString& title, const QString& subtitle) {
            return QJsonObject{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, subtitle}, {u"resourceType"_qs, u"album"_qs}};
        };
        QTest::newRow("song repeat by id") << true << QList<QJsonObject>{card(u"1"_qs, u"x"_qs, u""_qs), card(u"3"_qs, u"y"_qs, u""_qs)} << 3;
        // Two equal cards without an id both stay, 2 + 2 = 4, because a song has no other key to
        // compare.
        QTest::newRow("songs without id stay") << true << QList<QJsonObject>{card(u""_qs, u"a"_qs, u""_qs), card(u""_qs, u"a"_qs, u""_qs)} << 4;
        // " ALBUM " with "By X" matches the listed "album" with " by x" once case and outer blanks
        // are gone, so only the card with id 9 is added.
        QTest::newRow("text by title and subtitle") << false
                                                    << QList<QJsonObject>{card(u""_qs, u" ALBUM "_qs, u"By X"_qs), card(u"9"_qs, u"n"_qs, u""_qs)}
                                                    << 3;
        // The id decides before the title: "n" and "m" share id 9, so the second is dropped
        // although its title is new.
        QTest::newRow("repeat inside the page") << false << QList<QJsonObject>{card(u"9"_qs, u"n"_qs, u""_qs), card(u"9"_qs, u"m"_qs, u""_qs)} << 3;
    }
    void searchPageMergeDropsRepeats() {
        QFETCH(bool, songs);
        QFETCH(QList<QJsonObject>, incoming);
        QFETCH(int, size);
        const QList<QJsonObject> first{QJsonObject{{u"id"_qs, u"1"_qs}, {u"title"_qs, u"t"_qs}, {u"resourceType"_qs, u"album"_qs}},
                                       QJsonObject{{u"id"_qs, u""_qs}, {u"title"_qs, u"album"_qs}, {u"subtitle"_qs, u" by x"_qs},
                                                   {u"resourceType"_qs, u"album"_qs}}};
        const auto rows = [songs](const QList<QJsonObject>& cards) {
            return songs ? NetEaseSearchPageRules::songRows(cards, u"?"_qs) : NetEaseSearchPageRules::textRows(cards, u"Album"_qs);
        };
        // Both calls must get this same set. The first fills it with the listed keys and the
        // second is checked against them; a fresh set would let every repeat through.
        QSet<QString> seen;
        const QList<StreamingRow> listed = NetEaseSearchPageRules::unseen(rows(first), seen);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.size() + NetEaseSearchPageRules::unseen(rows(incoming), seen).size(), size);
    }
    // A song hit is known by the song's id (its marks and its play); another hit never by a song's.
    void searchRowsAreTyped() {
        // The card's own id 7 gives way to its songId 70, and the missing subtitle is filled with
        // the text passed in.
        const QList<StreamingRow> songs = NetEaseSearchPageRules::songRows(
            {QJsonObject{{u"id"_qs, u"7"_qs}, {u"songId"_qs, u"70"_qs}, {u"title"_qs, u"Song"_qs}}}, u"Unknown"_qs);
        QCOMPARE(songs.first().id, u"70"_qs);
        QCOMPARE(songs.first().subtitle, u"Unknown"_qs);
        const NetEaseSearchHit hit = songs.first().record.value<NetEaseSearchHit>();
        QCOMPARE(hit.kind, u"song"_qs);
        QCOMPARE(hit.song.id, u"70"_qs);
        // This artist has the same number, 70, as the song above. Its row id must differ, or the
        // song's marks would land on the artist; the plain id stays readable in the record's card.
        const QList<StreamingRow> artists = NetEaseSearchPageRules::textRows(
            {QJsonObject{{u"id"_qs, u"70"_qs}, {u"title"_qs, u"Lin"_qs}, {u"subtitle"_qs, u"歌手"_qs}, {u"resourceType"_qs, u"artist"_qs}}},
            u"Artist"_qs);
        QVERIFY(artists.first().id != u"70"_qs);
        QCOMPARE(artists.first().subtitle, u"Artist"_qs);
        QCOMPARE(artists.first().record.value<NetEaseSearchHit>().card.value(u"id"_qs).toString(), u"70"_qs);
    }
    void searchPageRecent() {
        QStringList recent;
        for (int i = 1; i <= 12; ++i) recent << QString::number(i);
        // A repeated search moves to the front instead of being added again, so 12 entries stay
        // 12.
        recent = NetEaseSearchPageRules::withRecent(recent, u"5"_qs);
        QCOMPARE(recent.first(), u"5"_qs);
        QCOMPARE(recent.size(), 12);
        // The list is capped at 12: "new" goes in front and the last entry, "12", falls off.
        recent = NetEaseSearchPageRules::withRecent(recent, u"new"_qs);
        QCOMPARE(recent.size(), 12);
        QVERIFY(!recent.contains(u"12"_qs));
    }
    void loginShapes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("code 200 without token") << R"({"code":"200"})" << false;
        QTest::newRow("token in data only") << R"({"data":{"accessToken":"x"}})" << true;
        // A code that is present must be 200, even beside a token; the row above has no code at
        // all and passes on its token alone.
        QTest::newRow("token, code 0") << R"({"code":0,"access_token":"x"})" << false;
        QTest::newRow("token, code 200") << R"({"code":200,"access_token":"x"})" << true;
        QTest::newRow("token, is_login text false") << R"({"accessToken":"x","is_login":"no"})" << false;
        QTest::newRow("token, data isLogin 1") << R"({"data":{"access_token":"x","isLogin":1}})" << true;
        QTest::newRow("token, data isLogin false") << R"({"data":{"access_token":"x","isLogin":false}})" << false;
        QTest::newRow("no reply") << "" << false;
    }
    void loginShapes() {
        QFETCH(QString, reply);
        QFETCH(bool, loggedIn);
        FakeClock clock;
        FakeSearch::NetEase client;
        StreamingSearchChecks checks(clock);
        NeteaseMusicSearch search(client, checks);
        // The "no reply" row leaves the fake's loginReply as it was built, which has to count as
        // signed out.
        if (!reply.isEmpty()) client.loginReply = json(reply.toUtf8());
        client.cards = {json(R"({"id":"7","title":"Song","songId":"70"})")};
        const auto page = QCoro::waitFor(search.songsPage("blue", 20, 0));
        QCOMPARE(page.ok(), loggedIn);
        // Counting the searches shows that a signed-out request ends before the search is sent,
        // not merely that its result is thrown away.
        QCOMPARE(client.searches, loggedIn ? 1 : 0);
        if (loggedIn) {
            // The two ids go to different fields: musicId takes the songId, path the card's own
            // id.
            QCOMPARE(page->first().musicId, std::optional<QString>("70"));
            QCOMPARE(page->first().path, QString("7"));
        } else {
            QCOMPARE(page.kind(), OutcomeKind::NotSignedIn);
        }
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicSearch)
#include "tst_netease_music_search.moc"
