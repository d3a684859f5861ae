/*
 * Feeds SDP text and JSON messages to OfferSdpRules and the two failure records, and compares what
 * comes back as whole strings or numbers. Slots ending in `_data` fill a table, and Qt Test runs
 * the slot of the same name once per row, so a new case is usually just a new row. The calls go
 * straight from input to result with no session, clock or connection behind them. Codec choice and
 * the format-line repair share the `offer` builder or hand-written SDP, while the retry cases put
 * one message through both record types.
 */
#include "api_test_probes.h"
#include "features/remote_screen/domain/offer_sdp_rules.h"
#include "features/remote_screen/domain/remote_signal_records.h"
#include <QJsonDocument>
#include <QTest>

// Which codec a player's offer and messages pick, the H.264 parameter repair
// of its offer, and the retry delays of its failure reports.
namespace {
// The text the repair appends to a format line that has neither parameter, in this order:
// profile-level-id first, then the parameter sets. Expected strings below are built from it, so it
// must match the defaults in the rules character for character.
const QString kFallbackTail =
    QStringLiteral("profile-level-id=42c028;sprop-parameter-sets=Z0LAKI2NUDgBEk1AQEBQAAADABAAAAMDyPCIRqAA,aM48gAA=");

// Builds a session header, one media line and its attributes. CRLF stands between the lines, and
// `end` sets only what follows the last one, so passing "\n" alone does not give an LF-only offer.
QString offer(const QString& videoLine, const QStringList& attributes, const QString& end = QStringLiteral("\r\n")) {
    QStringList lines{QStringLiteral("v=0"), QStringLiteral("o=- 1 2 IN IP4 127.0.0.1"), QStringLiteral("s=-"),
                      QStringLiteral("t=0 0"), videoLine};
    lines += attributes;
    return lines.join(QStringLiteral("\r\n")) + end;
}
}  // namespace

class TestOfferSdpRules : public QObject {
    Q_OBJECT
private slots:
    void preferredCodec_data() {
        QTest::addColumn<QString>("sdp");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("expected");
        const QStringList maps{QStringLiteral("a=rtpmap:96 H264/90000"), QStringLiteral("a=rtpmap:98 H265/90000")};
        QTest::newRow("96 H264 listed first") << offer("m=video 9 UDP/TLS/RTP/SAVPF 96 98", maps) << "" << "H264";
        QTest::newRow("98 H265 listed first") << offer("m=video 9 UDP/TLS/RTP/SAVPF 98 96", maps) << "" << "H265";
        // The `replace` turns the inner CRLFs into LF, since `end` covers just the last break.
        // Type 100 leads the media line and maps to hevc in lower case, so the pick is H265
        // although H264 is offered too.
        QTest::newRow("HEVC counts as H265, LF only")
            << offer("m=video 9 RTP/AVP 100 96", {"a=rtpmap:100 hevc/90000", "a=rtpmap:96 H264/90000"}, "\n")
                   .replace("\r\n", "\n")
            << "" << "H265";
        // 97 has no rtpmap line, so the search moves on to 98, which maps to H265.
        QTest::newRow("unmapped types skipped") << offer("m=video 9 RTP/AVP 97 98", maps) << "" << "H265";
        // VP8 is not a codec the rules pick. The forced codec then decides, and without one, as in
        // the next row, the answer is H264.
        QTest::newRow("neither codec: forced") << offer("m=video 9 RTP/AVP 100", {"a=rtpmap:100 VP8/90000"})
                                               << "H265" << "H265";
        QTest::newRow("neither codec, none forced") << offer("m=video 9 RTP/AVP 100", {"a=rtpmap:100 VP8/90000"})
                                                    << "" << "H264";
        // Both lines map type 96, and the last one read counts: H264 is replaced by H265 before
        // the media line's order is applied.
        QTest::newRow("later rtpmap overwrites")
            << offer("m=video 9 RTP/AVP 96", {"a=rtpmap:96 H264/90000", "a=rtpmap:96 H265/90000"}) << "" << "H265";
    }
    void preferredCodec() {
        QFETCH(QString, sdp);
        QFETCH(QString, forced);
        QFETCH(QString, expected);
        // An empty `forced` cell stands for no forced codec and is passed as nullopt, not as an
        // empty name.
        QCOMPARE(OfferSdpRules::preferredCodecFromOffer(
                     sdp, forced.isEmpty() ? std::nullopt : std::optional<QString>(forced)),
                 expected);
    }

    // Names are trimmed and upper-cased, so "  h265 " gives "H265". An unsupported name and an
    // absent one both give nullopt, which leaves the choice of a default to the caller.
    void normalizeVideoCodec() {
        QCOMPARE(OfferSdpRules::normalizeVideoCodec(QStringLiteral("  h265 ")), std::optional<QString>("H265"));
        QCOMPARE(OfferSdpRules::normalizeVideoCodec(QStringLiteral("VP8")), std::nullopt);
        QCOMPARE(OfferSdpRules::normalizeVideoCodec(std::optional<QString>()), std::nullopt);
    }

    void codecFromSignaling_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("HEVC is not a name we accept") << QByteArray(R"({"preferred_video_codec":"HEVC"})") << "H265";
        QTest::newRow("effective config") << QByteArray(R"({"effective_config":{"preferred_video_codec":"h264"}})")
                                          << "H264";
        // The message's own field outranks the nested one: h265 outside and h264 inside give H265.
        QTest::newRow("own hint before config")
            << QByteArray(R"({"preferred_video_codec":"h265","effective_config":{"preferred_video_codec":"h264"}})")
            << "H265";
        // With no named preference, the codec is read from the offer itself: type 96 maps to H264,
        // which replaces the running H265.
        QTest::newRow("sdp") << QByteArray(R"({"sdp":"m=video 9 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"})") << "H264";
        // An empty object says nothing about a codec, so the running one passed in is returned.
        QTest::newRow("nothing") << QByteArray("{}") << "H265";
    }
    void codecFromSignaling() {
        QFETCH(QByteArray, message);
        QFETCH(QString, expected);
        // The session runs H.265 before each message.
        QCOMPARE(OfferSdpRules::codecFromSignaling(QJsonDocument::fromJson(message).object(), QStringLiteral("H265")),
                 expected);
    }

    // Each row is the parameter part of a format line, without its "a=fmtp:96 " prefix.
    void repairsH264Fmtp_data() {
        QTest::addColumn<QString>("fmtp");
        QTest::addColumn<QString>("repaired");
        QTest::newRow("both missing, order kept")
            << "level-asymmetry-allowed=1;packetization-mode=1"
            << "level-asymmetry-allowed=1;packetization-mode=1;" + kFallbackTail;
        // A key with an empty value counts as missing but keeps its place, so the default lands
        // first and nothing is appended. The blank after the semicolon goes, and 640028 stays
        // because it is the player's own value.
        QTest::newRow("empty sprop gets the default in place")
            << "sprop-parameter-sets=; profile-level-id=640028"
            << "sprop-parameter-sets=Z0LAKI2NUDgBEk1AQEBQAAADABAAAAMDyPCIRqAA,aM48gAA=;profile-level-id=640028";
        // A key without "=" stays bare. Of the two packetization-mode entries one is left, with
        // the later value 1.
        QTest::newRow("player's values kept, bare key, repeated key")
            << "profile-level-id=4d001f; sprop-parameter-sets=abc ;x-flag;packetization-mode=0;packetization-mode=1"
            << "profile-level-id=4d001f;sprop-parameter-sets=abc;x-flag;packetization-mode=1";
    }
    void repairsH264Fmtp() {
        QFETCH(QString, fmtp);
        QFETCH(QString, repaired);
        QCOMPARE(OfferSdpRules::normalizeH264Fmtp(fmtp), repaired);
    }

    // Type 96 appears in the audio section as well, so a repair that matched on the number alone
    // would also change the stereo line. Type 98 is in the right section but maps to H265, and its
    // line stays as it is.
    void repairsOnlyH264LinesOfTheVideoSection() {
        const QString sdp = QStringLiteral(
            "v=0\r\nm=audio 9 RTP/AVP 96\r\na=fmtp:96 stereo=1\r\n"
            "m=video 9 RTP/AVP 96 98\r\na=rtpmap:96 H264/90000\r\na=rtpmap:98 H265/90000\r\n"
            "a=fmtp:96 packetization-mode=1\r\na=fmtp:98 level-id=93");  // no final line break
        // One line gains the fallback tail, and the output ends in CRLF although the input had no
        // final break.
        const QString expected = QStringLiteral(
            "v=0\r\nm=audio 9 RTP/AVP 96\r\na=fmtp:96 stereo=1\r\n"
            "m=video 9 RTP/AVP 96 98\r\na=rtpmap:96 H264/90000\r\na=rtpmap:98 H265/90000\r\n"
            "a=fmtp:96 packetization-mode=1;%1\r\na=fmtp:98 level-id=93\r\n").arg(kFallbackTail);
        QCOMPARE(OfferSdpRules::ensureSpropParameterSets(sdp), expected);
        // LF input with a final break: CRLF out, exactly one at the end.
        QString lf = sdp + "\n";
        lf.replace("\r\n", "\n");
        QCOMPARE(OfferSdpRules::ensureSpropParameterSets(lf), expected);
    }

    // An offer of many H.264 format lines is repaired line by line but logged once.
    void repairIsLoggedOncePerOffer() {
        // 50 identical format lines, each lacking both parameters, so each one needs the repair.
        QString sdp = QStringLiteral("v=0\r\nm=video 9 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n");
        for (int i = 0; i < 50; ++i) sdp += QStringLiteral("a=fmtp:96 packetization-mode=1\r\n");
        // Must exist before the repair runs, so that the line logged during the call is among
        // those counted.
        LogCapture log;
        const QString repaired = OfferSdpRules::ensureSpropParameterSets(sdp);
        QCOMPARE(repaired.count(QStringLiteral("sprop-parameter-sets=")), 50);
        QCOMPARE(log.lines().filter(QStringLiteral("sprop-parameter-sets")).size(), 1);
        QVERIFY(log.contains(QStringLiteral("on 50 H.264 format lines")));
    }

    // With no H.264 in the video section the text comes back untouched, down to its mixed breaks
    // and the blank line at the end. Line breaks are made uniform only when there is something to
    // repair.
    void sdpWithoutH264IsUnchanged() {
        const QString sdp = QStringLiteral("v=0\nm=video 9 RTP/AVP 98\r\na=rtpmap:98 H265/90000\na=fmtp:98 x=1\n\n");
        QCOMPARE(OfferSdpRules::ensureSpropParameterSets(sdp), sdp);
    }

    // The two records read the same field but differ in their default: 1000 ms for a capture
    // failure, 0 for a codec fall-back. Readable values are held between 0 and 10000, so -5
    // becomes 0 and 60000 becomes 10000. Numeric text is accepted, 2.6 rounds to 3, and text that
    // is no number is treated like an absent field.
    void retryAfter_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qint64>("captureMs");
        QTest::addColumn<qint64>("fallbackMs");
        QTest::newRow("absent") << QByteArray("{}") << qint64(1000) << qint64(0);
        QTest::newRow("negative") << QByteArray(R"({"retry_after_ms":-5})") << qint64(0) << qint64(0);
        QTest::newRow("too long") << QByteArray(R"({"retry_after_ms":60000})") << qint64(10000) << qint64(10000);
        QTest::newRow("text") << QByteArray(R"({"retry_after_ms":"2500"})") << qint64(2500) << qint64(2500);
        QTest::newRow("real rounds") << QByteArray(R"({"retry_after_ms":2.6})") << qint64(3) << qint64(3);
        QTest::newRow("unreadable") << QByteArray(R"({"retry_after_ms":"soon"})") << qint64(1000) << qint64(0);
    }
    void retryAfter() {
        QFETCH(QByteArray, message);
        QFETCH(qint64, captureMs);
        QFETCH(qint64, fallbackMs);
        const QJsonObject o = QJsonDocument::fromJson(message).object();
        QCOMPARE(RemoteCaptureFailure::fromMessage(o).retryAfterMs, captureMs);
        QCOMPARE(RemoteCodecFallbackRequest::fromMessage(o).retryAfterMs, fallbackMs);
    }

    // A session id of blanks becomes nullopt rather than an empty id, and " 17-1 " is trimmed to
    // "17-1". Each record has its own default message, and the failed codec keeps the spelling it
    // was sent in, here lower case.
    void failureRecordsName_defaultsAndSession() {
        const auto capture = RemoteCaptureFailure::fromMessage(QJsonObject{{"session_id", "  "}});
        QCOMPARE(capture.message, QStringLiteral("capture_first_frame_timeout"));
        QCOMPARE(capture.sessionId, std::nullopt);
        const auto fallback = RemoteCodecFallbackRequest::fromMessage(
            QJsonObject{{"session_id", " 17-1 "}, {"failed_video_codec", "h265"}});
        QCOMPARE(fallback.message, QStringLiteral("device_encoder_failure"));
        QCOMPARE(fallback.sessionId, std::optional<QString>("17-1"));
        QCOMPARE(fallback.failedVideoCodec, QStringLiteral("h265"));
    }
};

// The guiless main starts a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestOfferSdpRules)
#include "tst_offer_sdp_rules.moc"
