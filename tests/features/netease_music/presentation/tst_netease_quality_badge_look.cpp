/*
 * Follows a quality key in two steps, from the key to the name of the badge and from that name to
 * its text, icon and highlight. NeteaseMusicQuality does the first from a track and the reported
 * key, NetEaseQualityBadgeLook the second from a badge name and a locale. One table feeds both,
 * and a last test covers when the key has to be asked for at all.
 */
#include "app_localizations.h"
#include "features/netease_music/data/netease_music_quality.h"
#include "features/netease_music/presentation/netease_quality_badge_look.h"
#include <QTest>

// The quality key the player's NetEase app reports for the playing song: the
// badge it earns on the now-playing page and how that badge reads and looks.
class TestNetEaseQualityBadgeLook : public QObject {
    Q_OBJECT

private slots:
    // Several keys can share a badge: hires and lossless give the same row of results. English
    // texts are looked up, so rewording them does not break the table, while the Chinese ones are
    // written out.
    void theReportedKeyDecidesTheBadge_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("label");  // the track's own quality label
        QTest::addColumn<QString>("badge");  // empty: none
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("gold");
        const S en = lookupS(QStringLiteral("en"));
        QTest::newRow("lossless") << "lossless" << "" << "lossless" << en.uiLossless() << "无损" << "quality_lossless.svg" << false;
        QTest::newRow("exhigh") << "exhigh" << "" << "exhigh" << en.neteaseQualityBadgeExhigh() << "极高" << "quality_exhigh.svg" << false;
        QTest::newRow("hi-res is lossless") << "hires" << "" << "lossless" << en.uiLossless() << "无损" << "quality_lossless.svg" << false;
        QTest::newRow("master") << "jymaster" << "" << "master" << en.neteaseQualityMaster() << "超清母带" << "quality_jymaster.svg" << true;
        QTest::newRow("sky") << "sky" << "" << "surround" << en.neteaseQualityBadgeSurround() << "环绕声" << "quality_sky.svg" << true;
        QTest::newRow("jyeffect") << "jyeffect" << "" << "highDefinition" << en.neteaseQualityBadgeHighDefinition() << "高清"
                                  << "quality_jyeffect.svg" << false;
        QTest::newRow("dolby: its logo, no words") << "dolby" << "" << "dolby" << "" << "" << "quality_dolby_atmos.svg" << true;
        QTest::newRow("standard") << "standard" << "" << "standard" << en.neteasePlaybackQualityStandard() << "标准"
                                  << "quality_standard.svg" << false;
        QTest::newRow("the reported key beats the track's label") << "exhigh" << "standard" << "exhigh"
                                                                  << en.neteaseQualityBadgeExhigh() << "极高"
                                                                  << "quality_exhigh.svg" << false;
        QTest::newRow("nothing reported: the label") << "" << "lossless" << "lossless" << en.uiLossless() << "无损"
                                                     << "quality_lossless.svg" << false;
        // A key without a badge must leave the look invalid, with no text, icon or highlight.
        QTest::newRow("vivid earns none") << "vivid" << "" << "" << "" << "" << "" << false;
    }
    void theReportedKeyDecidesTheBadge() {
        QFETCH(QString, asked);
        QFETCH(QString, label);
        QFETCH(QString, badge);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        QFETCH(QString, icon);
        QFETCH(bool, gold);
        ThirdPartyMusicInfo track;
        // An empty cell leaves the field as a new track has it, so these rows test a track that
        // says nothing about its quality.
        if (!label.isEmpty()) track.qualityLabel = label;
        const NeteaseMusicQuality quality;
        const auto earned = quality.badge(track, QString(), asked);
        // No badge compares as a null string, which QString treats as equal to the empty cell.
        QCOMPARE(earned ? earned->name : QString(), badge);
        NetEaseQualityBadgeLook look;
        // The look is given the badge from the table, not the one just earned, so an error in one
        // step does not hide the state of the other.
        look.setType(badge);
        look.setLocaleName(QStringLiteral("en_US"));
        QCOMPARE(look.valid(), !badge.isEmpty());
        QCOMPARE(look.label(), english);
        // Only the file name after the last slash is compared; the folder may change without
        // touching the table.
        QCOMPARE(look.icon().section(u'/', -1), icon);
        QCOMPARE(look.highlight(), gold);
        QCOMPARE(look.dolbyLogo(), badge == u"dolby");
        // The same object switches language, so the label has to follow the locale and must not be
        // fixed when the type is set.
        look.setLocaleName(QStringLiteral("zh_CN"));
        QCOMPARE(look.label(), chinese);
    }

    // The player is asked only when the track's own words name no badge.
    void askingOnlyWhenTheTrackDoesNotSay() {
        const NeteaseMusicQuality quality;
        ThirdPartyMusicInfo track;
        track.metadataKeySource = QStringLiteral("com.vessany.vsncloudmusic");
        track.songPath = QStringLiteral("external_com.vessany.vsncloudmusic:9100");
        track.format = QStringLiteral("flac");
        // The number after the colon in the path becomes the song's identity: a path ending in
        // ":9100" gives "netease:9100".
        QCOMPARE(quality.currentSongIdentity(track), QStringLiteral("netease:9100"));
        // The format flac alone does not spare the question; a quality label does, as the next
        // step shows.
        QVERIFY(quality.qualityNeedsAsking(track));
        track.qualityLabel = QStringLiteral("exhigh");
        QVERIFY(!quality.qualityNeedsAsking(track));
    }
};

QTEST_GUILESS_MAIN(TestNetEaseQualityBadgeLook)
#include "tst_netease_quality_badge_look.moc"
