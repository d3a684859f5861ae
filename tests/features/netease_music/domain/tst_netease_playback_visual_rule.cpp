/*
 * Checks which mark a song row gets when the player's report and a tapped but not yet reported
 * song may disagree. The first table uses ids and covers the move from preparing to playing; the
 * second leaves the ids out, so that title, artist and the playing service decide.
 */
#include "features/netease_music/domain/netease_playback_visual_rule.h"
#include <QTest>

// One NetEase song's mark from the player's now playing and the pending play.
class TestNetEasePlaybackVisualRule : public QObject {
    Q_OBJECT
    using R = NetEasePlaybackVisualRule;

private slots:
    void marks_data() {
        QTest::addColumn<QString>("rowId");
        QTest::addColumn<QString>("playerId");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("pendingIsRow");
        QTest::addColumn<QString>("mark");
        QTest::newRow("B plays, nothing pending") << "B" << "B" << true << false << false << "playing";
        QTest::newRow("paused shows nothing") << "B" << "B" << false << false << false << "idle";
        // B is still heard, but its mark goes as soon as another song is pending, so the two rows
        // are not lit together.
        QTest::newRow("A pending while B plays: B") << "B" << "B" << true << true << false << "idle";
        QTest::newRow("A pending while B plays: A") << "A" << "B" << true << true << true << "preparing";
        // Once the player reports the pending song, playing wins over preparing although the
        // pending play is not yet cleared.
        QTest::newRow("the player reports A") << "A" << "A" << true << true << true << "playing";
        QTest::newRow("another song") << "C" << "B" << true << false << false << "idle";
    }
    void marks() {
        QFETCH(QString, rowId);
        QFETCH(QString, playerId);
        QFETCH(bool, playing);
        QFETCH(bool, pending);
        QFETCH(bool, pendingIsRow);
        QFETCH(QString, mark);
        const R::Row row{rowId, u"Song "_qs + rowId, u"Singer"_qs};
        const R::Player player{playing, playerId, u"Song "_qs + playerId, u"Singer"_qs, true, true};
        const R::Pending p{pending, pendingIsRow};
        QCOMPARE(R::name(R::resolve(row, player, p)), mark);
        // Confirmation needs both halves: the row is the pending one and is now playing. Only the
        // "player reports A" row has both.
        QCOMPARE(R::confirmsPending(row, player, p), pendingIsRow && mark == u"playing");
    }

    void withoutIdsTitleAndArtistDecide_data() {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("netease");
        QTest::addColumn<bool>("packageKnown");
        QTest::addColumn<bool>("current");
        QTest::newRow("same, NetEase plays") << "SINGER" << true << true << true;
        // With no package known, a matching title and artist are enough; the next row shows that a
        // known other service rules the same song out.
        QTest::newRow("same, no package known") << "Singer" << false << false << true;
        QTest::newRow("same, another service plays") << "Singer" << false << true << false;
        QTest::newRow("another artist") << "Other" << true << true << false;
        // A missing artist is no mismatch.
        QTest::newRow("no artist on the player") << "" << true << true << true;
    }
    void withoutIdsTitleAndArtistDecide() {
        QFETCH(QString, artist);
        QFETCH(bool, netease);
        QFETCH(bool, packageKnown);
        QFETCH(bool, current);
        const R::Row row{QString(), u"Blue"_qs, u"Singer"_qs};
        // The title differs from the row's in case and blanks only, so it must still count as the
        // same.
        const R::Player player{true, QString(), u" blue "_qs, artist, netease, packageKnown};
        QCOMPARE(R::isCurrent(row, player), current);
    }
};

QTEST_GUILESS_MAIN(TestNetEasePlaybackVisualRule)
#include "tst_netease_playback_visual_rule.moc"
