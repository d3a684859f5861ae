/*
 * Follows tunnel payloads from the raw node value to the decoded report and checks each stage by
 * itself. bytesFromRaw() reduces lists, hex strings, tagged elements and token texts to one list
 * of bytes; fromBytes() wraps such a list in a message; the message's accessors then give a
 * format, port, volume or identity, chosen by the first byte. The remaining tests cover the text
 * forms, labels and volume payloads of the types those accessors return.
 */
#include "data/services/dac/dac_audio_format_info.h"
#include "data/services/dac/dac_device_identity.h"
#include "data/services/dac/dac_output_port.h"
#include "data/services/dac/dac_tunnel_message.h"
#include <QTest>

using Bytes = QList<int>;
// The optional list is used as a column type, so the meta-type system has to know it.
Q_DECLARE_METATYPE(std::optional<Bytes>)

namespace {
QVariant tunnelList(std::initializer_list<QVariant> values) { return QVariantList(values); }
// The 44.1 kHz PCM report that the differently written inputs below must all reduce to: the
// command 100, the letters PCM, then the rate 0x0000AC44 = 44100, high byte first.
const Bytes kPcm44{100, 0x50, 0x43, 0x4D, 0x00, 0x00, 0xAC, 0x44};
}  // namespace

// The tunnel's payloads: what every form of a node value reads as, and what a report decodes to.
class TestDacTunnelMessage : public QObject {
    Q_OBJECT
private slots:
    void readsNodeValuesIntoBytes_data() {
        QTest::addColumn<QVariant>("raw");
        QTest::addColumn<std::optional<Bytes>>("expected");
        const auto none = std::optional<Bytes>();
        QTest::newRow("integer list") << tunnelList({qint64(101), qint64(1)}) << std::optional(Bytes{101, 1});
        // One element outside 0 to 255 rejects the whole list. Cutting 256 down to a byte would
        // silently turn it into 0.
        QTest::newRow("list with 256") << tunnelList({qint64(100), qint64(256)}) << none;
        QTest::newRow("list with -1") << tunnelList({qint64(-1)}) << none;
        // Texts in a list are read as numbers, hexadecimal with 0x or else decimal.
        QTest::newRow("list of texts") << tunnelList({QString("0x64"), QString("7")}) << std::optional(Bytes{100, 7});
        QTest::newRow("hex string") << QVariant(QString("6450434D0000AC44")) << std::optional(kPcm44);
        QTest::newRow("u8 elements")
            << QVariant(QString("<u8>100</u8><u8>80</u8><u8>67</u8><u8>77</u8><u8>0</u8><u8>0</u8><u8>172</u8><u8>68</u8>"))
            << std::optional(kPcm44);
        // Five digits cannot be split into pairs, and none of the other forms takes the text
        // either.
        QTest::newRow("odd hex falls through to nothing") << QVariant(QString("64504")) << none;
        // A word among the tokens expands to its characters, so PCM gives three bytes and the six
        // tokens make eight.
        QTest::newRow("token list") << QVariant(QString("0x64,PCM,0,0,0xAC,0x44")) << std::optional(kPcm44);
        QTest::newRow("token with a byte too large") << QVariant(QString("0x65, 300")) << none;
        // The quotes are removed but the blank between them is kept; it separates model and
        // version later on.
        QTest::newRow("identity text") << QVariant(QString("0x66, 'DAC-X1 V1.2'"))
                                       << std::optional(Bytes{102, 'D', 'A', 'C', '-', 'X', '1', ' ', 'V', '1', '.', '2'});
        // The command alone is still a byte list; whether it makes a usable report is judged in
        // the next stage.
        QTest::newRow("identity prefix with nothing after") << QVariant(QString("102:")) << std::optional(Bytes{102});
        // Character codes serve as bytes here: the string holds the characters 101 and 2.
        QTest::newRow("character packet") << QVariant(QString(QChar(101)) + QChar(2)) << std::optional(Bytes{101, 2});
        QTest::newRow("blank") << QVariant(QString("  ")) << none;
        QTest::newRow("absent") << QVariant() << none;
    }
    void readsNodeValuesIntoBytes() {
        QFETCH(QVariant, raw);
        QFETCH(std::optional<Bytes>, expected);
        QCOMPARE(DacTunnelMessage::bytesFromRaw(raw), expected);
    }

    // Reading and judging are separate steps: fromBytes() yields a message for every row, the bad
    // ones included, and isValidReport() tells them apart.
    void decodesReports_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("PCM 44.1") << kPcm44 << true << "PCM 44.1 kHz";
        // The letters match in any case and come out in upper case. 0x2B1100 = 2822400 = 64 *
        // 44100, hence DSD64.
        QTest::newRow("lower-case dsd64") << Bytes{100, 'd', 's', 'd', 0x00, 0x2B, 0x11, 0x00} << true << "DSD DSD64";
        // DSD rates may also build on 48 kHz: 0x5DC000 = 6144000 = 128 * 48000.
        QTest::newRow("DSD128 of 48k") << Bytes{100, 'D', 'S', 'D', 0x00, 0x5D, 0xC0, 0x00} << true << "DSD DSD128";
        // 0x2DC6C0 = 3000000 is no known multiple of either base, so the label shows the plain
        // rate while the format stays DSD.
        QTest::newRow("DSD at no multiple reads as PCM") << Bytes{100, 'D', 'S', 'D', 0x00, 0x2D, 0xC6, 0xC0} << true
                                                         << "DSD 3000 kHz";
        QTest::newRow("MQA 352.8") << Bytes{100, 'M', 'Q', 'A', 0x00, 0x05, 0x62, 0x20} << true << "MQA 352.8 kHz";
        // 0x2B11 = 11025 is shown as 11 kHz: rounded to one decimal it is 11.0, and a zero decimal
        // is dropped.
        QTest::newRow("11025 Hz") << Bytes{100, 'P', 'C', 'M', 0x00, 0x00, 0x2B, 0x11} << true << "PCM 11 kHz";
        // The length must fit exactly; a surplus byte makes the report invalid and is not cut off.
        QTest::newRow("nine-byte format") << kPcm44 + Bytes{0} << false << "";
        QTest::newRow("rate 0") << Bytes{100, 'P', 'C', 'M', 0, 0, 0, 0} << false << "";
        QTest::newRow("unknown format") << Bytes{100, 'A', 'A', 'C', 0, 0, 0xAC, 0x44} << false << "";
        QTest::newRow("port aux") << Bytes{101, 1} << true << "RCA";
        QTest::newRow("port both") << Bytes{101, 2} << true << "XLR,RCA";
        QTest::newRow("port 3") << Bytes{101, 3} << false << "";
        QTest::newRow("three-byte port") << Bytes{101, 1, 0} << false << "";
        QTest::newRow("volume 300") << Bytes{103, 1, 44} << true << "300";
        // 2 * 256 + 89 = 601, one above the end of the scale. A report is refused here, not
        // clamped as a volume to be sent would be.
        QTest::newRow("volume 601") << Bytes{103, 2, 89} << false << "";
        QTest::newRow("four-byte volume") << Bytes{103, 1, 44, 0} << false << "";
        // Zero bytes at the end are padding and must not become part of the version.
        QTest::newRow("identity padded") << Bytes{102, 'D', 'A', 'C', '-', 'X', '1', ' ', 'V', '2', 0, 0, 0} << true
                                         << "DAC-X1|DAC-X1|V2";
        QTest::newRow("identity with a control byte") << Bytes{102, 'D', 'A', 'C', 9, 'X'} << false << "";
        QTest::newRow("identity of zeros") << Bytes{102, 0, 0} << false << "";
        QTest::newRow("unknown command") << Bytes{5, 1} << false << "";
    }
    void decodesReports() {
        QFETCH(Bytes, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, decoded);
        const auto message = DacTunnelMessage::fromBytes(bytes);
        QVERIFY(message);
        QCOMPARE(message->isValidReport(), valid);
        if (!valid) return;
        QString text;
        // The accessors for other kinds return nothing, so of these four checks only the one that
        // fits the message sets the text.
        if (const auto a = message->audioInfo()) text = a->format + u' ' + a->compactLabel();
        if (const auto p = message->outputPort()) text = DacOutputPorts::label(*p);
        if (const auto v = message->volumeProtocolValue()) text = QString::number(*v);
        if (const auto i = message->identity())
            text = i->modelName + u'|' + i->modelFamily.value_or("-") + u'|' + i->firmwareVersion;
        QCOMPARE(text, decoded);
    }

    void readsTheTypesOwnTextForms() {
        QCOMPARE(DacAudioFormatInfo::parse(QString("0x64 'P' 'C' 'M' 0 0 172 68")), DacAudioFormatInfo::fromBytes(kPcm44));
        QCOMPARE(DacAudioFormatInfo::parse(QString("0x64,PCM,0,0,0xAC,0x44"))->compactLabel(), QString("44.1 kHz"));
        QCOMPARE(DacOutputPorts::parse(QString("0x65 0x01")), std::optional(DacOutputPort::aux));
        QCOMPARE(DacOutputPorts::parse(tunnelList({qint64(101), qint64(3)})), std::nullopt);
        // copyWith() without arguments does not give an equal copy: it marks the format stale and
        // keeps the rest, such as the rate.
        const auto stale = DacAudioFormatInfo::fromBytes(kPcm44)->copyWith();
        QVERIFY(stale.stale);
        QCOMPARE(stale.sampleRate, qint64(44100));
    }

    void namesItsBytesAndItsNode() {
        QCOMPARE(DacTunnelMessage::fromBytes({5})->commandHex(), QString("0x05"));
        QCOMPARE(DacTunnelMessage::fromBytes({100, 10, 255})->byteLabel(), QString("0x64,0x0A,0xFF"));
        // An empty list has no command byte, so there is no message; this is the one input here
        // that fromBytes() turns down.
        QVERIFY(!DacTunnelMessage::fromBytes({}));
        // The node name is compared without regard to case or outer blanks, but in full: the
        // shorter name below does not match.
        QVERIFY(DacTunnelMessage::matchesNode("  NETREMOTE.PLATFORM.TUNNEL.APP "));
        QVERIFY(!DacTunnelMessage::matchesNode("netRemote.platform.tunnel"));
        QCOMPARE(DacOutputPorts::tunnelValue(DacOutputPort::xlrAux), QString("2,2"));
        // The same port is AUX in the protocol and RCA in the label, so the two names must not be
        // swapped.
        QCOMPARE(DacOutputPorts::protocolName(DacOutputPort::aux), QString("AUX"));
    }

    // Despite the method names, the input is a fraction from 0 to 1, not a percentage; passing 50
    // would be clamped to full volume. The result is inverted and snapped to steps of 5: 600 -
    // 0.123 * 600 = 526.2 gives 525.
    void scalesVolumeFractionsInverted_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("protocol");
        QTest::newRow("full") << 1.0 << 0;
        QTest::newRow("silent") << 0.0 << 600;
        QTest::newRow("half") << 0.5 << 300;
        QTest::newRow("0.123") << 0.123 << 525;
        QTest::newRow("above 1") << 1.2 << 0;
        QTest::newRow("below 0") << -0.5 << 600;
    }
    void scalesVolumeFractionsInverted() {
        QFETCH(double, fraction);
        QFETCH(int, protocol);
        QCOMPARE(DacTunnelMessage::protocolVolumeFromPercent(fraction), protocol);
        // For 525 the payload is 4, 2, 13, as 2 * 256 + 13 = 525.
        QCOMPARE(DacTunnelMessage::buildVolumeFromPercent(fraction), (Bytes{4, protocol >> 8, protocol & 0xFF}));
    }

    void parsesIdentityTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");  // model|family|version, or empty for none
        QTest::newRow("model and version") << "DAC-X10 V1.2.3" << "" << "DAC-X10|DAC-X10|V1.2.3";
        // The family drops the variant suffix, so DAC-S2-B belongs to DAC-S2; the version keeps
        // its lower-case v.
        QTest::newRow("lower-case v") << "DAC-S2-B v3.1" << "" << "DAC-S2-B|DAC-S2|v3.1";
        // Without a version, a text is accepted only if it names a DAC model.
        QTest::newRow("no version, not a DAC") << "Speaker" << "" << "";
        // A known model without version or fallback gets a placeholder text, so firmwareVersion is
        // not empty.
        QTest::newRow("bare model") << "DAC-M1" << "" << "DAC-M1|DAC-M1|未知";
        QTest::newRow("bare model, fallback") << "DAC-M1" << " V9 " << "DAC-M1|DAC-M1|V9";
        // The family is found in the middle of the text and put in upper case, while the model
        // name keeps its own spelling and everything up to the version.
        QTest::newRow("unlisted family") << "Studio dac-q7 edition V2" << "" << "Studio dac-q7 edition|DAC-Q7|V2";
        QTest::newRow("blank") << "  " << "" << "";
    }
    void parsesIdentityTexts() {
        QFETCH(QString, text);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        // An empty fallback column stands for no fallback at all and is passed as nullopt.
        const auto id = DacDeviceIdentity::parse(text, fallback.isEmpty() ? std::nullopt : std::optional(fallback));
        QCOMPARE(id ? id->modelName + u'|' + id->modelFamily.value_or("-") + u'|' + id->firmwareVersion : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(TestDacTunnelMessage)
#include "tst_dac_tunnel_message.moc"
