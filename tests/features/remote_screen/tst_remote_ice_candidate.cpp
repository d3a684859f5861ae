/*
 * Feeds raw frame bytes to RemoteIceCandidate::fromFrame and checks which alternative of the
 * returned variant comes back. Each `_data` slot fills the rows for the test slot of the same
 * name, which Qt Test then runs once per row. One pair covers frames that yield a candidate and
 * compares its text, mid and line index; the other covers refusals and compares the reason.
 */
#include "features/remote_screen/domain/remote_signaling_messages.h"
#include "features/remote_screen/domain/remote_signaling_limits.h"
#include <QJsonDocument>
#include <QTest>

// Reading one remote candidate from a received frame: both shapes the
// player uses, the size cap, and frames that carry no candidate.
Q_DECLARE_METATYPE(RemoteIceCandidate::Refusal)

class TestRemoteIceCandidate : public QObject {
    Q_OBJECT
private slots:
    void readsCandidate_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("mid");
        QTest::addColumn<int>("mline");
        QTest::newRow("nested, trimmed")
            << QByteArray(R"({"type":"ice_candidate","candidate":{"candidate":" c1 ","sdpMid":"0","sdpMLineIndex":1}})")
            << "c1" << "0" << 1;
        // The mid comes in as the number 3 and is read as the text "3". The index 1.6 must become
        // 2; cutting off the fraction would give 1.
        QTest::newRow("flat in the envelope, number mid, fractional index rounded")
            << QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"ice_candidate","candidate":"c2",)"
                          R"("sdpMid":3,"sdpMLineIndex":1.6})")
            << "c2" << "3" << 2;
        QTest::newRow("no index")
            << QByteArray(R"({"type":"ice_candidate","candidate":"c3"})") << "c3" << "" << 0;
        // 4294967297 is 2^32 + 1, so a conversion that wrapped to 32 bits would give 1, a
        // believable but wrong index. The largest int is expected instead.
        QTest::newRow("index past int held, not wrapped")
            << QByteArray(R"({"type":"ice_candidate","candidate":"c4","sdpMLineIndex":4294967297})") << "c4" << ""
            << std::numeric_limits<int>::max();
        // 'x' takes one byte in UTF-8, so the number of characters equals the number of bytes the
        // cap counts.
        const QString atCap(RemoteSignalingLimits::kMaxCandidateBytes, 'x');
        QTest::newRow("exactly at the cap")
            << QJsonDocument(QJsonObject{{"type", "ice_candidate"}, {"candidate", atCap}}).toJson() << atCap << "" << 0;
    }
    void readsCandidate() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, candidate);
        QFETCH(QString, mid);
        QFETCH(int, mline);
        const RemoteIceCandidate::Read read = RemoteIceCandidate::fromFrame(frame);
        const auto* c = std::get_if<RemoteIceCandidate>(&read);
        // get_if gives null when the variant holds a refusal; QVERIFY then leaves the test before
        // `c` is dereferenced.
        QVERIFY(c);
        QCOMPARE(c->candidate, candidate);
        QCOMPARE(c->sdpMid, mid);
        QCOMPARE(c->sdpMLineIndex, mline);
    }

    void refuses_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<RemoteIceCandidate::Refusal>("refusal");
        using R = RemoteIceCandidate::Refusal;
        const QString overCap(RemoteSignalingLimits::kMaxCandidateBytes + 1, 'x');
        QTest::newRow("one over the cap")
            << QJsonDocument(QJsonObject{{"type", "ice_candidate"}, {"candidate", QJsonObject{{"candidate", overCap}}}})
                   .toJson()
            << R::TooLarge;
        // The text is trimmed before the check for emptiness, so two spaces count as no candidate.
        QTest::newRow("blank") << QByteArray(R"({"type":"ice_candidate","candidate":{"candidate":"  "}})") << R::Empty;
        QTest::newRow("not text") << QByteArray(R"({"type":"ice_candidate","candidate":7})") << R::Empty;
        QTest::newRow("an offer") << QByteArray(R"({"type":"offer","candidate":"c"})") << R::NotCandidate;
        QTest::newRow("another operate")
            << QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"offer","candidate":"c"})")
            << R::NotCandidate;
        QTest::newRow("not JSON") << QByteArray("{\"type\":\"ice_candidate\",") << R::NotCandidate;
        // The element alone would be a readable candidate, but the top level of a frame has to be
        // an object.
        QTest::newRow("a list") << QByteArray(R"([{"type":"ice_candidate","candidate":"c"}])") << R::NotCandidate;
    }
    void refuses() {
        QFETCH(QByteArray, frame);
        QFETCH(RemoteIceCandidate::Refusal, refusal);
        const RemoteIceCandidate::Read read = RemoteIceCandidate::fromFrame(frame);
        QVERIFY(std::holds_alternative<RemoteIceCandidate::Refusal>(read));
        QCOMPARE(std::get<RemoteIceCandidate::Refusal>(read), refusal);
    }
};

QTEST_GUILESS_MAIN(TestRemoteIceCandidate)
#include "tst_remote_ice_candidate.moc"
