/*
 * Feeds reply texts to the playback quality parser and compares what it reads with wire words,
 * failure kinds and messages. The helpers turn JSON text into a value and an optional preference
 * into text. The same spelling rules serve a single preference, the supported list and the
 * default, so the later tests build on the wire words checked first.
 */
#include "app_localizations.h"
#include "features/netease_music/domain/netease_playback_quality.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that is not a JSON object turns into an empty object without an error, so a typo in a
// sample would read as an empty reply.
QJsonValue replyOf(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
// A missing preference becomes an empty text, which lets a table row expect "none" as "".
QString wireOf(const std::optional<NetEasePlaybackQualityPreference>& p) {
    return p ? NetEasePlaybackQuality::wireValue(*p) : QString();
}
}  // namespace

// The player's quality replies read as a preference, a supported set, a default and a failure.
class TestNetEasePlaybackQuality : public QObject {
    Q_OBJECT
    using Q = NetEasePlaybackQuality;
    using F = NetEasePlaybackQualityFailure;

private slots:
    void wireTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wire");
        QTest::newRow("Hi-Res") << "Hi-Res" << "hires";
        // Blanks and case are ignored and the "first" ending is accepted: " MASTER_FIRST " reads
        // as master, whose wire word is jymaster.
        QTest::newRow("master first in capitals") << " MASTER_FIRST " << "jymaster";
        QTest::newRow("dolby-first") << "dolby-first" << "dolby";
        QTest::newRow("sq is no preference") << "sq" << "";
        QTest::newRow("vivid") << "vivid" << "vivid";
    }
    void wireTexts() {
        QFETCH(QString, text);
        QFETCH(QString, wire);
        QCOMPARE(wireOf(Q::fromWireValue(text)), wire);
    }

    void readsReplies() {
        // The blank key inside data is passed over, and the preference beside data is read
        // instead.
        QCOMPARE(wireOf(Q::fromResponse(replyOf(R"({"data":{"qualityKey":""},"preference":"dolby_first"})"))), "dolby");
        // With both keys filled, the one inside data wins.
        QCOMPARE(wireOf(Q::fromResponse(replyOf(R"({"qualityKey":"exhigh","data":{"qualityKey":"lossless"}})"))),
                 "lossless");
        // A bare text is not a reply, even when the word itself is a known quality.
        QCOMPARE(wireOf(Q::fromResponse(QJsonValue(QStringLiteral("lossless")))), "");
        const QList<NetEasePlaybackQualityPreference> supported = Q::supportedFromResponse(
            replyOf(R"({"data":{"supportedQualities":["standard","hires","flac","Hi-Res"]}})"));
        // Four words give two entries: flac names no preference, and Hi-Res is hires again. The
        // reply's order is kept.
        QCOMPARE(supported, (QList{NetEasePlaybackQualityPreference::standard, NetEasePlaybackQualityPreference::hires}));
        // A single text in place of the array gives an empty list.
        QVERIFY(Q::supportedFromResponse(replyOf(R"({"supportedQualities":"hires"})")).isEmpty());
        QCOMPARE(wireOf(Q::defaultFromResponse(replyOf(R"({"data":{"defaultQualityKey":"master"}})"))), "jymaster");
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("failure");
        // Case and dashes are evened out, so this reads as vip_required.
        QTest::newRow("message in capitals with a dash") << QByteArray(R"({"message":"VIP-REQUIRED"})") << int(F::requiresVip);
        // The reason inside data is the more telling one and must win over the outer message.
        QTest::newRow("data reason before the message")
            << QByteArray(R"({"data":{"reason":"svip_required"},"message":"vip_required"})") << int(F::requiresSuperVip);
        // A code of 200 does not hide a stated failure reason.
        QTest::newRow("not confirmed") << QByteArray(R"({"code":200,"data":{"failureReason":"requested_quality_not_confirmed"}})")
                                       << int(F::switchNotConfirmed);
        QTest::newRow("hdmi") << QByteArray(R"({"failureReason":"device_permission_unavailable"})")
                              << int(F::devicePermissionUnavailable);
        QTest::newRow("code 408 without a reason") << QByteArray(R"({"code":408})") << int(F::timeout);
        // The code may come as text, and a message that names no known reason leaves the decision
        // to it.
        QTest::newRow("code 401 as text") << QByteArray(R"({"code":"401","message":"whatever"})") << int(F::notLoggedIn);
        QTest::newRow("code 500") << QByteArray(R"({"code":500})") << int(F::failed);
        QTest::newRow("nothing") << QByteArray("{}") << int(F::failed);
    }
    void failures() {
        QFETCH(QByteArray, reply);
        QFETCH(int, failure);
        QCOMPARE(int(Q::failureFromResponse(replyOf(reply))), failure);
    }

    void failureTexts() {
        const S s;
        QCOMPARE(Q::failureMessage(F::switchNotConfirmed, s), s.neteasePlaybackQualityUnsupportedForCurrentSong());
        QCOMPARE(Q::failureMessage(F::devicePermissionUnavailable, s), s.neteasePlaybackQualityDolbyHdmiRequired());
        QCOMPARE(Q::failureMessage(F::requiresVip, s), s.neteasePlaybackQualityRequiresVip());
        QCOMPARE(Q::failureMessage(F::failed, s), s.neteasePlaybackQualitySetFailed());
        // Each other failure has its own text.
        QSet<QString> texts;
        for (F f : {F::requiresSuperVip, F::notLoggedIn, F::noCurrentSong, F::trackChanged, F::playbackUrlRequestFailed,
                    F::replayFailed, F::timeout, F::invalidRequest})
            texts.insert(Q::failureMessage(f, s));
        // The set folds equal texts, so eight entries prove that the eight messages differ from
        // one another.
        QCOMPARE(texts.size(), 8);
    }

    void successCodes() {
        QVERIFY(Q::isSuccessResponse(replyOf(R"({"code":"200"})")));
        // Both 200 and 1 mean success, and 200 also counts as text.
        QVERIFY(Q::isSuccessResponse(replyOf(R"({"code":1})")));
        // Without a code, a status of 200 is not taken for success.
        QVERIFY(!Q::isSuccessResponse(replyOf(R"({"status":200})")));
        QVERIFY(!Q::isSuccessResponse(QJsonValue()));
    }
};

QTEST_GUILESS_MAIN(TestNetEasePlaybackQuality)
#include "tst_netease_playback_quality.moc"
