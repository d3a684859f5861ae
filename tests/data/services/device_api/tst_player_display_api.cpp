#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/player_display_api.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kDisplayPath = QStringLiteral("/player/display");
const QString kVuPath = QStringLiteral("/player/display/vu/styles");

QString commandText(const PlayerDisplayCommandResult& r) {
    return textOf(r.status).section(u'.', 1) + u' ' + r.errorCode.value_or(QStringLiteral("-"));
}

QString vuText(const VuDisplayStylesResult& r) {
    return textOf(r.status).section(u'.', 1) + QStringLiteral(" [") + r.styles.join(u',') + QStringLiteral("] ") +
           r.lastSelectedStyleId.value_or(QStringLiteral("-")) + u' ' + r.errorCode.value_or(QStringLiteral("-"));
}

QJsonObject bodyOf(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }

// How the device answers a display command, given what it received.
enum class Echo { same, otherId, otherStyle, busy, notFound, badJson };

FakeReply displayReply(Echo echo, const RecordedRequest& r) {
    const QJsonObject sent = bodyOf(r);
    QJsonObject reply{{"code", 1}, {"status", "applied"}, {"requestId", sent.value("requestId")},
                      {"target", sent.value("target")}};
    if (sent.contains("styleId")) reply.insert("styleId", sent.value("styleId"));
    switch (echo) {
    case Echo::same: break;
    case Echo::otherId: reply.insert("requestId", "display_1_2"); break;
    case Echo::otherStyle: reply.insert("styleId", "modern"); break;
    case Echo::busy: return FakeReply::json(R"({"code":0,"reason":"DISPLAY_BUSY"})");
    case Echo::notFound: return FakeReply::withStatus(501, "{}");
    case Echo::badJson: return FakeReply::json("[1]");
    }
    return FakeReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

}  // namespace

Q_DECLARE_METATYPE(Echo)

class TstPlayerDisplayApi : public QObject {
    Q_OBJECT
private slots:
    void plainDisplay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("submitted") << "lyrics" << 200 << QByteArray(R"({"code":1})") << "PlayerDisplayResult.submitted";
        QTest::newRow("refused") << "lyrics" << 200 << QByteArray(R"({"code":0})") << "PlayerDisplayResult.failed";
        QTest::newRow("route missing") << "lyrics" << 404 << QByteArray() << "PlayerDisplayResult.unsupported";
        QTest::newRow("400 listing other targets") << "lyrics" << 400
                                                   << QByteArray(R"({"code":0,"message":"target必须是 player, album"})")
                                                   << "PlayerDisplayResult.unsupported";
        QTest::newRow("400 listing this target") << "lyrics" << 400
                                                 << QByteArray(R"({"code":0,"message":"target必须是 player, lyrics"})")
                                                 << "PlayerDisplayResult.failed";
    }
    void plainDisplay() {
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", kDisplayPath, FakeReply::json(reply, status));
        PlayerDisplayApi display(*f.api);
        QCOMPARE(textOf(ApiTestFixture::await(display.requestPlayerDisplay({}, QStringLiteral(" lyrics ")))), outcome);
        const QString mismatch = requestMismatch(f.player.requests(kDisplayPath), "POST", {},
                                                 R"({"target":"lyrics"})", "application/json");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void emptyTargetSendsNothing() {
        ApiTestFixture f;
        QVERIFY(f.start());
        PlayerDisplayApi display(*f.api);
        QCOMPARE(ApiTestFixture::await(display.requestPlayerDisplay({}, QStringLiteral("  "))), PlayerDisplayResult::failed);
        const PlayerDisplayCommandResult command =
            ApiTestFixture::await(display.requestPlayerDisplayCommand(std::nullopt, QStringLiteral(" ")));
        QCOMPARE(commandText(command), QStringLiteral("failed INVALID_REQUEST"));
        QCOMPARE(f.player.requests().size(), 0);
    }

    void displayCommand_data() {
        QTest::addColumn<Echo>("echo");
        QTest::addColumn<QString>("styleId");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("applied, echoed") << Echo::same << QString() << "applied -";
        QTest::newRow("applied with style, echoed") << Echo::same << "classic" << "applied -";
        QTest::newRow("another request id") << Echo::otherId << QString() << "unconfirmed -";
        QTest::newRow("another style") << Echo::otherStyle << "classic" << "unconfirmed -";
        QTest::newRow("busy") << Echo::busy << QString() << "failed DEVICE_BUSY";
        QTest::newRow("route missing") << Echo::notFound << QString() << "unsupported -";
        QTest::newRow("not an object") << Echo::badJson << QString() << "unconfirmed INVALID_RESPONSE";
    }
    void displayCommand() {
        QFETCH(Echo, echo);
        QFETCH(QString, styleId);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRouteHandler("POST", kDisplayPath, [echo](const RecordedRequest& r) { return displayReply(echo, r); });
        PlayerDisplayApi display(*f.api);
        const std::optional<QString> style = styleId.isEmpty() ? std::nullopt : std::optional<QString>(styleId);
        const PlayerDisplayCommandResult result = ApiTestFixture::await(
            display.requestPlayerDisplayCommand(std::nullopt, QStringLiteral("vu"), CancelToken(), style));
        QCOMPARE(commandText(result), outcome);

        const RecordedRequest seen = f.player.requests(kDisplayPath).value(0);
        const QByteArray id = seen.header("x-vsn-request-id");
        QVERIFY2(QRegularExpression(QStringLiteral("^display_\\d{16}_\\d{1,10}$")).match(QString::fromUtf8(id)).hasMatch(),
                 id.constData());
        QByteArray expected = "{\"target\":\"vu\",\"requestId\":\"" + id + "\"";
        if (style) expected += ",\"styleId\":\"" + style->toUtf8() + "\"";
        QCOMPARE(seen.body, expected + "}");
    }

    void displayCommandIdsDiffer() {
        ApiTestFixture f;
        QVERIFY(f.start());
        PlayerDisplayApi display(*f.api);
        QVERIFY(display.newDisplayRequestId() != display.newDisplayRequestId());
    }

    // The receive time-out (7 s) ends a silent device's command, as unconfirmed.
    void displayCommandOnSilentDevice() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", kDisplayPath, FakeReply::hang());
        PlayerDisplayApi display(*f.api);
        CancelToken token;
        auto task = display.requestPlayerDisplayCommand(std::nullopt, QStringLiteral("vu"), token);
        QVERIFY(endsAfterFakeTime(f.player, kDisplayPath, f.clock, task, PlayerDisplayApi::kDisplayReceiveTimeoutMs));
        QCOMPARE(commandText(ApiTestFixture::await(std::move(task))), QStringLiteral("unconfirmed PLAYER_DISPLAY_TRANSPORT_ERROR"));
    }

    void displayCommandWithoutDevice() {
        ApiTestFixture f;
        QVERIFY(f.start(/*bind=*/false));
        PlayerDisplayApi display(*f.api);
        const PlayerDisplayCommandResult result =
            ApiTestFixture::await(display.requestPlayerDisplayCommand(std::nullopt, QStringLiteral("vu")));
        QCOMPARE(commandText(result), QStringLiteral("failed DEVICE_NOT_CONNECTED"));
        QCOMPARE(f.player.requests().size(), 0);
    }

    void vuStyles_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("catalogue") << 200
                                   << QByteArray(R"({"code":1,"protocolVersion":1,"styles":["classic","warm_2"],"lastSelectedStyleId":"warm_2"})")
                                   << "available [classic,warm_2] warm_2 -";
        QTest::newRow("duplicates") << 200 << QByteArray(R"({"code":1,"protocolVersion":1,"styles":["classic","classic"]})")
                                    << "failed [] - INVALID_VU_CATALOGUE";
        QTest::newRow("capital letter") << 200 << QByteArray(R"({"code":1,"protocolVersion":1,"styles":["Classic"]})")
                                        << "failed [] - INVALID_VU_CATALOGUE";
        QTest::newRow("GET refused") << 200 << QByteArray(R"({"code":0,"message":"仅支持POST请求"})") << "unsupported [] - -";
        QTest::newRow("route missing") << 405 << QByteArray() << "unsupported [] - -";
        QTest::newRow("not an object") << 200 << QByteArray("[]") << "failed [] - INVALID_VU_CATALOGUE";
    }
    void vuStyles() {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        // Not bound: the catalogue is read from the given address only.
        QVERIFY(f.start(/*bind=*/false));
        f.player.setRoute("GET", kVuPath, FakeReply::json(reply, status));
        PlayerDisplayApi display(*f.api);
        QCOMPARE(vuText(ApiTestFixture::await(display.fetchVuDisplayStyles(CancelToken(), f.player.host()))), outcome);
        QCOMPARE(f.player.requestCount(kVuPath), 1);
    }

    void vuStylesOnSilentDevice() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kVuPath, FakeReply::hang());
        PlayerDisplayApi display(*f.api);
        auto task = display.fetchVuDisplayStyles(CancelToken(), f.player.host());
        QVERIFY(endsAfterFakeTime(f.player, kVuPath, f.clock, task, PlayerDisplayApi::kVuReceiveTimeoutMs));
        QCOMPARE(vuText(ApiTestFixture::await(std::move(task))), QStringLiteral("failed [] - VU_CATALOGUE_UNAVAILABLE"));
    }

    void remoteKey_data() {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("systemKey");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("direction wins") << "up" << "home" << QByteArray(R"({"code":"1"})")
                                        << QByteArray(R"({"type":"direction_key","direction":"up"})") << "ok";
        QTest::newRow("system key") << " " << "back" << QByteArray(R"({"code":0,"data":1})")
                                    << QByteArray(R"({"type":"system_key","key":"back"})") << "ok";
        QTest::newRow("refused") << "left" << QString() << QByteArray(R"({"code":0,"data":false})")
                                 << QByteArray(R"({"type":"direction_key","direction":"left"})") << "fail error";
    }
    void remoteKey() {
        QFETCH(QString, direction);
        QFETCH(QString, systemKey);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/remote/key"), FakeReply::json(reply));
        PlayerDisplayApi display(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(display.sendRemoteKeyCommand({}, direction, systemKey))), outcome);
        const QString mismatch =
            requestMismatch(f.player.requests(QStringLiteral("/remote/key")), "POST", {}, body, "application/json");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void emptyRemoteKeySendsNothing() {
        ApiTestFixture f;
        QVERIFY(f.start());
        PlayerDisplayApi display(*f.api);
        QCOMPARE(outcomeOf(ApiTestFixture::await(display.sendRemoteKeyCommand({}, QStringLiteral(" "), {}))),
                 QStringLiteral("fail error"));
        QCOMPARE(f.player.requests().size(), 0);
    }
};

QTEST_MAIN(TstPlayerDisplayApi)
#include "tst_player_display_api.moc"
