/*
 * Checks the static rules behind the mini player as plain functions: which title and artist to
 * show, when there is content, which colours to use, where the cover comes from and what a
 * play/pause press should do. Most tests are tables, where a _data method lists inputs with the
 * expected result and the method of the same name runs once for each row. The track and app
 * helpers build the local and the realtime track that the song and cover tables combine. Nothing
 * here needs a player, a device or a file on disk, since the rules receive everything as
 * arguments.
 */
#include "presentation/widgets/mini_player_rules.h"
#include <QSet>
#include <QTest>

using Rules = MiniPlayerRules;
// Makes the nested rule types usable as table columns, which addColumn and QFETCH carry in a
// QVariant.
Q_DECLARE_METATYPE(Rules::Local)
Q_DECLARE_METATYPE(Rules::Realtime)
Q_DECLARE_METATYPE(Rules::PlayPauseInputs)
Q_DECLARE_METATYPE(Rules::CoverStep)

namespace {
// An empty cover or local path leaves the field unset instead of setting it to an empty string, so
// a row can stand for a track that has none.
MusicModel track(const QString& title, const std::optional<QString>& artist, const QString& coverArt = {},
                 const QString& localPath = {}) {
    MusicModel m;
    m.title = title;
    m.artist = artist;
    if (!coverArt.isEmpty()) m.coverArt = coverArt;
    if (!localPath.isEmpty()) m.localPath = localPath;
    // Differs on purpose in value from the "/m/a.flac" the cover rows pass as coverArt: the
    // expected device URL holds the latter, so it shows that coverArt was used and not path.
    m.path = "/music/a.flac";
    return m;
}
// The default source is another app, which does not displace a local track; rows about this device
// pass their own source.
ThirdPartyMusicInfo app(const std::optional<QString>& title, const std::optional<QString>& artist,
                        const QString& source = "com.vessany.qqmusic", const QString& art = {},
                        const QString& thumb = {}) {
    ThirdPartyMusicInfo i;
    i.title = title;
    i.artist = artist;
    i.source = source;
    if (!art.isEmpty()) i.artworkUrl = art;
    if (!thumb.isEmpty()) i.artworkThumbnailUrl = thumb;
    return i;
}
}  // namespace

class TestMiniPlayerRules : public QObject {
    Q_OBJECT
private slots:
    // The rows fix an order of precedence: an external bar shows the host's text, otherwise a
    // realtime track from this device comes first, then the local track, then another app's track,
    // then the host's title. A missing part gets its fallback label.
    void songInfo_data() {
        QTest::addColumn<bool>("external");
        QTest::addColumn<Rules::Local>("local");
        QTest::addColumn<Rules::Realtime>("rt");
        QTest::addColumn<QString>("hostTitle");
        QTest::addColumn<QString>("hostArtist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        const Rules::Local none;
        const Rules::Realtime noRt;
        QTest::newRow("nothing") << false << none << noRt << "" << "" << "Nothing Playing" << "";
        QTest::newRow("host title only") << false << none << noRt << "Host" << "H" << "Host" << "H";
        QTest::newRow("local track") << false << Rules::Local(track("L", QString("LA"))) << noRt << "" << ""
                                     << "L" << "LA";
        QTest::newRow("local without artist") << false << Rules::Local(track("L", std::nullopt)) << noRt << "" << ""
                                              << "L" << "未知艺术家";
        QTest::newRow("app track without title") << false << none << Rules::Realtime(app(std::nullopt, QString("RA")))
                                                 << "" << "" << "未知歌曲" << "RA";
        QTest::newRow("other app keeps local") << false << Rules::Local(track("L", QString("LA")))
                                               << Rules::Realtime(app(QString("R"), QString("RA"))) << "" << ""
                                               << "L" << "LA";
        // The source is compared without regard to case or surrounding spaces, so " This_Device "
        // still means this device and R replaces L.
        QTest::newRow("this device wins") << false << Rules::Local(track("L", QString("LA")))
                                          << Rules::Realtime(app(QString("R"), QString("RA"), " This_Device "))
                                          << "" << "" << "R" << "RA";
        // "local" is a second name for this device. With no artist set, the album artist AA fills
        // in, ahead of the local track's LA.
        ThirdPartyMusicInfo albumArtistOnly = app(QString("R"), std::nullopt, "local");
        albumArtistOnly.albumArtist = "AA";
        QTest::newRow("realtime album artist") << false << Rules::Local(track("L", QString("LA")))
                                               << Rules::Realtime(albumArtistOnly) << "" << "" << "R" << "AA";
        // With no host title the external bar falls back to "Nothing Playing", not to L, while the
        // host's artist is still shown.
        QTest::newRow("external ignores tracks") << true << Rules::Local(track("L", QString("LA"))) << noRt << ""
                                                 << "DAC" << "Nothing Playing" << "DAC";
    }
    void songInfo() {
        QFETCH(bool, external);
        QFETCH(Rules::Local, local);
        QFETCH(Rules::Realtime, rt);
        QFETCH(QString, hostTitle);
        QFETCH(QString, hostArtist);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        // The fallback labels are passed in, in the order nothing playing, unknown song, unknown
        // artist, so the expected texts don't depend on a translation.
        const auto info = Rules::songInfo(external, local, rt, hostTitle, hostArtist,
                                          {"Nothing Playing", "未知歌曲", "未知艺术家"});
        QCOMPARE(info.title, title);
        QCOMPARE(info.artist, artist);
    }

    void contentAndColours() {
        // A title of blanks counts as no title.
        QVERIFY(!Rules::hasContent(false, " ", "", false, false));
        QVERIFY(Rules::hasContent(false, "T", "", false, false));
        QVERIFY(Rules::hasContent(true, "", "http://x/a.jpg", false, false));
        QVERIFY(Rules::hasContent(false, "", "", false, true));
        QVERIFY(!Rules::hasContent(true, "", "", true, true));  // an external bar ignores the player
        QCOMPARE(Rules::primaryContentOn(Rules::fallbackBackground(ThemeProvider::AppTheme::Dark)), QColor(Qt::white));
        QCOMPARE(Rules::primaryContentOn(Rules::fallbackBackground(ThemeProvider::AppTheme::White)), QColor(Qt::black));
        // QCOMPARE allows floats a small tolerance, which is needed because QColor stores alpha as
        // a 16-bit integer.
        QCOMPARE(Rules::secondaryContentOn(QColor(Qt::white)).alphaF(), 0.54f);
        // The limit between dark and light lies somewhere between grey 106 (6a) and grey 176 (b0);
        // these two lines pin no exact value.
        QVERIFY(Rules::isDark(QColor("#6a6a6a")));  // mid grey still counts as dark
        QVERIFY(!Rules::isDark(QColor("#b0b0b0")));
        // White comes out with three unequal channels, so the overlay has a slight tint and is not
        // pure black.
        QCOMPARE(Rules::blendWithDarkOverlay(QColor(255, 255, 255)), QColor(162, 163, 164));
    }

    // Two references with the same identity count as the same picture, which is what lets the
    // controller keep a loaded cover.
    void artworkIdentity_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("timestamp digits") << "http://h:5000/c/media_art_cover_third_party_1700.jpg"
                                          << "http://h:5000/c/media_art_cover_third_party_1999.jpg" << true;
        QTest::newRow("query only") << "http://h/a.jpg?t=1" << "http://h/a.jpg?t=2" << true;
        QTest::newRow("other file") << "http://h/a.jpg" << "http://h/b.jpg" << false;
        // Digits are ignored only in the device's own third-party cover names; in other file names
        // they tell pictures apart.
        QTest::newRow("digits elsewhere") << "http://h/cover_1.jpg" << "http://h/cover_2.jpg" << false;
        // The 22-character header and 40 filler letters put the differing letter at position 63,
        // beyond the prefix that is compared. X and Y both give 63 characters and match; XY gives
        // 64 and does not.
        const QString inlineData = "data:image/png;base64," + QString(40, 'A');
        QTest::newRow("inline data: prefix and length") << inlineData + "X" << inlineData + "Y" << true;
        QTest::newRow("inline data: other length") << inlineData + "X" << inlineData + "XY" << false;
    }
    // Compares the two normal forms with each other, never with a fixed text, so the form itself
    // may change freely.
    void artworkIdentity() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(Rules::normalizeArtworkIdentity(a) == Rules::normalizeArtworkIdentity(b), same);
    }

    void unreachableArtwork_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("unreachable");
        // Spaces around the reference and the case of the scheme don't matter.
        QTest::newRow("external scheme") << " External://cover/9 " << true;
        QTest::newRow("device cover of external") << "http://h:5000/music/cover?path=external%3A%2F%2Fcover%2F1" << true;
        QTest::newRow("device cover of file") << "http://h:5000/music/cover?path=%2Fm%2Fa.flac" << false;
        // The parameter counts only on the device's /music/cover address.
        QTest::newRow("other path") << "http://h/other?path=external://cover/1" << false;
        QTest::newRow("cdn") << "https://p1.music.126.net/a.jpg" << false;
    }
    void unreachableArtwork() {
        QFETCH(QString, reference);
        QFETCH(bool, unreachable);
        QCOMPARE(Rules::isUnreachableArtwork(reference), unreachable);
    }

    void defaultCovers() {
        QCOMPARE(Rules::defaultCoverAsset(""), QString("assets/images/icon_yinyue.svg"));
        // The choice depends on the title alone, so a song keeps its cover from one call to the
        // next.
        QCOMPARE(Rules::defaultCoverAsset("Song"), Rules::defaultCoverAsset("Song"));
        QSet<QString> seen;
        // Sixty different titles must reach exactly six covers, which catches a choice that leaves
        // one out as well as an added one.
        for (int i = 0; i < 60; ++i) seen.insert(Rules::defaultCoverAsset(QString("title %1").arg(i)));
        QCOMPARE(seen.size(), 6);
        // The key names the picture a background colour is taken from: the trimmed artwork URL,
        // else the title's default cover. With neither it is empty, so there is nothing to
        // extract.
        QCOMPARE(Rules::backgroundCoverKey(" http://x/a.jpg ", "T"), QString("widget:http://x/a.jpg"));
        QCOMPARE(Rules::backgroundCoverKey("", "T"), "default:" + Rules::defaultCoverAsset("T"));
        QVERIFY(Rules::backgroundCoverKey("", "").isEmpty());
    }

    // Each row names the step that supplies the cover and its first candidate. The sources are
    // tried in turn, and one that is missing or unreachable gives way to the next, down to the
    // default cover.
    void coverChain_data() {
        QTest::addColumn<bool>("external");
        QTest::addColumn<QString>("artworkUrl");
        QTest::addColumn<Rules::Local>("local");
        QTest::addColumn<Rules::Realtime>("rt");
        QTest::addColumn<Rules::CoverStep>("step");
        QTest::addColumn<QString>("first");
        const QString base = "http://127.0.0.9:5000";
        const Rules::Local none;
        const Rules::Realtime noRt;
        QTest::newRow("external artwork") << true << "http://x/a.jpg" << none << noRt << Rules::CoverStep::External
                                          << "http://x/a.jpg";
        QTest::newRow("external without artwork") << true << "" << none << noRt << Rules::CoverStep::Default
                                                  << Rules::kNoTitleCoverAsset;
        QTest::newRow("local file present") << false << "" << Rules::Local(track("L", {}, "/m/a.flac", "/tmp/here.jpg"))
                                            << noRt << Rules::CoverStep::LocalFile << "/tmp/here.jpg";
        // gone.jpg fails the fileExists check below, so the device is asked instead, with
        // "/m/a.flac" percent-encoded as %2Fm%2Fa.flac.
        QTest::newRow("local file missing") << false << "" << Rules::Local(track("L", {}, "/m/a.flac", "/tmp/gone.jpg"))
                                            << noRt << Rules::CoverStep::DeviceCover
                                            << base + "/music/cover?path=%2Fm%2Fa.flac";
        QTest::newRow("realtime artwork") << false << "" << none
                                          << Rules::Realtime(app(QString("R"), {}, "x", "http://c/a.jpg"))
                                          << Rules::CoverStep::Realtime << "http://c/a.jpg";
        // The thumbnail belongs to the same realtime track, so the step stays Realtime even though
        // the main artwork was skipped.
        QTest::newRow("unreachable falls to thumbnail")
            << false << "" << none
            << Rules::Realtime(app(QString("R"), {}, "x", "external://cover/1", "http://c/t.jpg"))
            << Rules::CoverStep::Realtime << "http://c/t.jpg";
        QTest::newRow("unreachable only: device cover")
            << false << "" << Rules::Local(track("L", {}, "/m/a.flac"))
            << Rules::Realtime(app(QString("R"), {}, "x", "external://cover/1")) << Rules::CoverStep::DeviceCover
            << base + "/music/cover?path=%2Fm%2Fa.flac";
        QTest::newRow("nothing") << false << "" << none << noRt << Rules::CoverStep::Default
                                 << Rules::kNoTitleCoverAsset;
    }
    void coverChain() {
        QFETCH(bool, external);
        QFETCH(QString, artworkUrl);
        QFETCH(Rules::Local, local);
        QFETCH(Rules::Realtime, rt);
        QFETCH(Rules::CoverStep, step);
        QFETCH(QString, first);
        Rules::CoverInputs in;
        in.externalSource = external;
        in.artworkUrl = artworkUrl;
        in.local = local;
        in.rt = rt;
        in.deviceBaseUrl = "http://127.0.0.9:5000";
        // Stands in for the disk: one path exists, whatever the machine running the test holds.
        in.fileExists = [](const QString& p) { return p == u"/tmp/here.jpg"; };
        const auto cover = Rules::cover(in);
        QCOMPARE(cover.step, step);
        // value(0) gives an empty string for an empty list, so the check fails instead of
        // crashing. Once it passes, the list has an entry and last() below is valid.
        QCOMPARE(cover.candidates.value(0), first);
        QVERIFY(cover.candidates.last().startsWith("assets/images/"));  // the default cover always ends the chain
    }

    // The rows start from base, a ready but paused player with local track 7, and change a few
    // inputs, so a new default in base affects nearly the whole table. The action is stored as
    // int, which needs no metatype of its own.
    void playPause_data() {
        QTest::addColumn<Rules::PlayPauseInputs>("in");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("songPath");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<bool>("kugouResume");
        Rules::PlayPauseInputs base;
        base.deviceReady = true;
        base.source = "com.vessany.vsnplayer";
        base.songPath = "/m/a.flac";
        base.songName = "a";
        base.localTrackId = 7;
        // Default inputs have no ready device, which is decided before anything else.
        QTest::newRow("not ready") << Rules::PlayPauseInputs{} << int(Rules::Action::NotReady) << "" << 0 << false;
        auto pause = base;
        pause.wasPlaying = true;
        QTest::newRow("pause") << pause << int(Rules::Action::Pause) << "/m/a.flac" << 0 << false;
        auto blocked = pause;
        blocked.blockPause = true;
        QTest::newRow("first play unconfirmed") << blocked << int(Rules::Action::IgnorePause) << "" << 0 << false;
        // A plain resume sends no path although base has one, so the player goes on with what it
        // has loaded.
        QTest::newRow("plain resume") << base << int(Rules::Action::Play) << "" << 0 << false;
        // The realtime track has no id (0), so the local id 7 is sent, together with the path, to
        // start the track anew.
        auto restart = base;
        restart.canRestartInactiveLocalTrack = true;
        restart.realtimeTrackId = 0;
        QTest::newRow("restart local with target") << restart << int(Rules::Action::Play) << "/m/a.flac" << 7 << false;
        auto kugou = base;
        kugou.source = " com.vessany.KugouHifi ";
        kugou.requiresConcreteControlSongPath = true;
        kugou.resumesWithoutSongPath = true;  // its service's hooks say so
        QTest::newRow("kugou resume") << kugou << int(Rules::Action::Play) << "" << 0 << true;
        // Still allowed to resume without a path, but the missing required target is decided
        // first, so no command is planned.
        auto missing = kugou;
        missing.songPath.reset();
        missing.hasRequiredControlSongPath = false;
        QTest::newRow("kugou without target") << missing << int(Rules::Action::MissingTarget) << "" << 0 << false;
        // The same inputs as the restart row, which plays; under the shell's rules the missing
        // control path stops it.
        auto shellMissing = restart;
        shellMissing.shellRules = true;
        shellMissing.hasRequiredControlSongPath = false;
        QTest::newRow("shell guard") << shellMissing << int(Rules::Action::MissingTarget) << "" << 0 << false;
    }
    void playPause() {
        QFETCH(Rules::PlayPauseInputs, in);
        QFETCH(int, action);
        QFETCH(QString, songPath);
        QFETCH(int, trackId);
        QFETCH(bool, kugouResume);
        const auto plan = Rules::planPlayPause(in);
        QCOMPARE(int(plan.action), action);
        // Path and track id matter only where a command would be sent; for the other actions the
        // row's values are placeholders and go unchecked.
        if (plan.action == Rules::Action::Play || plan.action == Rules::Action::Pause) {
            QCOMPARE(plan.songPath, songPath);
            QCOMPARE(plan.trackId, trackId);
        }
        if (plan.action == Rules::Action::Play) {
            QCOMPARE(plan.options.allowResumeWithoutSongPath, kugouResume);
            QCOMPARE(plan.options.forceDirectPlay, in.canRestartInactiveLocalTrack);
            // The source is passed on exactly as received: the kugou row keeps its surrounding
            // spaces and capitals.
            QCOMPARE(plan.options.metadataKeySource, in.source);
        }
    }
};

// No GUI application is needed, because QColor is a plain value type.
QTEST_GUILESS_MAIN(TestMiniPlayerRules)
#include "tst_mini_player_rules.moc"
