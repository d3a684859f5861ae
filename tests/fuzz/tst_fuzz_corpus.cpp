// The short corpus run of the fuzz targets: each target's entry point over
// its committed corpus, in the ordinary build. tools/fuzz.sh runs the
// real fuzzers for longer.
#include "fuzz_dac_net_remote_xml.cpp"
#include "fuzz_dns_message_parser.cpp"
#include "fuzz_ice_candidate.cpp"
#include "fuzz_json_reader.cpp"
#include "fuzz_log_redactor.cpp"
#include "fuzz_multi_room_replies.cpp"
#include "fuzz_ndjson_line_reader.cpp"
#include "fuzz_offer_sdp.cpp"
#include "fuzz_qr_pairing_code.cpp"
#include "fuzz_sound_replies.cpp"
#include <QDir>
#include <QTest>

using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);
// QTest keeps column values as QVariant, so the function pointer type must be known to the
// meta-type system before it can be a test column.
Q_DECLARE_METATYPE(FuzzEntry)

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void corpusRunsClean_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<FuzzEntry>("entry");
        // The first value doubles as the name of the target's directory under fuzz/corpus. The
        // cast gives the streamed value the exact type of the entry column, which QTest checks.
        QTest::newRow("dns_message_parser") << "dns_message_parser" << FuzzEntry(fuzzDnsMessageParser);
        QTest::newRow("json_reader") << "json_reader" << FuzzEntry(fuzzJsonReader);
        QTest::newRow("ndjson_line_reader") << "ndjson_line_reader" << FuzzEntry(fuzzNdjsonLineReader);
        QTest::newRow("log_redactor") << "log_redactor" << FuzzEntry(fuzzLogRedactor);
        QTest::newRow("dac_net_remote_xml") << "dac_net_remote_xml" << FuzzEntry(fuzzDacNetRemoteXml);
        QTest::newRow("multi_room_replies") << "multi_room_replies" << FuzzEntry(fuzzMultiRoomReplies);
        QTest::newRow("qr_pairing_code") << "qr_pairing_code" << FuzzEntry(fuzzQrPairingCode);
        QTest::newRow("ice_candidate") << "ice_candidate" << FuzzEntry(fuzzIceCandidate);
        QTest::newRow("offer_sdp") << "offer_sdp" << FuzzEntry(fuzzOfferSdp);
        QTest::newRow("sound_replies") << "sound_replies" << FuzzEntry(fuzzSoundReplies);
    }
    void corpusRunsClean() {
        QFETCH(QString, target);
        QFETCH(FuzzEntry, entry);
        const QDir dir(QStringLiteral(VSN_TEST_SOURCE_DIR "/fuzz/corpus/") + target);
        const QStringList files = dir.entryList(QDir::Files);
        // A missing directory lists as empty too, so a target without corpus files fails instead
        // of passing with nothing run.
        QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // A broken invariant calls abort, which ends the whole test program, so later files
            // and rows do not run. The comparison with 0 covers only a normal return.
            QCOMPARE(entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "tst_fuzz_corpus.moc"
