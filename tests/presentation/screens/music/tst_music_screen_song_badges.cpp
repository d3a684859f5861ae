/*
 * Checks what the now-playing screen controller shows for a song: quality picture, service badge,
 * quality button, CD chip, artist link and source button. Each test puts a page together, feeds it
 * a track and then reads the controller's properties. App tracks go in as JSON text through
 * handleRealtimeMessage, library tracks as a MusicModel through setCurrentPlayingMusic. Some tests
 * use the services of AppStreamingServices, others register a fake whose answers the expected
 * values repeat. A registry has to outlive the page built over it, because the page keeps its
 * address.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_player_song_actions.h"
#include "fake_streaming_service.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "providers/music_provider.h"
#include <QTest>

namespace {
// A service of the test's own: its quality and hooks alone decide what the page shows of its tracks.
class FakeBadgeService final : public StreamingService {
public:
    class Quality final : public StreamingQuality {
    public:
        // The same package string stands in package(), ownsTrack(), packageName() and the frame of
        // aServiceOfItsOwnDecidesTheSongInfo. Change them together, or the frame's track no longer
        // belongs to this service.
        bool isOwnTrack(const ThirdPartyMusicInfo& track) const override {
            return track.metadataKeySource == QStringLiteral("com.example.fake");
        }
        // The expected key "fake-music-player-quality-button" starts with this word. sourceKind()
        // returns the same word, so the rows cannot tell which of the two the key is built from.
        QString sheetName() const override { return QStringLiteral("fake"); }
        QString sheetRoute() const override { return QStringLiteral("FakeQualitySheet"); }
        // The answer rests on the label alone; the two unnamed strings are ignored. "gold" earns a
        // badge, while "plain" and "clip" give nullopt, which the test sees as an empty badge
        // type.
        std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString&,
                                                   const QString&) const override {
            if (track.qualityLabel != QStringLiteral("gold")) return std::nullopt;
            // The first string is what serviceBadgeType() is compared with; no test here compares
            // the second.
            return StreamingQualityBadge{QStringLiteral("fakeGold"), QStringLiteral("Gold")};
        }
        bool showsContainerWord(const ThirdPartyMusicInfo& track) const override {
            return track.qualityLabel == QStringLiteral("clip");
        }
    };
    class Hooks final : public StreamingPlaybackHooks {
    public:
        QString package() const override { return QStringLiteral("com.example.fake"); }
        bool ownsTrack(const ThirdPartyMusicInfo& track) const override {
            return track.metadataKeySource == QStringLiteral("com.example.fake");
        }
        // This is why the registered rows expect moreVisible() to be false; without the service
        // the same frame expects true.
        bool hidesSongMore() const override { return true; }
    };
    QString packageName() const override { return QStringLiteral("com.example.fake"); }
    QString sourceKind() const override { return QStringLiteral("fake"); }
    StreamingQuality* quality() override { return &m_quality; }
    StreamingPlaybackHooks* playbackHooks() override { return &m_hooks; }

private:
    // Held by value, so the pointers from quality() and playbackHooks() stay valid for as long as
    // the service itself.
    Quality m_quality;
    Hooks m_hooks;
};

// The now-playing page over a registry of streaming services, as the app builds it.
struct SongInfoPage {
    // Declared first because music and device are built from it. Members are destroyed in reverse
    // order, so screen goes before the music and device it was given pointers to.
    FakeClock clock;
    MusicProvider music{clock};
    FakePlayerSongActions device{clock};
    MusicScreenController screen;
    // Only the address of the registry is kept, so a caller declares the registry before the page.
    // Services are added before this runs, since playbackHookSet() is read here once.
    explicit SongInfoPage(const StreamingServiceRegistry& registry) {
        music.setPlaybackHooks(registry.playbackHookSet());
        device.streaming = &registry;
        screen.setActions(&device);
        screen.setMusic(&music);
    }
};
}  // namespace

// The audio row of the song information: the quality picture, a streaming
// service's own quality badge with the key of its sheet, and the CD chip.
class TestMusicScreenSongBadges : public QObject {
    Q_OBJECT

private slots:
    // Qt Test fills the table from here, then runs appTrackBadges once per row. A frame is a run
    // of JSON members without braces or a leading comma; the test supplies both.
    void appTrackBadges_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("buttonKey");
        QTest::addColumn<bool>("qualityIcon");
        QTest::addColumn<bool>("cdChip");
        // The label in the frame and the expected badge type are different words, so this row also
        // pins how the service maps one to the other. Sample rates in these frames are in kHz
        // (192, 44.1), while the library tracks further down use Hz (192000, 44100).
        QTest::newRow("Rodaz OvAv super master")
            << R"("metadata_key_source":"com.vessany.kugouhifi","qualityLabel":"超母带","format":"flac","sampleRate":192,"bitDepth":24,"channels":2)"
            << "kugou" << "superMaster" << "kugou-music-player-quality-button" << false << false;
        QTest::newRow("NetEase lossless")
            << R"("metadata_key_source":"com.vessany.vsncloudmusic","qualityLabel":"lossless","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "netease" << "lossless" << "netease-music-player-quality-button" << false << false;
        // The label comes in capitals and the badge type is expected in lower case.
        QTest::newRow("QQ Music SQ")
            << R"("metadata_key_source":"com.vessany.qqmusic","qualityLabel":"SQ","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "qq" << "sq" << "qq-music-player-quality-button" << false << false;
        // The frame has no qualityLabel and no service claims its package, so service, badge and
        // key stay empty. It is the one row here that expects the quality picture; the rows with a
        // service badge expect none.
        QTest::newRow("another app: quality picture, no key")
            << R"("metadata_key_source":"com.example.player","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "" << "" << "" << true << false;
        // With no format or rate in the frame no quality picture is expected, only the CD chip.
        QTest::newRow("the device's CD player")
            << R"("metadata_key_source":"com.vessany.vsncd","actualSource":"com.vessany.vsncd","title":"Track 1")"
            << "" << "" << "" << false << true;
    }
    void appTrackBadges() {
        QFETCH(QString, frame);
        QFETCH(QString, service);
        QFETCH(QString, badge);
        QFETCH(QString, buttonKey);
        QFETCH(bool, qualityIcon);
        QFETCH(bool, cdChip);
        AppStreamingServices services;
        SongInfoPage page(services.registry);
        MusicScreenController& screen = page.screen;
        // The head ends in a comma, so a frame needs at least one member for the result to be
        // valid JSON. The CD row brings a title of its own, which puts that key in the object
        // twice; no check here reads the title.
        page.music.handleRealtimeMessage(QStringLiteral(R"({"type":"hirdPartyMusicType","title":"Song",)") + frame + u'}');
        QCOMPARE(screen.songInfoVariant(), QString("app"));
        QCOMPARE(screen.serviceBadgeService(), service);
        QCOMPARE(screen.serviceBadgeType(), badge);
        QCOMPARE(screen.qualityButtonKey(), buttonKey);
        // Only whether a label exists is compared, not its text: a badge must have one, and no
        // badge must have none. The picture's address on the next line is treated the same way.
        QCOMPARE(!screen.serviceBadgeLabel().isEmpty(), !badge.isEmpty());
        QCOMPARE(!screen.qualityIconUrl().isEmpty(), qualityIcon);
        QCOMPARE(screen.cdRippingVisible(), cdChip);
    }

    // The artist line of the player's own track opens the artist's page, for
    // the name as the library has it; a streaming app's track has no page here.
    void theArtistLineOpensThePlayersOwnArtist_data() {
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("appFrame");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("library track") << "Miles Davis" << "" << true << "Miles Davis";
        // Even without an artist the line opens a page, under the fallback name.
        QTest::newRow("library track without an artist") << "" << "" << true << "未知艺术家";
        QTest::newRow("a streaming app's track")
            << "Miles Davis" << R"("metadata_key_source":"com.vessany.qqmusic","qualityLabel":"SQ","format":"flac")" << false << "";
    }
    void theArtistLineOpensThePlayersOwnArtist() {
        QFETCH(QString, artist);
        QFETCH(QString, appFrame);
        QFETCH(bool, opens);
        QFETCH(QString, pageName);
        AppStreamingServices services;
        SongInfoPage page(services.registry);
        MusicModel track;
        track.name = track.path = QStringLiteral("/m/a.flac");
        // An empty column leaves the field untouched instead of storing an empty string, so the
        // row covers an artist that was never set.
        if (!artist.isEmpty()) track.artist = artist;
        track.singerPhoto = QStringLiteral("/photos/miles.jpg");
        page.music.setCurrentPlayingMusic(track);
        // The library track is already playing at this point, so the app row also proves that a
        // later frame takes the artist page away.
        if (!appFrame.isEmpty())
            page.music.handleRealtimeMessage(QStringLiteral(R"({"type":"hirdPartyMusicType","title":"Song",)") + appFrame + u'}');
        QCOMPARE(page.screen.artistOpensPage(), opens);
        QCOMPARE(page.screen.artistPageName(), pageName);
        if (opens) QCOMPARE(page.screen.artistPhoto(), QString("/photos/miles.jpg"));
    }

    // A QQ Music quality fetched for another track is ignored.
    void qqFetchedQualityBelongsToItsTrack() {
        AppStreamingServices services;
        SongInfoPage page(services.registry);
        MusicScreenController& screen = page.screen;
        page.music.handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","title":"晴天","metadata_key_source":"com.vessany.qqmusic","songPath":"external_com.vessany.qqmusic:001AAA","qualityLabel":"HQ"})"));
        QCOMPARE(screen.serviceBadgeType(), QString("hq"));
        // The key names song 999ZZZ, while the path in the frame ends in 001AAA. The badge must
        // therefore stay at hq and not turn into the master tape one.
        screen.setAskedQuality(QStringLiteral("qqmusic:song:mid:999ZZZ"), QStringLiteral("master_tape"));
        QCOMPARE(screen.serviceBadgeType(), QString("hq"));
    }

    // What the player's NetEase app reports for the song shown decides its badge over the
    // track's own words; a report for another song changes nothing.
    void netEaseAskedQualityDecidesForItsSong() {
        AppStreamingServices services;
        SongInfoPage page(services.registry);
        MusicScreenController& screen = page.screen;
        // There is no qualityLabel here, so the badge comes from the word in format. In the
        // appTrackBadges row for this app format is flac and the label gives the badge.
        page.music.handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","title":"Blue","metadata_key_source":"com.vessany.vsncloudmusic","songPath":"external_com.vessany.vsncloudmusic:9100","format":"standard"})"));
        QCOMPARE(screen.serviceBadgeType(), QString("standard"));
        // The report for the other song goes first, while the badge still reads standard. After
        // the matching report it would already read lossless, and a wrongly accepted report would
        // go unnoticed.
        screen.setAskedQuality(QStringLiteral("netease:9999"), QStringLiteral("lossless"));
        QCOMPARE(screen.serviceBadgeType(), QString("standard"));
        // 9100 is the id at the end of the frame's songPath, so this report applies.
        screen.setAskedQuality(QStringLiteral("netease:9100"), QStringLiteral("lossless"));
        QCOMPARE(screen.serviceBadgeType(), QString("lossless"));
        QVERIFY(screen.serviceBadgeView().endsWith("NetEasePlaybackQualityBadge.qml"));
    }

    // A Kugou key that earns no badge is named by the service, never shown as the raw key.
    void aKugouKeyWithoutABadgeGoesByItsName() {
        AppStreamingServices services;
        SongInfoPage page(services.registry);
        MusicScreenController& screen = page.screen;
        page.music.handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","title":"Song","metadata_key_source":"com.vessany.kugouhifi","qualityLabel":"high","format":"mp3","sampleRate":44.1,"bitDepth":16,"channels":2})"));
        // Having no badge does not take the quality button away: the key is still expected, and
        // the word beside it is the service's name for "high".
        QCOMPARE(screen.serviceBadgeType(), QString());
        QCOMPARE(screen.qualityButtonKey(), QString("kugou-music-player-quality-button"));
        QCOMPARE(screen.formatWord(), QString("高品音质"));
    }

    // The service that owns the track decides its badge, its sheet, its clip word and its "more" button;
    // with no service registered the same frame is a plain app track.
    void aServiceOfItsOwnDecidesTheSongInfo_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("buttonKey");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("clipWord");
        QTest::addColumn<bool>("more");
        QTest::newRow("its badge") << true << "gold" << "fakeGold" << "fake-music-player-quality-button"
                                   << "FakeQualitySheet" << false << false;
        QTest::newRow("no badge: the sheet stays") << true << "plain" << "" << "fake-music-player-quality-button"
                                                   << "FakeQualitySheet" << false << false;
        QTest::newRow("its clip word") << true << "clip" << "" << "fake-music-player-quality-button"
                                       << "FakeQualitySheet" << true << false;
        // Label and frame are those of the first row, so every difference in the expected values
        // comes from the missing registration.
        QTest::newRow("not registered") << false << "gold" << "" << "" << "" << false << true;
    }
    void aServiceOfItsOwnDecidesTheSongInfo() {
        QFETCH(bool, registered);
        QFETCH(QString, label);
        QFETCH(QString, badge);
        QFETCH(QString, buttonKey);
        QFETCH(QString, sheet);
        QFETCH(bool, clipWord);
        QFETCH(bool, more);
        StreamingServiceRegistry registry;
        // The registry takes ownership of the service. QVERIFY leaves the test if add() refuses
        // it, so no page is checked against an empty registry by mistake.
        if (registered) QVERIFY(registry.add(std::make_unique<FakeBadgeService>()));
        SongInfoPage page(registry);
        // The two raw strings join into one text, and %1 becomes the label, for example
        // "qualityLabel":"gold". Nothing is escaped, so a label must not contain a quote or a
        // backslash.
        page.music.handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","title":"Song","metadata_key_source":"com.example.fake",)"
                           R"("qualityLabel":"%1","format":"flac","sampleRate":96,"bitDepth":24,"channels":2})")
                .arg(label));
        QCOMPARE(page.screen.songInfoVariant(), QString("app"));
        QCOMPARE(page.screen.serviceBadgeType(), badge);
        QCOMPARE(page.screen.qualityButtonKey(), buttonKey);
        QCOMPARE(page.screen.qualitySheetRoute(), sheet);
        QCOMPARE(page.screen.auditionWord(), clipWord);
        QCOMPARE(page.screen.moreVisible(), more);
    }

    // The top bar's source button: the registered service that answers to the
    // playing app leads to its page; any other app leads nowhere.
    void sourceButtonLeadsToTheServicePage_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("icon");
        // The frame spells the app with capitals and the entry is expected in lower case, so a
        // difference in case must not stop the match. The route is the string the test hands to
        // the fake's constructor.
        QTest::newRow("the service's app") << "com.example.FakeMusic" << "com.example.fakemusic"
                                           << "player-source-entry-fakeMusic" << "KugouLoginPage"
                                           << "assets/images/svg/fake_music_source.svg";
        // With no service to lead to, the entry, key and route are empty, but an icon is still
        // expected.
        QTest::newRow("an app no service answers to") << "com.example.player" << "" << "" << ""
                                                      << "assets/images/icon_player_source_local.png";
    }
    void sourceButtonLeadsToTheServicePage() {
        QFETCH(QString, source);
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(QString, route);
        QFETCH(QString, icon);
        StreamingServiceRegistry registry;
        QVERIFY(registry.add(std::make_unique<FakeStreamingService>(u"KugouLoginPage"_qs)));
        SongInfoPage page(registry);
        page.music.handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","title":"Song","metadata_key_source":"%1"})").arg(source));
        QCOMPARE(page.screen.sourceEntry(), entry);
        QCOMPARE(page.screen.sourceEntryKey(), key);
        QCOMPARE(page.screen.sourceEntryRoute(), route);
        // The label has no column of its own: a row without a key expects no label either.
        QCOMPARE(page.screen.sourceEntryLabel(), key.isEmpty() ? QString() : QString("Fake Music"));
        QCOMPARE(page.screen.sourceIconAsset(), icon);
    }

    // A library track: the quality picture by its rate; the CD chip from the audio input.
    void libraryTrackQualityPictureAndCdInput_data() {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("cdChip");
        QTest::newRow("96 kHz") << qint64(96000) << "" << "icon_lossless.svg" << false;
        QTest::newRow("192 kHz") << qint64(192000) << "" << "icon_master.svg" << false;
        // The rate alone would give the same picture without the CD input; only the chip depends
        // on the input.
        QTest::newRow("CD input") << qint64(44100) << "cd" << "icon_lossless.svg" << true;
    }
    void libraryTrackQualityPictureAndCdInput() {
        QFETCH(qint64, rate);
        QFETCH(QString, input);
        QFETCH(QString, icon);
        QFETCH(bool, cdChip);
        // No registry, hooks or actions are set up, because a library track must get its picture
        // and chip without them.
        FakeClock clock;
        MusicProvider music(clock);
        MusicScreenController screen;
        screen.setMusic(&music);
        // An empty column means the input is never reported at all, not reported as empty.
        if (!input.isEmpty()) screen.setCurrentAudioInput(input);
        MusicModel track;
        track.name = track.path = QStringLiteral("/m/a.flac");
        track.format = QStringLiteral("flac");
        track.sampleRate = rate;
        track.channels = 2;
        track.bitDepth = 24;
        music.setCurrentPlayingMusic(track);
        QCOMPARE(screen.songInfoVariant(), QString("library"));
        // Only the end of the address is compared, so the folder may change; a failure prints the
        // whole address.
        QVERIFY2(screen.qualityIconUrl().endsWith(icon), qPrintable(screen.qualityIconUrl()));
        QCOMPARE(screen.qualityButtonKey(), QString());
        QCOMPARE(screen.cdRippingVisible(), cdChip);
    }
};

QTEST_GUILESS_MAIN(TestMusicScreenSongBadges)
#include "tst_music_screen_song_badges.moc"
