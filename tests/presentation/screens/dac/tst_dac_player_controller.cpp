/*
 * Checks what the DAC player page shows: its time labels, the badge of a streaming format, and the
 * choice between the DAC's own state, the app's streaming record and the app's current track. The
 * table-driven slots call static functions with values from their rows, so they need neither a
 * controller nor a device. The main one fills a single Inputs value from a row, passes it to
 * DacPlayerDisplay::decide and compares the whole result at once. The last slot builds a
 * controller with no DAC attached and checks its resting values.
 */
#include "presentation/l10n/ui_text_context.h"
#include "presentation/screens/dac/dac_player_controller.h"
#include "presentation/screens/dac/dac_player_display.h"
#include <QTest>

namespace {
// Turns an empty table cell into "not reported", which the display rules tell apart from a
// reported text.
std::optional<QString> dacText(const QString& t) { return t.isEmpty() ? std::nullopt : std::optional(t); }

// The app's record of a streaming track: "Kind of Blue" by Miles Davis, FLAC 24 bit at 96 kHz.
ThirdPartyMusicInfo dacStreamingRecord(bool withTitle = true) {
    ThirdPartyMusicInfo r;
    // Without this the record still carries its artist, artwork and format; only the title is left
    // out. The tables use that to show that an untitled record does not take precedence over the
    // DAC.
    if (withTitle) r.title = QStringLiteral("So What");
    r.artist = QStringLiteral("Miles Davis");
    r.artworkUrl = QStringLiteral("https://covers.example/so-what.jpg");
    r.format = QStringLiteral("flac");
    r.bitDepth = 24;
    r.sampleRateKhz = 96.0;
    return r;
}
}  // namespace

// The DAC player page's time labels, and what it shows of a track the DAC
// plays from a physical input or from a stream.
class TestDacPlayerController : public QObject {
    Q_OBJECT
private slots:
    void formatsTimes_data() {
        QTest::addColumn<qint64>("ms");  // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(-1) << "00:00";
        QTest::newRow("zero") << qint64(0) << "00:00";
        // Part seconds are cut off, not rounded: 61'999 ms is 61 whole seconds, so 01:01 and not
        // 01:02.
        QTest::newRow("a minute and a bit") << qint64(61'999) << "01:01";
        // 4'500'000 ms is 75 minutes; no hours field appears, the minutes just run past 59.
        QTest::newRow("minutes not capped") << qint64(4'500'000) << "75:00";
    }
    void formatsTimes() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        // The -1 of the table never reaches formatTime: any negative cell becomes an absent time.
        QCOMPARE(DacPlayerController::formatTime(ms < 0 ? std::nullopt : std::optional(ms)), text);
    }

    // A physical input named in either text rules the stream out, even beside a streaming service:
    // "TIDAL" with "Optical" is refused. With nothing named the stream is allowed.
    void decidesWhetherTheStreamMayStandIn_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("nothing named") << "" << "" << true;
        QTest::newRow("USB") << "" << "USB" << false;
        QTest::newRow("Spotify") << "Spotify" << "" << true;
        QTest::newRow("BT as a word") << "" << "BT Audio" << false;
        // "bt" counts only as a whole word, so the "bt" in "subtitle" does not rule the stream
        // out. "line" counts anywhere, so the provider "Online radio" in the next row does.
        QTest::newRow("bt inside a word") << "" << "subtitle" << true;
        QTest::newRow("line inside a word") << "Online radio" << "" << false;
        QTest::newRow("optical under a service") << "TIDAL" << "Optical" << false;
        QTest::newRow("Chinese Bluetooth") << "" << "蓝牙" << false;
        QTest::newRow("Wi-Fi") << "Spotify Connect" << "Wi-Fi" << true;
    }
    void decidesWhetherTheStreamMayStandIn() {
        QFETCH(QString, provider);
        QFETCH(QString, source);
        QFETCH(bool, allowed);
        QCOMPARE(DacPlayerDisplay::allowsStreamingFallback(dacText(provider), dacText(source)), allowed);
    }

    void namesTheStreamingFormat_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << "en" << "  " << "";
        QTest::newRow("flac") << "en" << "flac" << "FLAC";
        // Spaces and case are dropped before the lookup, so " Hi_Res " finds the same name as
        // "hi_res" would. A format without a name of its own, such as "opus", is shown in
        // capitals.
        QTest::newRow("any case, trimmed") << "en" << " Hi_Res " << "Hi-Res";
        QTest::newRow("dsf") << "en" << "DSF" << "DSF";
        QTest::newRow("unknown: upper case") << "en" << "opus" << "OPUS";
        // The keys do not match their labels word for word: "jyeffect" is shown as 母带, while
        // "master" is shown as 超母带.
        QTest::newRow("master, Chinese") << "zh" << "jyeffect" << "母带";
        QTest::newRow("super master, Chinese") << "zh" << "master" << "超母带";
        QTest::newRow("lossless, Chinese") << "zh" << "lossless" << "无损";
        // zh_TW has its own wording, so the region of the locale must reach the lookup and not
        // just its language.
        QTest::newRow("lossless, Traditional") << "zh_TW" << "lossless" << "無損";
        QTest::newRow("lossless, English") << "en" << "lossless" << "Lossless";
        QTest::newRow("exhigh, English") << "en" << "exhigh" << "High Quality";
        QTest::newRow("standard, German") << "de" << "standard" << "Standard";
    }
    void namesTheStreamingFormat() {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QString, badge);
        QCOMPARE(DacPlayerDisplay::formatBadge(format, UiTextContext::forLocale(QLocale(locale))), badge);
    }

    // Which of the DAC's state, the app's streaming record and its current track the page shows.
    void showsTheDacOrTheStream_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dacTitle");
        QTest::addColumn<bool>("recordTitled");
        QTest::addColumn<bool>("staleFormat");
        QTest::addColumn<QStringList>("shown");  // logo, header, title, artist, artwork, badge, format text, gap
        // These repeat the literals set in showsTheDacOrTheStream and in dacStreamingRecord; a
        // change to either has to be made in both places.
        const QString dacArt = "http://dac.local/art.jpg", streamArt = "https://covers.example/so-what.jpg";
        // With the stream ruled out, the device fills the gaps: its name as the title and its
        // dacModelName as the artist. The stale PCM format is not shown, and the record's FLAC may
        // not replace it.
        QTest::newRow("USB: the stream is ignored")
            << "" << "USB" << "" << true << true << QStringList{"", "", "Study DAC", "DAC-ZOD1", "", "", "", "no gap"};
        // The format is chosen apart from the track: title, artist and artwork come from the
        // stream, yet the DAC's fresh PCM at 44.1 kHz stays.
        QTest::newRow("Spotify with a titled record: the stream first")
            << "Spotify" << "" << "Blue in Green" << true << false
            << QStringList{"dac_spotify.svg", "Spotify", "So What", "Miles Davis", streamArt, "PCM", "44.1 kHz", "gap"};
        // Same kind of source, but the record has no title, so the DAC's own title, artist and
        // artwork are kept.
        QTest::newRow("TIDAL, the record untitled: the DAC first")
            << "TIDAL" << "" << "Blue in Green" << false << false
            << QStringList{"dac_tidal.svg", "TIDAL", "Blue in Green", "Bill Evans", dacArt, "PCM", "44.1 kHz", "gap"};
        // The DAC's own artist line falls back to its provider's name, before the stream's.
        QTest::newRow("TIDAL untitled, nothing from the DAC: the current track")
            << "TIDAL" << "" << "" << false << true
            << QStringList{"dac_tidal.svg", "TIDAL", "Freddie Freeloader", "TIDAL", dacArt, "FLAC", "24bit 96kHz", "gap"};
        // A provider that only contains "airplay" gets the plain header and no logo. The DAC has
        // no title, so the record's "So What" is used, ahead of the current track. The format is
        // stale, so the record's takes its place.
        QTest::newRow("AirPlay inside a name: no logo, the DAC's artwork first")
            << "Living room airplay 2" << "" << "" << true << true
            << QStringList{"", "AirPlay", "So What", "Living room airplay 2", dacArt, "FLAC", "24bit 96kHz", "gap"};
    }
    void showsTheDacOrTheStream() {
        QFETCH(QString, provider);
        QFETCH(QString, source);
        QFETCH(QString, dacTitle);
        QFETCH(bool, recordTitled);
        QFETCH(bool, staleFormat);
        QFETCH(QStringList, shown);
        DacPlayerDisplay::Inputs in;
        in.state.providerName = dacText(provider);
        in.state.sourceLabel = dacText(source);
        in.state.title = dacText(dacTitle);
        // The artist goes with the title: a row without a DAC title has no DAC artist either,
        // which lets the fallback to the provider's name show.
        if (!dacTitle.isEmpty()) in.state.artist = QStringLiteral("Bill Evans");
        in.state.artworkUrl = QStringLiteral("http://dac.local/art.jpg");
        // With the DAC's artwork gone, the empty artwork in the USB row shows that the stream's
        // cover is not borrowed.
        if (source == u"USB") in.state.artworkUrl.reset();
        DacAudioFormatInfo info;
        info.format = QStringLiteral("PCM");
        info.sampleRate = 44100;
        info.rateLabel = QStringLiteral("44.1");
        info.unit = QStringLiteral("kHz");
        // A stale format is the DAC's last known one; the rows expect the stream's format to
        // replace it where the stream is allowed.
        info.stale = staleFormat;
        in.state.audioInfo = info;
        in.device = ServiceInfo({{"dacModelName", "DAC-ZOD1"}}, "Study DAC", "_undok._tcp", "h", "10.0.0.2", 80);
        in.streaming = dacStreamingRecord(recordTitled);
        MusicModel track;
        // The DAC, the record and the current track each have a different title, so the title
        // shown tells which of them was used.
        track.title = QStringLiteral("Freddie Freeloader");
        track.artist = QStringLiteral("Bill Evans");
        in.currentTrack = track;
        const DacPlayerDisplay d = DacPlayerDisplay::decide(in, UiTextContext::forLocale(QLocale("en")));
        const QStringList got{d.logo, d.header, d.title, d.artist, d.artworkUrl, d.badge, d.formatText,
                              d.hasQualityInfo ? "gap" : "no gap"};
        QCOMPARE(got, shown);
    }

    // The volume label has a value before any DAC reports one, and a drag changes it at once with
    // no device to answer. The home screen's test pairs -30 dB with the thumb in the middle;
    // dragging to 1.0 gives the top, 0 dB.
    void withoutADacItShowsNothingToControl() {
        DacPlayerController c;
        QCOMPARE(c.title(), QString("DAC"));
        QVERIFY(!c.canNext() && !c.canPrevious() && !c.seekEnabled());
        QCOMPARE(c.dbLabel(), QString("-30 dB"));
        c.dragVolume(1.0);
        QCOMPARE(c.dbLabel(), QString("0 dB"));
    }
};

QTEST_MAIN(TestDacPlayerController)
#include "tst_dac_player_controller.moc"
