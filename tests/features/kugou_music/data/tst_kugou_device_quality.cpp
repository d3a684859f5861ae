/*
 * Checks how quality replies from the player are parsed, how a failed switch is classified, and
 * which requests the service sends to set a quality or append a collection. Parsing,
 * classification and the remembered default are tested directly on their inputs. The other tests
 * start a stage, replace one route of the fake player with a fixed reply, call the service, and
 * then read both its result and the last body the player recorded.
 */
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_quality.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QtTest>

// Lets the enum be used as a test data column, which addColumn and QFETCH need a registered type
// for. It has to stand before the class that uses it.
Q_DECLARE_METATYPE(KugouCurrentTrackQualityFailure)

// The player's Kugou quality (read, set, switched for the playing track), the
// remembered default per account, and whole collections appended to its queue.
class TestKugouDeviceQuality : public QObject {
    Q_OBJECT
    using Control = KugouMusicDeviceControlService;
private slots:
    // An option needs a key, under key or qualityKey, so the entry with only a label is dropped
    // and two of three remain. Positions therefore refer to the kept options: hires moves from
    // index 2 to 1.
    void qualityStateReadsThePlayersOptions() {
        const auto s = KugouMusicQualityState::parse(QJsonDocument::fromJson(R"({"code":200,"data":{"quality":{
            "options":[{"key":"flac","label":"无损","selected":true},{"label":"no key"},{"qualityKey":"hires","title":"Hi-Res"}]}}})").object());
        QCOMPARE(s.options.size(), 2);
        QCOMPARE(s.options.at(1).key, QStringLiteral("hires"));
        QVERIFY(s.options.at(0).selected);
        // An option marked as selected does not by itself become the current quality or the
        // default. Both stay empty unless the reply names a current one.
        QVERIFY(!s.current);
        QCOMPARE(s.defaultQualityKey, QString());
        // The current entry may also sit directly in data, with its key under quality and its
        // label under name. The default is then taken from it.
        const auto flat = KugouMusicQualityState::parse(QJsonDocument::fromJson(R"({"data":{"current":{"quality":"sq","name":"SQ"}}})").object());
        QCOMPARE(flat.defaultQualityKey, QStringLiteral("sq"));
        QCOMPARE(flat.defaultQualityLabel, QStringLiteral("SQ"));
    }

    // The failure is found in steps: a stated reason comes first, then a known message, then the
    // code. That is why the first rows, all with code 500, end in three different kinds.
    void refusedSwitchKinds_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<KugouCurrentTrackQualityFailure>("failure");
        using F = KugouCurrentTrackQualityFailure;
        // The reason is trimmed and compared without regard to case before it is matched.
        QTest::newRow("reason in data") << R"({"code":500,"data":{"failureReason":"  Track_Changed "}})" << F::trackChanged;
        QTest::newRow("reason on top") << R"({"code":500,"failureReason":"sdk_not_ready"})" << F::serviceNotReady;
        QTest::newRow("message") << R"({"code":500,"message":"设置音质超时"})" << F::resultUnconfirmed;
        QTest::newRow("code 503 text") << R"({"code":"503"})" << F::serviceNotReady;
        // The message x is not a known one, so the code decides. In the next row the code is not
        // known either, which leaves unknown.
        QTest::newRow("code 400") << R"({"code":400,"message":"x"})" << F::invalidRequest;
        QTest::newRow("code 418") << R"({"code":418})" << F::unknown;
    }
    void refusedSwitchKinds() {
        QFETCH(QString, reply);
        QFETCH(KugouCurrentTrackQualityFailure, failure);
        QCOMPARE(kugouQualityFailureFromResponse(QJsonDocument::fromJson(reply.toUtf8()).object()), failure);
    }

    // A code of 200 is not enough for a switch to count: the reply must also name the quality that
    // was asked for. The first reply does, the second names another one.
    void currentTrackSwitchIsConfirmedByTheNamedQuality() {
        KugouStage s;
        QVERIFY(s.start());
        Control& device = *s.service->deviceControl();
        s.player.setRoute("POST", "/kugou/music/quality/set",
                          FakeReply::json(R"({"code":200,"data":{"quality":{"current":{"key":"flac"}}}})"));
        const auto switched = s.finish(device.setCurrentTrackQuality(" FLAC "));
        QVERIFY(switched && switched->ok());  // case is ignored
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/quality/set").last().body).object();
        QCOMPARE(body.value("selectionMode").toString(), QStringLiteral("current"));
        // The key is trimmed but sent in the caller's case, so the comparison with the flac in the
        // reply has to ignore case.
        QCOMPARE(body.value("qualityKey").toString(), QStringLiteral("FLAC"));
        s.player.setRoute("POST", "/kugou/music/quality/set",
                          FakeReply::json(R"({"code":200,"data":{"quality":{"current":{"key":"sq"}}}})"));
        const auto unconfirmed = s.finish(device.setCurrentTrackQuality("flac"));
        QVERIFY(unconfirmed && !unconfirmed->ok());
        // The player answered 200 but named sq when flac was asked for, so it cannot be said which
        // quality is playing. This is reported as unconfirmed rather than as a success.
        QCOMPARE(unconfirmed->error(), KugouCurrentTrackQualityFailure::resultUnconfirmed);
        const int sent = s.player.requests("/kugou/music/quality/set").size();
        // A blank key ends without a result and without a request, which the unchanged count below
        // shows.
        QVERIFY(s.finish(device.setQuality("  "))->has_value() == false);
        QCOMPARE(s.player.requests("/kugou/music/quality/set").size(), sent);
        const auto fetched = s.finish(device.fetchQuality());
        QVERIFY(fetched && *fetched);
        // The last reply to a set named sq, so the flac here shows that the fetch does not hand
        // back what that reply said.
        QCOMPARE((*fetched)->defaultQualityKey, QStringLiteral("flac"));
    }

    void manualQualityIsKeptPerAccount() {
        PreferencesPlugin preferences;
        KugouVipQualityPolicy policy(preferences);
        // The account is trimmed, lower-cased and percent-encoded to form the preference key: "
        // User@Mail " becomes user%40mail. Loading goes through the same steps, so USER@mail finds
        // the value again. The quality itself is trimmed too.
        policy.saveManualQuality(" hires ", "  User@Mail ");
        QCOMPARE(preferences.value("kugou_manual_quality_v2_user%40mail").toString(), QStringLiteral("hires"));
        QCOMPARE(policy.loadManualQuality("USER@mail"), std::optional<QString>("hires"));
        // Without an account there is nothing to look up, and a blank quality, as below, leaves
        // nothing that can be loaded for its account.
        QCOMPARE(policy.loadManualQuality("  "), std::nullopt);
        policy.saveManualQuality("  ", "other");
        QCOMPARE(policy.loadManualQuality("other"), std::nullopt);
    }

    void collectionAppendIsPendingOnATimeout_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("pending");
        // The code and the text must both fit: 408 with the add time-out text counts as sent,
        // while 408 with another text remains a refusal.
        QTest::newRow("408 add time-out") << R"({"code":408,"message":"添加超时"})" << true;
        QTest::newRow("408 other") << R"({"code":408,"message":"busy"})" << false;
    }
    void collectionAppendIsPendingOnATimeout() {
        QFETCH(QString, reply);
        QFETCH(bool, pending);
        KugouStage s;
        QVERIFY(s.start());
        s.player.setRoute("POST", "/kugou/music/list/add", FakeReply::json(reply.toUtf8()));
        // The album name is given with spaces and the cover as an empty string. The name must
        // arrive trimmed, and the cover key must be left out of the body, although the card itself
        // has a cover.
        const auto out = s.finish(s.service->deviceControl()->addCollectionToCurrentPlaylist(
            KugouDeviceCard::album("a1", "Album", "Singer", "http://c"), " Album ", "", {"album", "a1", "Album", {}}));
        QVERIFY(out && *out);
        QCOMPARE(Control::isSuccess(*out), pending);
        // The body is checked in both rows, since the reply has no influence on what was sent.
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/list/add").last().body).object();
        QCOMPARE(body.value("action").toString(), QStringLiteral("add_list_to_current_playlist"));
        QCOMPARE(body.value("defaultAlbum").toString(), QStringLiteral("Album"));
        QVERIFY(!body.contains("defaultCoverUrl"));
        QCOMPARE(body.value("source").toObject().value("id").toString(), QStringLiteral("a1"));
        if (pending) QCOMPARE(Control::messageOf(*out, {}), QStringLiteral("添加指令已发送，请稍候"));
    }
};

QTEST_GUILESS_MAIN(TestKugouDeviceQuality)
#include "tst_kugou_device_quality.moc"
