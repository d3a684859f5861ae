/*
 * Pins down how loose source names turn into a MusicSourceType, a canonical app package, the top
 * bar's icon and entry button, and the source to display. Qt Test calls each slot ending in _data
 * first to fill a table, then runs the slot of the same name once per row, where QFETCH reads the
 * columns back by name. Classification takes only a string, while the canonical app is asked of a
 * hook set that the caller passes in. The top bar test chains the two: it classifies the package
 * first and hands the result to the entries built on the app's service registry.
 */
#include "app_streaming_services.h"
#include "data/services/streaming/streaming_source_entries.h"
#include "domain/playback/music_source_policy.h"
#include "domain/streaming/app_icons.h"
#include "test_metatypes.h"
#include <QTest>

using Text = std::optional<QString>;
// The test tables hold their columns by meta type, which this declaration provides for the enum.
Q_DECLARE_METATYPE(MusicSourceType)

namespace {
// A service the app does not know, whose app goes by "fake:" values.
class SourceAppFakeHooks final : public StreamingPlaybackHooks {
public:
    // This value is what the policy has to return for a claimed string, so the fake shows that the
    // answer comes from the hook and from no built-in list.
    QString package() const override { return QStringLiteral("com.example.fakemusic"); }
    // The prefix test is case-sensitive and does not trim, yet the test below passes " FAKE:7 "
    // and expects a match. The policy therefore has to trim and lower-case a value before it asks
    // a hook.
    bool isSourceAppValue(const QString& value) const override { return value.startsWith(u"fake:"); }
};
}  // namespace

class TestMusicSourcePolicy : public QObject {
    Q_OBJECT
private slots:
    // Package names are compared without regard to case, and so are plain words such as "Q-Play"
    // and "DLNA". A missing value, an empty one and "this_device" all mean local.
    void classifiesSourceStrings_data() {
        QTest::addColumn<Text>("value");
        QTest::addColumn<MusicSourceType>("kind");
        using T = MusicSourceType;
        QTest::newRow("none") << Text() << T::local;
        QTest::newRow("empty") << Text("") << T::local;
        QTest::newRow("this_device") << Text("this_device") << T::local;
        QTest::newRow("CD player app, any case") << Text("COM.VESSANY.VSNCD") << T::cd;
        // The app's own player package counts as local, so looking like a package name is not
        // enough to become thirdParty.
        QTest::newRow("local player app") << Text("com.vessany.vsnplayer") << T::local;
        QTest::newRow("storage app") << Text("Com.Vessany.Alist") << T::velink;
        QTest::newRow("listed app") << Text("com.vessany.kugouhifi") << T::thirdParty;
        QTest::newRow("unlisted package") << Text("org.example.renderer") << T::thirdParty;
        // The leading "airplay" does not decide here: the dotted form makes it a package name,
        // hence thirdParty.
        QTest::newRow("airplay containing net.") << Text("airplay.net.x") << T::thirdParty;
        QTest::newRow("cd") << Text("cd") << T::cd;
        // Surrounding blanks are significant for this function, and an unrecognised word falls
        // back to local. The canonical app lookup further down does trim its input.
        QTest::newRow("blank before cd is not trimmed") << Text(" cd") << T::local;
        QTest::newRow("q-play") << Text("Q-Play") << T::qplay;
        QTest::newRow("baidu") << Text("baidu") << T::baiduNetdisk;
        QTest::newRow("webdav") << Text("webdav") << T::webdav;
        QTest::newRow("ve_link") << Text("ve_link") << T::velink;
        QTest::newRow("dlna") << Text("DLNA") << T::dlna;
    }
    void classifiesSourceStrings() {
        QFETCH(Text, value);
        QFETCH(MusicSourceType, kind);
        QCOMPARE(MusicSourcePolicy::fromString(value), kind);
    }

    // Audio input names are matched by exact case, unlike source strings: "CD" is local here but
    // would be cd in fromString.
    void classifiesAudioInputExactly_data() {
        QTest::addColumn<Text>("input");
        QTest::addColumn<MusicSourceType>("kind");
        QTest::newRow("cd") << Text("cd") << MusicSourceType::cd;
        QTest::newRow("CD in capitals") << Text("CD") << MusicSourceType::local;
        QTest::newRow("q_play") << Text("q_play") << MusicSourceType::qplay;
        QTest::newRow("airplay") << Text("airplay") << MusicSourceType::airplay;
        QTest::newRow("missing") << Text() << MusicSourceType::local;
    }
    void classifiesAudioInputExactly() {
        QFETCH(Text, input);
        QFETCH(MusicSourceType, kind);
        QCOMPARE(MusicSourcePolicy::fromAudioInput(input), kind);
    }

    // Aliases, foreign packages and song paths of one service all lead to a single package. An
    // empty result means that no registered service claims the value.
    void canonicalAppOfAValue_data() {
        QTest::addColumn<Text>("value");
        QTest::addColumn<QString>("app");
        QTest::newRow("apple_music padded") << Text("  APPLE_MUSIC ") << "com.vessany.vsnapplemusic";
        QTest::newRow("netease iot") << Text("com.netease.cloudmusic.iot") << "com.vessany.vsncloudmusic";
        QTest::newRow("kugou path") << Text("kugouhifi://song/1") << "com.vessany.kugouhifi";
        QTest::newRow("apple song path") << Text("applemusic://song/9") << "com.vessany.vsnapplemusic";
        // Neither the bare word nor a song path of QQ Music yields a canonical app here, although
        // the managed source policy does recognise such song paths.
        QTest::newRow("bare qqmusic") << Text("qqmusic") << "";
        QTest::newRow("qq song path") << Text("qqmusic://song/1") << "";
        QTest::newRow("kugou's HD app") << Text("com.kugou.playerHD") << "";
        QTest::newRow("none") << Text() << "";
    }
    void canonicalAppOfAValue() {
        QFETCH(Text, value);
        QFETCH(QString, app);
        QCOMPARE(MusicSourcePolicy::playlistSourceFromValue(appPlaybackHookSet(), value), app);
    }

    // The canonical app is the package of whichever service claims the value.
    void canonicalAppAsksTheServices() {
        const SourceAppFakeHooks fake;
        StreamingPlaybackHookSet hooks;
        hooks.add(&fake);
        QCOMPARE(MusicSourcePolicy::playlistSourceFromValue(hooks, Text(" FAKE:7 ")), QString("com.example.fakemusic"));
        // The package is a real one, but only the fake is registered in this set, so nothing
        // claims it.
        QCOMPARE(MusicSourcePolicy::playlistSourceFromValue(hooks, Text("com.vessany.kugouhifi")), QString());
        // With an empty set even the fake's own value stays unclaimed.
        QCOMPARE(MusicSourcePolicy::playlistSourceFromValue(StreamingPlaybackHookSet(), Text("fake:7")), QString());
    }

    // The top bar: icon and entry button for a control package.
    void sourceIconAndEntry_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("entryKey");
        QTest::addColumn<QString>("label");
        QTest::newRow("Rodaz OvAv") << "com.vessany.kugouhifi" << "assets/images/svg/icon_player_source_kugou_hifi.svg"
                                    << "player-source-entry-kugouHifi" << "RODAZ OvAv";
        // Two packages lead to the same Apple Music entry but keep different icons, so the icon
        // follows the package and the entry follows the service.
        QTest::newRow("device Apple Music host") << "com.vessany.vsnapplemusic"
                                                 << "assets/images/third_party/icon_apple_discover_logo.svg"
                                                 << "player-source-entry-appleMusic" << "Apple Music";
        QTest::newRow("Apple Music app") << "com.apple.android.music" << "assets/images/third_party/app_icon_applemusic.svg"
                                         << "player-source-entry-appleMusic" << "Apple Music";
        QTest::newRow("NetEase") << "com.netease.cloudmusic.iot" << "assets/images/third_party/app_icon_wangyicloud.svg"
                                 << "player-source-entry-netease" << "网易云音乐";
        // An icon does not imply a page: an empty key and label mean that the top bar has no entry
        // button for this package.
        QTest::newRow("Kugou's HD app: icon, no page") << "com.kugou.playerHD" << "assets/images/apps/app_icon_kugou_music.svg"
                                                       << "" << "";
        QTest::newRow("Spotify: icon, no page") << "com.spotify.music" << AppIcons::asset(AppIcon::spotify) << ""
                                                << "";
        // A third-party package without an icon of its own gets the local source's image.
        QTest::newRow("unknown renderer") << "com.example.renderer" << "assets/images/icon_player_source_local.png" << ""
                                          << "";
        // This package classifies as velink, so the test passes no package on and the icon has to
        // come from the kind alone.
        QTest::newRow("storage app") << "com.vessany.alist" << AppIcons::asset(AppIcon::veLink) << "" << "";
    }
    void sourceIconAndEntry() {
        QFETCH(QString, package);
        QFETCH(QString, icon);
        QFETCH(QString, entryKey);
        QFETCH(QString, label);
        // The entries receive a pointer to this object's registry, so it is declared first and
        // outlives them.
        const AppStreamingServices services;
        const StreamingSourceEntries entries(&services.registry);
        const MusicSourceType kind = MusicSourcePolicy::fromString(package);
        // Only a third-party source is identified by its package; for other kinds the lookup has
        // to work without one.
        const Text pkg = kind == MusicSourceType::thirdParty ? Text(package) : Text();
        QCOMPARE(entries.sourceIconAsset(kind, pkg), icon);
        const QString entry = entries.forSource(kind, pkg);
        // The same entry value feeds both key and label, so a source without a page has to give an
        // empty string for each.
        QCOMPARE(entries.key(entry), entryKey);
        QCOMPARE(entries.label(entry), label);
    }

    // The active source is what was selected, the actual source what the device reports. Both may
    // be absent.
    void activeSourceForDisplay_data() {
        QTest::addColumn<Text>("active");
        QTest::addColumn<Text>("actual");
        QTest::addColumn<Text>("shown");
        // A local actual source does not displace an active app package, whereas "dlna" in the
        // next row does.
        QTest::newRow("app package beats a local actual source")
            << Text("com.vessany.kugouhifi") << Text("com.vessany.vsnplayer") << Text("com.vessany.kugouhifi");
        QTest::newRow("actual source wins otherwise") << Text("com.vessany.kugouhifi") << Text("dlna") << Text("dlna");
        // The shown value is trimmed, and the next row treats a source made of blanks as absent.
        QTest::newRow("only active") << Text(" dlna ") << Text() << Text("dlna");
        QTest::newRow("nothing") << Text() << Text("  ") << Text();
    }
    void activeSourceForDisplay() {
        QFETCH(Text, active);
        QFETCH(Text, actual);
        QFETCH(Text, shown);
        QCOMPARE(MusicSourcePolicy::activeSourceForDisplay(active, actual), shown);
    }
};

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestMusicSourcePolicy)
#include "tst_music_source_policy.moc"
