/*
 * Runs Qt Test checks on what a song sheet request turns into, mostly as tables: a slot ending in
 * _data fills the columns, and Qt then calls the slot of the same base name once for every row.
 * QFETCH finds a column by its name and type, so a change in one slot has to be made in the other
 * as well. Most rules are called statically on plain values. The request test also follows a list
 * row through the action class into the sheet's rows, and the login test moves a fake clock.
 * Objects are built inside the test functions, so no state passes from one row to the next.
 */
#include "fake_clock.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"
#include "features/kugou_music/presentation/kugou_song_login_window.h"
#include "features/kugou_music/presentation/kugou_song_sheet_rules.h"
#include <QTest>

using KgSheetRules = KugouSongSheetRules;
// Test columns hold their values as QVariant, so a column's type has to be known to Qt's meta-type
// system before addColumn uses it.
Q_DECLARE_METATYPE(QList<KugouSongSingerDto>)
using KugouSheetCallerRows = QList<StreamingSongSheetOption>;
// The aliases only give existing types a name. The tests below spell them out again as QList and
// std::optional, which are the same types and so covered by these declarations.
Q_DECLARE_METATYPE(KugouSheetCallerRows)
using KugouSheetGivenRows = std::optional<KugouSheetCallerRows>;
Q_DECLARE_METATYPE(KugouSheetGivenRows)

// What a Kugou song's sheet offers (and what it reads off a list's row), how
// its singers split, which own playlists its picker hides, its pickers'
// geometry, its texts, and the login check's window on the monotonic clock.
class TestKugouSongSheetRules : public QObject {
    Q_OBJECT
private slots:
    void defaultRowsInTheirOrder_data() {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("showFavorite");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("not a favourite") << false << true
                                         << QStringList{"添加到当前播放", "收藏", "添加到自建歌单", "歌手", "专辑"};
        QTest::newRow("a favourite") << true << true
                                     << QStringList{"添加到当前播放", "取消收藏", "添加到自建歌单", "歌手", "专辑"};
        // The favourite flag is true here on purpose: with showFavorite false the row is left out
        // whatever the state.
        QTest::newRow("no favourite row") << true << false << QStringList{"添加到当前播放", "添加到自建歌单", "歌手", "专辑"};
    }
    void defaultRowsInTheirOrder() {
        QFETCH(bool, favorite);
        QFETCH(bool, showFavorite);
        QFETCH(QStringList, labels);
        QStringList shown;
        // Labels are gathered in the order returned, so the comparison catches a moved row as well
        // as a missing one.
        for (const KugouSongSheetRow& row : KgSheetRules::defaultRows(favorite, showFavorite)) shown << row.label;
        QCOMPARE(shown, labels);
        // This call ignores the table's values. Index 1 is the favourite row, right after the
        // queue row, and it exists only because showFavorite is true.
        const QList<KugouSongSheetRow> rows = KgSheetRules::defaultRows(true, true);
        QCOMPARE(rows.at(1).iconAsset, QStringLiteral("assets/images/svg/icon_kugou_collection_yes.svg"));
    }

    // A list hands its typed row: the favourite state, singer and album entries
    // and the list's Remove come from the row, the ids from its record.
    void rowBecomesTheSheetsSong_data() {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<KugouRowRecord>("record");
        QTest::addColumn<bool>("offersRemove");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("offersArtist");
        QTest::addColumn<bool>("offersAlbum");
        QTest::addColumn<QString>("remove");  // the Remove entry's label; empty: none
        // Only the album and its id are padded with spaces, since those two must come out trimmed;
        // singerId and extraId are compared unchanged. The subtitle, not the record, supplies the
        // singer's name.
        const KugouRowRecord ids{.singerId = "s1", .album = " Blue ", .albumId = " a1 ", .extraId = "x1"};
        QTest::newRow("a liked row with its album") << "Amy" << true << ids << false << "Amy" << true << true << "";
        // A default record still offers the singer entry, so an empty subtitle needs the
        // placeholder name. With no album in the record, no album entry is offered.
        QTest::newRow("no singer: looked up as unknown") << "" << false << KugouRowRecord{} << false << "未知歌手" << true << false << "";
        // With the singer entry switched off by the record, the artist stays empty and no
        // placeholder is filled in.
        QTest::newRow("a recent play without singer")
            << "" << false << KugouRowRecord{.offersArtist = false} << false << "" << false << false << "";
        // No album id is given here: the record's offersAlbum flag brings the entry with just a
        // name.
        QTest::newRow("an album found by its name")
            << "Amy" << false << KugouRowRecord{.album = "Blue", .offersAlbum = true} << false << "Amy" << true << true << "";
        // Both Remove cases pass offersRemove as true. The record's own label is used when it has
        // one; the next case leaves it empty and gets the recent list's wording.
        QTest::newRow("an own playlist's Remove")
            << "Amy" << false << KugouRowRecord{.removeLabel = "从歌单中删除"} << true << "Amy" << true << false << "从歌单中删除";
        QTest::newRow("the recent list's Remove") << "Amy" << false << KugouRowRecord{} << true << "Amy" << true << false
                                                  << "从最近播放中删除";
    }
    void rowBecomesTheSheetsSong() {
        QFETCH(QString, subtitle);
        QFETCH(bool, favourite);
        QFETCH(KugouRowRecord, record);
        QFETCH(bool, offersRemove);
        QFETCH(QString, artist);
        QFETCH(bool, offersArtist);
        QFETCH(bool, offersAlbum);
        QFETCH(QString, remove);
        // Declared before the actions object that is built on it, so it is destroyed after it.
        KugouSongActions service;
        const KugouRecentSongActions actions(service);
        // The padded id must reach the request as "k1". The typed record travels inside the row as
        // a QVariant.
        const StreamingRow row{.id = " k1 ", .title = "Song", .subtitle = subtitle, .cover = "http://img/k1.jpg",
                               .favourite = favourite, .record = record.toVariant()};
        const StreamingSongSheetRequest r = actions.songSheetRequest(row, {.offersRemove = offersRemove});
        QCOMPARE(r.songId, QStringLiteral("k1"));
        QCOMPARE(r.title, QStringLiteral("Song"));
        QCOMPARE(r.artwork, QStringLiteral("http://img/k1.jpg"));
        QCOMPARE(r.isFavorite, favourite);
        QVERIFY(r.showFavoriteAction);
        QCOMPARE(r.artist, artist);
        QCOMPARE(r.offersArtist, offersArtist);
        QCOMPARE(r.offersAlbum, offersAlbum);
        QCOMPARE(r.album, record.album.trimmed());
        QCOMPARE(r.albumId, record.albumId.trimmed());
        QCOMPARE(r.singerId, record.singerId);
        QCOMPARE(r.extraId, record.extraId);
        // Unset options let the sheet build its default rows; a list that was set, even an empty
        // one, would replace them. Remove therefore goes into additionalOptions.
        QVERIFY(!r.options);
        if (remove.isEmpty()) {
            QVERIFY(r.additionalOptions.isEmpty());
        } else {
            // The size is checked first because a failed QCOMPARE leaves the function, so first()
            // is not reached on an empty list.
            QCOMPARE(r.additionalOptions.size(), 1);
            QCOMPARE(r.additionalOptions.first().key, StreamingSongSheetChoice::kRemove);
            QCOMPARE(r.additionalOptions.first().label, remove);
        }
        // The sheet then shows the filled heart of a favourite.
        const QList<KugouSongSheetRow> rows = KgSheetRules::rows(r);
        // Index 1 is the favourite row, as showFavoriteAction was verified above.
        QCOMPARE(rows.at(1).label, favourite ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    }

    // The optional separates three cases: unset gives the defaults, set but empty gives no main
    // rows, and filled gives the caller's rows. Additional rows follow in all three.
    void callersRowsReplaceOrFollow_data() {
        using Options = QList<StreamingSongSheetOption>;
        QTest::addColumn<std::optional<Options>>("options");
        QTest::addColumn<Options>("additional");
        QTest::addColumn<QStringList>("keys");  // a caller's row marked with "*"
        const StreamingSongSheetOption queue{"queue", "添加到当前播放", "a.png"}, fav{"fav", "收藏", "b.svg"}, remove{"remove", "删除", "c.svg"};
        QTest::newRow("no options: the defaults") << std::optional<Options>{} << Options{}
                                                  << QStringList{"queue", "favorite", "playlist", "singer", "album"};
        QTest::newRow("defaults then additional") << std::optional<Options>{} << Options{remove}
                                                  << QStringList{"queue", "favorite", "playlist", "singer", "album", "*remove"};
        QTest::newRow("empty options: additional only") << std::optional<Options>{Options{}} << Options{remove}
                                                        << QStringList{"*remove"};
        QTest::newRow("empty options, nothing more") << std::optional<Options>{Options{}} << Options{} << QStringList{};
        // A caller's "queue" is the caller's, not the sheet's own queue row.
        QTest::newRow("options in their order, then additional") << std::optional<Options>{Options{queue, fav}} << Options{remove}
                                                                 << QStringList{"*queue", "*fav", "*remove"};
    }
    void callersRowsReplaceOrFollow() {
        using Options = QList<StreamingSongSheetOption>;
        QFETCH(std::optional<Options>, options);
        QFETCH(Options, additional);
        QFETCH(QStringList, keys);
        StreamingSongSheetRequest request{.songId = "k1", .title = "Song"};
        request.options = options;
        request.additionalOptions = additional;
        QStringList got;
        // The parentheses keep the star a prefix of the key; without them the conditional would
        // split the whole expression and << would bind to its condition.
        for (const KugouSongSheetRow& row : KgSheetRules::rows(request)) got << (row.fromCaller ? "*" : "") + row.key;
        QCOMPARE(got, keys);
        // The checks run left to right, so first() is called only on options that are set and not
        // empty.
        if (options && !options->isEmpty()) QCOMPARE(KgSheetRules::rows(request).first().iconAsset, options->first().iconAsset);
    }

    void singersSplitAndDeduplicated_data() {
        QTest::addColumn<QString>("singerId");
        QTest::addColumn<QString>("singerName");
        QTest::addColumn<QList<KugouSongSingerDto>>("given");
        QTest::addColumn<QStringList>("shown");  // "id|name"
        // The id belongs to the first name alone: " A / B、C " with "s1" gives A the id, while B
        // and C get none. Spaces around each part are dropped.
        QTest::newRow("slash and ideographic comma") << "s1" << " A / B、C " << QList<KugouSongSingerDto>{}
                                                     << QStringList{"s1|A", "|B", "|C"};
        QTest::newRow("full-width separators") << "" << "甲／乙，丙,丁" << QList<KugouSongSingerDto>{}
                                               << QStringList{"|甲", "|乙", "|丙", "|丁"};
        // A blank name does not discard a known id, so one nameless singer remains.
        QTest::newRow("only an id") << "s9" << "  " << QList<KugouSongSingerDto>{} << QStringList{"s9|"};
        QTest::newRow("nothing") << "" << "" << QList<KugouSongSingerDto>{} << QStringList{};
        // A given list takes the place of the id and name arguments. "Other" falls away because id
        // 7 was already seen, "amy " matches "Amy" once trimmed and compared without case, and the
        // entry with neither id nor name is dropped.
        QTest::newRow("caller's list: same id once, names ignoring case once")
            << "ignored" << "ignored too"
            << QList<KugouSongSingerDto>{{"7", "Seven", ""}, {"7", "Other", ""}, {"", "Amy", ""}, {"", "amy ", ""}, {" ", " ", ""}}
            << QStringList{"7|Seven", "|Amy"};
    }
    void singersSplitAndDeduplicated() {
        QFETCH(QString, singerId);
        QFETCH(QString, singerName);
        QFETCH(QList<KugouSongSingerDto>, given);
        QFETCH(QStringList, shown);
        QStringList got;
        for (const KugouSongSingerDto& s : KgSheetRules::normalizeSingers(singerId, singerName, given)) got << s.id + "|" + s.name;
        QCOMPARE(got, shown);
    }

    // One mark is enough to hide a playlist, be it the name, the id's ending or the extra id. The
    // id and extra id cases use the plain name "Road" so that the name cannot be the cause.
    void pickerHidesFavouriteContainers_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("我喜欢 with spaces") << "p1" << " 我 喜欢 的 " << "9" << true;
        QTest::newRow("Liked Songs") << "p2" << "Liked Songs" << "" << true;
        QTest::newRow("id ending _2_0") << "g_2_0" << "Road" << "" << true;
        QTest::newRow("extra id 1") << "p3" << "Road" << " 1 " << true;
        QTest::newRow("默认收藏") << "p4" << "默认 收藏" << "" << true;
        // The extra id "12" begins with 1 yet does not hide the list, so the extra id must match
        // as a whole.
        QTest::newRow("an own list") << "p5" << "Night Drive" << "12" << false;
    }
    void pickerHidesFavouriteContainers() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, extra);
        QFETCH(bool, hidden);
        KugouMinePlaylistDto p;
        p.playlistId = id;
        p.name = name;
        p.playlistExtraId = extra;
        QCOMPARE(KgSheetRules::isHiddenFavoriteContainer(p), hidden);
        // The list filter has to agree with the single check: a hidden playlist leaves an empty
        // list, another one stays.
        QCOMPARE(KgSheetRules::pickerPlaylists({p}).size(), hidden ? 0 : 1);
    }
    void pickerDropsPlaylistsWithoutId() {
        KugouMinePlaylistDto p;
        p.playlistId = "  ";
        p.name = "Night Drive";
        QVERIFY(KgSheetRules::pickerPlaylists({p}).isEmpty());
    }

    // Height grows by 92 from one singer to three, but only by 148 for the next seven, so a long
    // list does not stretch the picker in proportion.
    void pickerGeometry_data() {
        QTest::addColumn<int>("singers");
        QTest::addColumn<qreal>("height");
        QTest::newRow("one") << 1 << 220.0;
        QTest::newRow("three") << 3 << 312.0;
        QTest::newRow("ten") << 10 << 460.0;
    }
    void pickerGeometry() {
        QFETCH(int, singers);
        QFETCH(qreal, height);
        QCOMPARE(KgSheetRules::singerPickerHeight(singers), height);
        // A wide window stops at 440. Narrower ones keep a margin: 420 loses 32 and 300 loses 24.
        // A width of 10 yields 0, not a negative number.
        QCOMPARE(KgSheetRules::pickerWidth(1180, 1180), 440.0);
        QCOMPARE(KgSheetRules::pickerWidth(420, 420), 388.0);
        QCOMPARE(KgSheetRules::pickerWidth(300, 420), 276.0);
        QCOMPARE(KgSheetRules::pickerWidth(10, 10), 0.0);
    }

    void texts_data() {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        // A bare status word is no text for the user, so it is replaced just like a blank reply;
        // other replies are shown trimmed, on success and on failure.
        QTest::newRow("success word") << true << "SUCCESS" << "已添加到当前播放";
        QTest::newRow("blank success") << true << "" << "已添加到当前播放";
        QTest::newRow("the player's words") << true << "添加指令已发送，请稍候" << "添加指令已发送，请稍候";
        QTest::newRow("no answer") << false << "" << "添加到当前播放失败";
        QTest::newRow("a refusal") << false << " queue full " << "queue full";
    }
    void texts() {
        QFETCH(bool, success);
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        QCOMPARE(KgSheetRules::queueMessage(success, reply), shown);
        QCOMPARE(KgSheetRules::actionError("  "), QStringLiteral("操作失败"));
        QCOMPARE(KgSheetRules::actionError(" 请先登录 "), QStringLiteral("请先登录"));
        // Two blank arguments mean there is nothing to go by; a name or an id alone is enough for
        // the other message.
        QCOMPARE(KgSheetRules::albumUnavailable("", " "), QStringLiteral("专辑信息暂不可用"));
        QCOMPARE(KgSheetRules::albumUnavailable("", "Blue"), QStringLiteral("专辑详情暂未接入"));
        QCOMPARE(KgSheetRules::singerUnavailable("s1", ""), QStringLiteral("歌手详情暂未接入"));
    }

    // An empty result stands for a refused name. Only the ends are trimmed.
    void playlistName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("blank refused") << "   " << "";
        QTest::newRow("trimmed") << "  Road Trip  " << "Road Trip";
        QTest::newRow("inner spaces stay") << "a  b" << "a  b";
    }
    void playlistName() {
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        QCOMPARE(KugouPlaylistNameRules::accepted(typed), accepted);
        // 31 characters are one over the limit, so exactly one is cut.
        QCOMPARE(KugouPlaylistNameRules::clipped(QString(31, QChar('x'))).size(), 30);
    }

    // Within 300 s of a synced check (30 s after a failed sync) for the same
    // signed-in user nothing is checked again; a new user always is.
    void loginWindow_data() {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("fresh");
        // One millisecond under the limit is fresh and the limit itself is not, so the comparison
        // is strict. The qint64 casts are needed because the value's type must match the column's
        // exactly.
        QTest::newRow("synced, 299 s") << true << qint64(299'999) << "u1" << true << true;
        QTest::newRow("synced, 300 s") << true << qint64(300'000) << "u1" << true << false;
        QTest::newRow("failed sync, 29 s") << false << qint64(29'999) << "u1" << true << true;
        QTest::newRow("failed sync, 30 s") << false << qint64(30'000) << "u1" << true << false;
        // One second is well inside the window, so here the user alone, and in the next case the
        // sign-in state alone, ends the freshness.
        QTest::newRow("another user") << true << qint64(1'000) << "u2" << true << false;
        QTest::newRow("signed out since") << true << qint64(1'000) << "u1" << false << false;
    }
    void loginWindow() {
        QFETCH(bool, synced);
        QFETCH(qint64, afterMs);
        QFETCH(QString, user);
        QFETCH(bool, auth);
        QFETCH(bool, fresh);
        FakeClock clock;
        KugouSongLoginWindow window(clock);
        // Before the first remember() even a signed-in user must not count as fresh, or the first
        // check would be skipped.
        QVERIFY(!window.isFresh(true, "u1"));  // nothing checked yet
        // The padded user must later match a plain "u1", so the name is trimmed before it is
        // compared.
        window.remember(synced, " u1 ");
        clock.advance(afterMs);
        QCOMPARE(window.isFresh(auth, user), fresh);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
QTEST_MAIN(TestKugouSongSheetRules)
#include "tst_kugou_song_sheet_rules.moc"
