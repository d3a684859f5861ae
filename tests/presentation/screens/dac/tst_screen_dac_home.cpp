#include "domain/playback/playback_rules.h"
#include "fake_netremote_dac.h"
#include "generated/l10n/qml_catalogue.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {
const QString kHomeTunnel = QStringLiteral("netRemote.platform.tunnel.app");
QString dacHomeText(QQuickWindow* w, const char* name) {
    QQuickItem* item = QuickItems::findVisible(w->contentItem(), QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}
QStringList dacHomeSetValues(const FakeNetRemoteDac& dac) {
    QStringList out;
    for (const auto& call : dac.sets(kHomeTunnel)) out << call.values.join(u',');
    return out;
}
// Whether `first` was written from index `from` on, and later `second`; the
// connection's own playback refreshes write their queries among them.
bool dacHomeWrittenInTurn(const FakeNetRemoteDac& dac, int from, const QString& first, const QString& second, bool adjacent) {
    const QStringList v = dacHomeSetValues(dac).mid(from);
    const qsizetype at = v.indexOf(first);
    if (at < 0) return false;
    return adjacent ? v.value(at + 1) == second : v.indexOf(second, at + 1) > at;
}

// Wheels down over `page` until it moves no more; false when it never comes to rest.
bool wheelToTheEnd(QQuickWindow* window, QQuickItem* page) {
    qreal before = -1;
    for (int turn = 0; turn < 20 && page->property("contentY").toReal() != before; ++turn) {
        before = page->property("contentY").toReal();
        ScreenProbe::wheel(window, page, -3);
        if (!QTest::qWaitFor([&] { return !page->property("moving").toBool(); }, 5000)) return false;
    }
    return true;
}

// The DAC plays from Spotify and names no track of its own.
void playSpotify(FakeNetRemoteDac& dac) {
    dac.setNodeValue("netRemote.play.info.providerName", "<c8_array>Spotify</c8_array>");
    dac.setNodeValue("netRemote.play.caps", "<u32>268</u32>");
    dac.setNodeValue("netRemote.play.status", "<u8>3</u8>");
}
// The app's record of the stream: a title, an artist and a format for the player page to show.
void streamSoWhat(QmlScreenStage& stage) {
    ThirdPartyMusicInfo record;
    record.title = QStringLiteral("So What");
    record.artist = QStringLiteral("Miles Davis");
    record.format = QStringLiteral("flac");
    record.bitDepth = 24;
    record.sampleRateKhz = 96.0;
    stage.app().musicProvider().apply([&](PlaybackRules& r) { r.state().app.thirdPartyMusicInfo = record; });
}

// The real shell with the fake DAC saved and connected; none when it did not come up.
QQuickWindow* showConnectedDac(QmlScreenStage& stage, const FakeNetRemoteDac& dac, QSize size) {
    const QJsonObject record{{"name", "Study DAC"}, {"address", dac.host()}, {"port", 80}, {"netRemotePort", 80},
                             {"fsapiPath", "/fsapi"}, {"model", "DAC-ZOD1"}};
    stage.app().preferenceStore().setValue("dac_configured_devices",
                                           QString::fromUtf8(QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
    QQuickWindow* window = stage.show(QmlScreenStage::kShellWindow, size);
    if (!window) return nullptr;
    DacDeviceProvider& provider = stage.app().dacDeviceProvider();
    QCoro::waitFor(provider.loadConfiguredDevices());
    const ServiceInfo entry({}, "Study DAC", "_undok._tcp", dac.host(), dac.host(), 80, QStringLiteral("DAC-ZOD1"));
    return QCoro::waitFor(provider.connectToDevice(entry)) ? window : nullptr;
}
}  // namespace

// The Home tab of the real shell while only a DAC is connected, over a fake NetRemote DAC on loopback.
class TestScreenDacHome : public QObject {
    Q_OBJECT
private slots:
    void states_data() { QmlScreenStage::addWindowSizes(); }
    void states() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        QmlScreenStage stage;
        QQuickWindow* window = showConnectedDac(stage, dac, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        DacDeviceProvider& provider = stage.app().dacDeviceProvider();

        // Connected with nothing reported yet: the title from the model, "--" cards, the thumb in the middle.
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QCOMPARE(dacHomeText(window, "dacHomeTitle"), QString("DAC-ZOD1"));
        QCOMPARE(dacHomeText(window, "dacFormatText"), QString("--"));
        QCOMPARE(dacHomeText(window, "dacRateText"), QString("--"));
        QCOMPARE(dacHomeText(window, "dacOutputCardValue"), QString("--"));
        QCOMPARE(dacHomeText(window, "dacInputCardValue"), QString("--"));
        QCOMPARE(dacHomeText(window, "dacVolumeDb"), QString("-30dB"));
        QQuickItem* track = QuickItems::findVisible(window->contentItem(), "dacVolumeTrack");
        QQuickItem* thumb = QuickItems::findVisible(window->contentItem(), "dacVolumeThumb");
        QVERIFY(track && thumb);
        QCOMPARE(thumb->x(), (track->width() - 36) / 2);
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(!ScreenCapture::save(window, "dac_home_empty_" + suffix).isEmpty());

        // The DAC reports its source, PCM at 44.1 kHz and its output port.
        dac.queueNotifies({{"netRemote.sys.mode", "<u32>2</u32>"},
                           {kHomeTunnel, "<u8>100</u8><u8>80</u8><u8>67</u8><u8>77</u8><u8>0</u8><u8>0</u8><u8>172</u8><u8>68</u8>"},
                           {kHomeTunnel, "<u8>101</u8><u8>0</u8>"}});
        QTRY_COMPARE(dacHomeText(window, "dacRateText"), QString("44.1"));
        QCOMPARE(dacHomeText(window, "dacFormatText"), QString("PCM"));
        QCOMPARE(dacHomeText(window, "dacUnitText"), QString("kHz"));
        QCOMPARE(dacHomeText(window, "dacOutputCardValue"), QString("XLR"));
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(!ScreenCapture::save(window, "dac_home_pcm_" + suffix).isEmpty());

        dac.queueNotifies({{kHomeTunnel, "<u8>100</u8><u8>68</u8><u8>83</u8><u8>68</u8><u8>0</u8><u8>43</u8><u8>17</u8><u8>0</u8>"}});
        QTRY_COMPARE(dacHomeText(window, "dacRateText"), QString("DSD64"));
        QVERIFY(!QuickItems::findVisible(window->contentItem(), "dacUnitText"));
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(!ScreenCapture::save(window, "dac_home_dsd_" + suffix).isEmpty());

        // The speaker mutes through the DAC's mute node.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacMuteButton"));
        QTRY_COMPARE(dac.sets("netRemote.sys.audio.mute").size(), 1);
        QCOMPARE(dac.sets("netRemote.sys.audio.mute").last().values, QStringList{"1"});
        QTRY_VERIFY(stage.app().dacVolumeProvider().muted());
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(!ScreenCapture::save(window, "dac_home_muted_" + suffix).isEmpty());

        // A tap in the middle of the track writes half volume, then asks the tunnel to confirm it.
        const int beforeVolume = dac.sets(kHomeTunnel).size();
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacVolumeTrack"));
        QTRY_VERIFY_WITH_TIMEOUT(dacHomeWrittenInTurn(dac, beforeVolume, "04012c", "67", false), 15000);

        // The output card opens its sheet; XLR and RCA is written and confirmed by the DAC's report.
        const int before = dac.sets(kHomeTunnel).size();
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacOutputCard"));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacOption2"));
        QVERIFY(QuickItems::waitAtRest(window));  // the sheet has slid in
        QVERIFY(!ScreenCapture::save(window, "dac_home_output_sheet_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacOption2"));
        // The setting and its confirming query are one tunnel operation: nothing between them.
        QTRY_VERIFY_WITH_TIMEOUT(dacHomeWrittenInTurn(dac, before, "0202", "65", true), 15000);
        dac.queueNotifies({{kHomeTunnel, "<u8>101</u8><u8>2</u8>"}});
        QTRY_COMPARE(dacHomeText(window, "dacOutputCardValue"), QString("XLR,RCA"));
        QTRY_VERIFY(!QuickItems::findVisible(window->contentItem(), "dacOption2"));

        // With no source list from the DAC the input card only says so.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacInputCard"));
        QVERIFY(QuickItems::waitForFrame(window));

        // The DAC plays a track; its player page shows it and drives its transport.
        // Its nodes say so too: a playback poll between the notify and the press
        // reads them (on a busy machine the 5 s poll can fall there).
        const QList<QPair<QString, QString>> playing{{"netRemote.play.info.name", "<c8_array>Blue in Green</c8_array>"},
                                                   {"netRemote.play.info.artist", "<c8_array>Miles Davis</c8_array>"},
                                                   {"netRemote.play.info.duration", "<u32>200000</u32>"},
                                                   {"netRemote.play.position", "<u32>40000</u32>"},
                                                   {"netRemote.play.caps", "<u32>268</u32>"},
                                                   {"netRemote.play.status", "<u8>4</u8>"}};
        for (const auto& [node, value] : playing) dac.setNodeValue(node, value);
        dac.queueNotifies(playing);
        QTRY_COMPARE(provider.playbackState().caps, std::optional<qint64>(268));
        stage.app().playerNavigator().openDacPlayer(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacPlayerScreen"));
        QCOMPARE(dacHomeText(window, "dacPlayerTitle"), QString("Blue in Green"));
        QCOMPARE(dacHomeText(window, "dacPlayerArtist"), QString("Miles Davis"));
        QCOMPARE(dacHomeText(window, "dacPlayerPosition"), QString("00:40"));
        QVERIFY(QuickItems::waitAtRest(window));  // the page has slid in
        // The press acts on what the button shows: pause once the playing state has reached it.
        QTRY_COMPARE(QuickItems::findVisible(window->contentItem(), "dacPlayButton")->property("glyph").toString(), QString("pause"));
        QVERIFY(!ScreenCapture::save(window, "dac_player_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacPlayButton"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 1);
        QCOMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).last().values, QStringList{"2"});  // it was playing: pause
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacNextButton"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 2);
        QCOMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).last().values, QStringList{"3"});
        // A press in the middle of the progress seeks once, to half the duration.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacPlayerProgress"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayPositionNode).size(), 1);
        const int seekMs = dac.sets(DacPlaybackProvider::kPlayPositionNode).last().values.value(0).toInt();
        QVERIFY2(qAbs(seekMs - 100000) <= 2000, qPrintable(QString::number(seekMs)));  // the handle's padding
        // The DAC takes one request at a time, in turn: once a later press has been
        // sent, a second seek of the same press would have gone before it.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacNextButton"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 3);
        QCOMPARE(dac.sets(DacPlaybackProvider::kPlayPositionNode).size(), 1);
        provider.dispose();
    }

    // A DAC playing Spotify that names no track: the player page takes the
    // app's record of the stream, shows the service's logo and the stream's
    // format, and its buttons say what they do in the user's language.
    void theStreamFillsInForTheDac_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theStreamFillsInForTheDac() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeNetRemoteDac dac;
        playSpotify(dac);
        QVERIFY(dac.start());
        QmlScreenStage stage;
        QQuickWindow* window = showConnectedDac(stage, dac, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        stage.app().localeProvider().setLanguageTag(language);
        DacDeviceProvider& provider = stage.app().dacDeviceProvider();
        QTRY_COMPARE(provider.playbackState().providerName, std::optional<QString>("Spotify"));
        streamSoWhat(stage);

        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        stage.app().playerNavigator().openDacPlayer(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacPlayerScreen"));
        QTRY_COMPARE(dacHomeText(window, "dacPlayerTitle"), QString("So What"));
        QCOMPARE(dacHomeText(window, "dacPlayerArtist"), QString("Miles Davis"));
        QCOMPARE(dacHomeText(window, "dacPlayerBadge"), QString("FLAC"));
        QCOMPARE(dacHomeText(window, "dacPlayerFormat"), QString("24bit 96kHz"));
        QQuickItem* logo = QuickItems::findVisible(window->contentItem(), "dacPlayerLogo");
        QVERIFY(logo);
        QVERIFY(logo->property("source").toUrl().toString().endsWith("dac_spotify.svg"));
        QTRY_COMPARE(logo->property("status").toInt(), 1);  // Image.Ready
        QVERIFY(!QuickItems::findVisible(window->contentItem(), "dacPlayerHeaderText"));
        QVERIFY(QuickItems::waitAtRest(window));  // the page has slid in

        // The play button's tooltip, from the catalogue; the press reaches the DAC.
        QQuickItem* play = QuickItems::findVisible(window->contentItem(), "dacPlayButton");
        QVERIFY(play);
        const QPoint centre = play->mapToScene(QPointF(play->width() / 2, play->height() / 2)).toPoint();
        QTest::mouseMove(window, centre - QPoint(8, 8));
        QTest::mouseMove(window, centre);
        const QString tip = stage.app().catalogue().message("play");
        const QRegularExpression exactly("^" + QRegularExpression::escape(tip) + "$");
        QTRY_VERIFY(!QuickItems::visibleTexts(window->contentItem(), exactly).isEmpty());
        QCOMPARE(QuickItems::visibleHanTexts(window->contentItem()), QStringList{});
        QVERIFY(!ScreenCapture::save(window, "dac_player_stream_" + suffix).isEmpty());
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacPlayButton"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 1);

        // The stream ends: the DAC names no track either, so the page shows the DAC and its provider.
        stage.app().musicProvider().apply([&](PlaybackRules& r) { r.state().app.thirdPartyMusicInfo.reset(); });
        QTRY_COMPARE(dacHomeText(window, "dacPlayerTitle"), QString("Study DAC"));
        QCOMPARE(dacHomeText(window, "dacPlayerArtist"), QString("Spotify"));
        QVERIFY(!QuickItems::findVisible(window->contentItem(), "dacPlayerBadge"));
        provider.dispose();
    }

    // The input card lists the DAC's inputs, one row per kind, and switches through the DAC's mode node;
    // the shell's mini player plays the DAC's own track.
    void inputsAndMiniPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void inputsAndMiniPlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        FakeNetRemoteDac dac;
        const auto input = [](qint64 key, const QString& label) {
            return FakeNetRemoteDac::ListItem{key, {{"label", "<c8_array>" + label + "</c8_array>"}, {"selectable", "<u8>1</u8>"}}};
        };
        dac.setList("netRemote.sys.caps.validModes",
                    {input(0, "USB"), input(1, "Bluetooth"), input(11, "Wi-Fi"), input(12, "Spotify"), input(3, "Coaxial")});
        dac.setNodeValue("netRemote.sys.mode", "<u32>0</u32>");
        QVERIFY(dac.start());
        QmlScreenStage stage;
        QQuickWindow* window = showConnectedDac(stage, dac, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        DacDeviceProvider& provider = stage.app().dacDeviceProvider();
        QTRY_COMPARE(stage.app().dacInputsProvider().sourceModes().size(), 5);
        dac.queueNotifies({{"netRemote.sys.mode", "<u32>0</u32>"}});
        QTRY_COMPARE(provider.playbackState().sourceId, std::optional<qint64>(0));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QCOMPARE(dacHomeText(window, "dacInputCardValue"), QString("USB-DAC"));

        // Four kinds (Spotify is the Wi-Fi row), USB marked as the current one.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacInputCard"));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacOption3"));
        QVERIFY(!QuickItems::findVisible(window->contentItem(), "dacOption4"));
        QQuickItem* home = QuickItems::findVisible(window->contentItem(), "dacHomeScreen");
        QVERIFY(home);
        QObject* controller = home->property("controller").value<QObject*>();
        QStringList labels;
        const QVariantList rows = controller ? controller->property("inputOptions").toList() : QVariantList();
        for (const QVariant& row : rows) labels << row.toMap().value("label").toString() + (row.toMap().value("selected").toBool() ? "*" : "");
        QCOMPARE(labels.size(), 4);
        QCOMPARE(labels.first(), QString("USB-DAC*"));
        QCOMPARE(labels.mid(1, 1), QStringList{"Bluetooth"});
        QVERIFY(QuickItems::waitAtRest(window));  // the sheet has slid in
        QVERIFY(!ScreenCapture::save(window, "dac_home_input_sheet_" + suffix).isEmpty());

        // Bluetooth: the mode is written, read back, and the sheet closes on the new input.
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacOption1"));
        QTRY_COMPARE(dac.sets("netRemote.sys.mode").size(), 1);
        QCOMPARE(dac.sets("netRemote.sys.mode").last().values, QStringList{"1"});
        QTRY_COMPARE(dacHomeText(window, "dacInputCardValue"), QString("Bluetooth"));
        QTRY_VERIFY(!QuickItems::findVisible(window->contentItem(), "dacOption1"));

        // Wi-Fi, which this DAC does not take: the sheet stays open, the card goes back to Bluetooth.
        dac.holdMode(true);
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacInputCard"));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacOption2"));
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacOption2"));
        QTRY_COMPARE(dac.sets("netRemote.sys.mode").size(), 2);
        QCOMPARE(dac.sets("netRemote.sys.mode").last().values, QStringList{"11"});
        QTRY_COMPARE(provider.playbackState().sourceId, std::optional<qint64>(1));
        QTRY_COMPARE(dacHomeText(window, "dacInputCardValue"), QString("Bluetooth"));
        QVERIFY(QuickItems::findVisible(window->contentItem(), "dacOption2"));
        // Another row can be chosen at once: back to USB, which the DAC takes, and the sheet closes.
        dac.holdMode(false);
        QVERIFY(QuickItems::pressWhereDrawn(window, "dacOption0"));
        QTRY_COMPARE(dac.sets("netRemote.sys.mode").size(), 3);
        QCOMPARE(dac.sets("netRemote.sys.mode").last().values, QStringList{"0"});
        QTRY_COMPARE(dacHomeText(window, "dacInputCardValue"), QString("USB-DAC"));
        QTRY_VERIFY(!QuickItems::findVisible(window->contentItem(), "dacOption2"));

        // The shell's mini player shows the DAC's track and drives the DAC's transport.
        dac.queueNotifies({{"netRemote.play.info.name", "<c8_array>So What</c8_array>"},
                           {"netRemote.play.info.artist", "<c8_array>Miles Davis</c8_array>"},
                           {"netRemote.play.caps", "<u32>268</u32>"},
                           {"netRemote.play.status", "<u8>2</u8>"}});
        QTRY_COMPARE(dacHomeText(window, "miniPlayerTitle"), QString("So What"));
        QCOMPARE(dacHomeText(window, "miniPlayerArtist"), QString("Miles Davis"));
        QVERIFY(QuickItems::waitForFrame(window));
        QVERIFY(!ScreenCapture::save(window, "dac_home_mini_player_" + suffix).isEmpty());
        // The press acts on what the bar shows: wait until the playing state has
        // reached it (a poll that started before the notification can answer after it).
        QTRY_COMPARE(provider.playbackState().playStatus, std::optional<qint64>(2));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "shellMiniPlayer")->property("isPlaying").toBool());
        QVERIFY(QuickItems::pressWhereDrawn(window, "miniPlayerPlayPause"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 1);
        QCOMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).last().values, QStringList{"2"});  // playing: pause
        QTRY_COMPARE(provider.playbackState().playStatus, std::optional<qint64>(3));
        QSignalSpy nextAnswered(&provider, &DacDeviceProvider::changed);
        QVERIFY(QuickItems::pressWhereDrawn(window, "miniPlayerNext"));
        QTRY_COMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).size(), 2);
        QCOMPARE(dac.sets(DacPlaybackProvider::kPlayControlNode).last().values, QStringList{"3"});
        QTRY_VERIFY(!nextAnswered.isEmpty());  // no request outlives the app
        provider.dispose();
    }

    // The wheel over the volume row: where the whole page fits it turns the DAC up a step; in a low
    // window, where the page scrolls, it scrolls the page past the row and leaves the DAC's volume alone.
    void theWheelOverTheVolume_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("desktop window: turns the DAC up") << QSize(910, 900) << false;
        QTest::newRow("laptop window at 200 %: scrolls the page") << QSize(683, 344) << true;
    }
    void theWheelOverTheVolume() {
        QFETCH(QSize, size);
        QFETCH(bool, scrolls);
        FakeNetRemoteDac dac;
        QVERIFY(dac.start());
        QmlScreenStage stage;
        QQuickWindow* window = showConnectedDac(stage, dac, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QTRY_COMPARE(dacHomeText(window, "dacVolumeDb"), QString("-30dB"));
        QQuickItem* scroller = QuickItems::findVisible(window->contentItem(), "dacHomeScroller");
        QQuickItem* track = QuickItems::findVisible(window->contentItem(), "dacVolumeTrack");
        QVERIFY(scroller && track);
        QVERIFY(QuickItems::waitAtRest(window));
        QCOMPARE(scroller->property("interactive").toBool(), scrolls);

        // Wheeled down over the page until it moves no more: the volume row stands whole in the window.
        QVERIFY(wheelToTheEnd(window, scroller));
        QCOMPARE(QuickItems::notWholeInWindow(window, track), QString());
        QCOMPARE(dacHomeText(window, "dacVolumeDb"), QString("-30dB"));
        const qreal atEnd = scroller->property("contentY").toReal();
        QCOMPARE(atEnd > 0, scrolls);

        // One notch up over the volume row.
        const qsizetype sent = dac.sets().size();
        const int tunnelFrom = dac.sets(kHomeTunnel).size();
        ScreenProbe::wheel(window, track, 1);
        if (scrolls) {
            QTRY_VERIFY(scroller->property("contentY").toReal() < atEnd);
            QTRY_VERIFY(!scroller->property("moving").toBool());
            QCOMPARE(dacHomeText(window, "dacVolumeDb"), QString("-30dB"));
            QCOMPARE(dac.sets().size(), sent);
        } else {
            // A step up is written to the DAC's volume (the tunnel's volume writes start 04) and shown louder.
            QTRY_VERIFY2(dacHomeText(window, "dacVolumeDb").chopped(2).toDouble() > -30, qPrintable(dacHomeText(window, "dacVolumeDb")));
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    const QStringList v = dacHomeSetValues(dac).mid(tunnelFrom);
                    return std::any_of(v.begin(), v.end(), [](const QString& s) { return s.startsWith(QLatin1String("04")); });
                }(),
                15000);
            QCOMPARE(scroller->property("contentY").toReal(), atEnd);
        }
        stage.app().dacDeviceProvider().dispose();
    }

    // The player page with every row shown (artist, badge and format), as the window is made lower
    // step by step down to a laptop's at 200 %: the artwork and the gaps give way first and the page
    // scrolls only once the artwork has shrunk to its least; the buttons and letters keep their size
    // throughout, and a scrolled page stops where its volume row stands whole; the wheel over the
    // volume row scrolls such a page rather than turn the DAC up or down.
    void givesWayInALowWindow() {
        FakeNetRemoteDac dac;
        playSpotify(dac);
        QVERIFY(dac.start());
        QmlScreenStage stage;
        QQuickWindow* window = showConnectedDac(stage, dac, QSize(910, 900));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QTRY_COMPARE(stage.app().dacDeviceProvider().playbackState().providerName, std::optional<QString>("Spotify"));
        streamSoWhat(stage);
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        stage.app().playerNavigator().openDacPlayer(QuickItems::findVisible(window->contentItem(), "dacHomeScreen"));
        QTRY_COMPARE(dacHomeText(window, "dacPlayerFormat"), QString("24bit 96kHz"));
        QCOMPARE(dacHomeText(window, "dacPlayerArtist"), QString("Miles Davis"));
        const auto shown = [&](const char* name) { return QuickItems::findVisible(window->contentItem(), QString::fromLatin1(name)); };
        QQuickItem* column = shown("dacPlayerColumn");
        QVERIFY(column);

        struct Step {
            int height;
            qreal art;
            bool scrolls;
        };
        QList<Step> steps;
        // 900 a desktop's window; 728, 574, 472 and 344 a 1366 x 768 laptop's first window at 100 % to 200 %.
        for (const int height : {900, 728, 574, 472, 400, 344}) {
            window->resize(910, height);
            QTRY_COMPARE(window->contentItem()->height(), qreal(height));
            QVERIFY(QuickItems::waitAtRest(window));
            const QByteArray at = QByteArray::number(height) + " px high";
            for (const auto& [name, side] : {std::pair{"dacPlayButton", 72}, std::pair{"dacPrevButton", 52},
                                             std::pair{"dacNextButton", 52}, std::pair{"dacMuteButton", 36}}) {
                QQuickItem* button = shown(name);
                QVERIFY2(button, name);
                QVERIFY2(qFuzzyCompare(button->width(), qreal(side)) && qFuzzyCompare(button->height(), qreal(side)),
                         (at + ": " + name).constData());
            }
            QCOMPARE(shown("dacPlayerTitle")->property("font").value<QFont>().pixelSize(), 22);
            QCOMPARE(shown("dacPlayerFormat")->property("font").value<QFont>().pixelSize(), 13);
            const bool scrolls = column->property("interactive").toBool();
            // The transport and the volume whole in the window: at once, or where the page stops.
            QString cut;
            const auto whole = [&] {
                for (const char* name : {"dacPlayButton", "dacPrevButton", "dacNextButton", "dacPlayerVolume"})
                    if (cut = QuickItems::notWholeInWindow(window, shown(name)); !cut.isEmpty()) return false;
                return true;
            };
            if (!scrolls) QVERIFY2(whole(), (at + ": " + cut.toUtf8()).constData());
            if (scrolls) {
                // Wheeled down until it moves no more: the volume row stands whole and the page no further.
                QVERIFY(wheelToTheEnd(window, column));
                const qreal end = column->property("contentHeight").toReal() - column->height();
                QVERIFY2(column->property("contentY").toReal() <= end + 0.5, at.constData());
                QVERIFY2(whole(), (at + ": " + cut.toUtf8()).constData());
                // Wheeled back up over the volume row: the page scrolls, the volume shown stays and the DAC is sent nothing.
                const qsizetype sent = dac.sets().size();
                const QString level = dacHomeText(window, "dacVolumeDb");
                const qreal atEnd = column->property("contentY").toReal();
                ScreenProbe::wheel(window, shown("dacVolumeTrack"), 1);
                QTRY_VERIFY2(column->property("contentY").toReal() < atEnd, at.constData());
                QCOMPARE(dacHomeText(window, "dacVolumeDb"), level);
                QCOMPARE(dac.sets().size(), sent);
            }
            if (scrolls) column->setProperty("contentY", 0);
            steps << Step{height, shown("dacPlayerArtwork")->height(), scrolls};
        }
        QVERIFY(!steps.first().scrolls);
        QVERIFY(steps.last().scrolls);
        // At 150 % the laptop's window still shows everything without scrolling.
        QVERIFY(!steps[3].scrolls);
        const qreal least = steps.last().art;
        QVERIFY(steps.first().art > least);
        for (qsizetype i = 1; i < steps.size(); ++i) {
            QVERIFY2(steps[i].art <= steps[i - 1].art, qPrintable(QString::number(steps[i].height)));
            // No step scrolls while its artwork could still give way.
            if (steps[i].scrolls) QVERIFY2(qFuzzyCompare(steps[i].art, least), qPrintable(QString::number(steps[i].height)));
        }
        stage.app().dacDeviceProvider().dispose();
    }
};

QTEST_MAIN(TestScreenDacHome)
#include "tst_screen_dac_home.moc"
