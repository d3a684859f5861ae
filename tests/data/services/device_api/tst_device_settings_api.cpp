/*
 * Runs DeviceSettingsApi against a fake player and checks both the request that goes out and the
 * result that comes back. Most tests go through runSettingsCall(), which makes one call with fixed
 * arguments and has mapText() or outcomeOf() turn its typed result into a short text, so that a
 * single table can hold calls with different result types. The remaining tests cover what a table
 * row cannot show: dropped connections, repeated refusals, a device change during a read, an
 * explicit address and a missing device. Each test builds its own fixture and has to start it
 * before making a call.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "family_call_outcome.h"
#include "data/services/device_api/device_settings_api.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Names the calls a table row can ask for. A new value needs a case in runSettingsCall(),
// otherwise the call yields an empty string.
enum class SettingsCall {
    settingsInfo,
    command,
    legacyCommand,
    audioStatus,
    inputRoute,
    outputRoute,
    gain,
    relayRead,
    relayWrite,
    mqaWrite,
    pcmRead,
    pcmWrite,
    splitRead,
    splitWrite,
};

// The keys are added in the order in which the expected body in requestAndReply_data() lists them,
// and brightness is a number, not text. Change both places together.
OrderedJson brightnessCommand() {
    OrderedJson c;
    c.set(QStringLiteral("type"), QStringLiteral("changeDevicesSettings"));
    c.set(QStringLiteral("operate"), QStringLiteral("changeBrightness"));
    c.set(QStringLiteral("brightness"), 5);
    return c;
}

// For calls that return no data, the shared outcome text is all there is to compare. The overloads
// below add the fields of their result after "ok".
QString mapText(const ApiDone& r) { return outcomeOf(r); }

// Compact JSON keeps the expected text on one line, as in ok {"input":"usb"}. Failure is handled
// first, because the fields may be read only from a successful result.
QString mapText(const ApiResult<AudioStatusReport>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("ok ") + QString::fromUtf8(QJsonDocument(r->fields).toJson(QJsonDocument::Compact));
}

// Prints whether the settings could be parsed, as 0 or 1, and not their content. An absent time
// zone becomes "none", so it cannot be mistaken for an empty one.
QString mapText(const ApiResult<DeviceSettingsRead>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("ok parsed=%1 zone=%2").arg(r->info.has_value()).arg(r->timeZoneId.value_or(QStringLiteral("none")));
}

// Keeps three states of the switch apart: enabled=1, enabled=0 and enabled=none for a state the
// device did not give.
QString mapText(const ApiResult<AudioSwitchState>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("ok supported=%1 enabled=%2")
        .arg(r->supported)
        .arg(r->enabled ? QString::number(*r->enabled) : QStringLiteral("none"));
}

// Mode 'pcm', factor 2 and algorithm 'kaiser' give "ok pcm x2 kaiser".
QString mapText(const ApiResult<PcmUpsamplingSettings>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("ok %1 x%2 %3").arg(r->mode).arg(r->factor).arg(r->algorithm);
}

// Both flags print as 0 or 1. "ok accepted=0" is therefore a call that succeeded with the flag
// unset, not a failed call.
QString mapText(const ApiResult<SplitScreenInputReply>& r) {
    if (!r.ok()) return outcomeOf(r);
    return QStringLiteral("ok accepted=%1 intercept=%2").arg(r->accepted).arg(r->interceptInput);
}

// The api is held by reference across the awaits, so it must outlive the task; the address is
// passed by value and lives in the coroutine itself. Only the command and audioStatus cases use
// deviceIp, and the others ignore it.
QCoro::Task<QString> runSettingsCall(DeviceSettingsApi& api, SettingsCall c, QString deviceIp = {}) {
    switch (c) {
    case SettingsCall::settingsInfo: co_return mapText(co_await api.getDeviceSettings());
    case SettingsCall::command: co_return mapText(co_await api.sendDeviceSettingsCommand(brightnessCommand(), deviceIp));
    case SettingsCall::legacyCommand: co_return mapText(co_await api.sendSettingsCommand(brightnessCommand()));
    case SettingsCall::audioStatus: co_return mapText(co_await api.getAudioStatus(deviceIp));
    // The two route calls build their text here instead of in a mapText() overload. The braces
    // keep the local result inside its case, which C++ needs when further labels follow.
    case SettingsCall::inputRoute: {
        const ApiResult<AudioInputRouteSetResult> r = co_await api.setAudioInputRoute(QStringLiteral("usb"));
        if (!r.ok()) co_return outcomeOf(r);
        co_return QStringLiteral("ok accepted=%1 target=%2").arg(r->accepted).arg(r->target.value_or(QStringLiteral("none")));
    }
    case SettingsCall::outputRoute: {
        const ApiResult<AudioOutputRouteSetResult> r = co_await api.setAudioOutputRoute(QStringLiteral("coaxial"));
        // Failure here means that no usable answer came. A refusal that the device explains goes
        // on to the next line as success=0 with its error text.
        if (!r.ok()) co_return outcomeOf(r);
        co_return QStringLiteral("ok success=%1 error=%2").arg(r->success).arg(r->error.value_or(QStringLiteral("none")));
    }
    case SettingsCall::gain: co_return mapText(co_await api.setAudioOutputGain(-6));
    case SettingsCall::relayRead: co_return mapText(co_await api.getRelayMuteSettings());
    case SettingsCall::relayWrite: co_return mapText(co_await api.setRelayMute(true));
    case SettingsCall::mqaWrite: co_return mapText(co_await api.setMqaUnfold(false));
    case SettingsCall::pcmRead: co_return mapText(co_await api.getPcmUpsamplingSettings());
    case SettingsCall::pcmWrite: co_return mapText(co_await api.setPcmUpsamplingOption(QStringLiteral("mode"), QStringLiteral("pcm")));
    case SettingsCall::splitRead: co_return mapText(co_await api.getSplitScreenInputMethod());
    case SettingsCall::splitWrite: co_return mapText(co_await api.updateSplitScreenInputMethod(false));
    }
    // Reached only with a value that has no case above. The empty text matches no expected
    // outcome, so such a row fails.
    co_return QString();
}

}  // namespace

// Lets the enum travel through the QVariant columns of the data tables. It must stay at global
// scope, after the enum and outside the namespace.
Q_DECLARE_METATYPE(SettingsCall)

class TstDeviceSettingsApi : public QObject {
    Q_OBJECT
private slots:
    // "HOST" in a query stands for the fake player's address.
    void requestAndReply_data() {
        QTest::addColumn<SettingsCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        const QByteArray get = "GET", post = "POST";
        const QString command = QStringLiteral("/settings/command");
        // The exact body that brightnessCommand() should produce, shared by the rows for the newer
        // and the older command.
        const QByteArray brightness = R"({"type":"changeDevicesSettings","operate":"changeBrightness","brightness":5})";
        // An object with too little in it is still a successful read: the settings stay unparsed
        // and no time zone is reported. The ip is literal text here, not the HOST placeholder.
        QTest::newRow("settings snapshot")
            << SettingsCall::settingsInfo << get << "/settings/get_info" << QStringList{"ip=127.0.0.1"} << QByteArray() << 200
            << QByteArray(R"({"code":1,"data":{"name":"x"}})") << "ok parsed=0 zone=none";
        // Valid JSON of the wrong shape is a format failure, unlike a refusal, which gives "fail
        // error".
        QTest::newRow("settings snapshot not an object") << SettingsCall::settingsInfo << get << "/settings/get_info"
                                                         << QStringList{"ip=127.0.0.1"} << QByteArray() << 200
                                                         << QByteArray("[]") << "fail format";
        // A true data flag is enough, even though the code is 0.
        QTest::newRow("command accepted by data flag") << SettingsCall::command << post << command << QStringList{} << brightness
                                                       << 200 << QByteArray(R"({"code":0,"data":true})") << "ok";
        // The code counts as text as well, and 200 is as good as 1 for this command.
        QTest::newRow("command accepted by code text") << SettingsCall::command << post << command << QStringList{} << brightness
                                                       << 200 << QByteArray(R"({"code":"200"})") << "ok";
        // The text "false" must not pass for a set flag merely because it is a non-empty string.
        QTest::newRow("command refused") << SettingsCall::command << post << command << QStringList{} << brightness << 200
                                         << QByteArray(R"({"code":0,"data":"false"})") << "fail error";
        // The older command sends the same body to the same path as the newer one; only the
        // judging of the reply differs.
        QTest::newRow("older command: number 1") << SettingsCall::legacyCommand << post << command << QStringList{}
                                                 << brightness << 200 << QByteArray(R"({"code":1})") << "ok";
        // Stricter than the newer command, which accepts its code as text. Sharing one check
        // between the two would break this row.
        QTest::newRow("older command: text 1 is not enough") << SettingsCall::legacyCommand << post << command
                                                             << QStringList{} << brightness << 200
                                                             << QByteArray(R"({"code":"1"})") << "fail error";
        // The code may be text here, and the result holds the content of data without the envelope
        // around it.
        QTest::newRow("audio status: data") << SettingsCall::audioStatus << get << "/settings/audio/status"
                                            << QStringList{"ip=HOST"} << QByteArray() << 200
                                            << QByteArray(R"({"code":"1","data":{"input":"usb"}})") << R"(ok {"input":"usb"})";
        // The presence of a data object does not make up for code 0.
        QTest::newRow("audio status refused") << SettingsCall::audioStatus << get << "/settings/audio/status"
                                              << QStringList{"ip=HOST"} << QByteArray() << 200
                                              << QByteArray(R"({"code":0,"data":{}})") << "fail error";
        QTest::newRow("input route") << SettingsCall::inputRoute << post << "/settings/audio/input" << QStringList{}
                                     << QByteArray(R"({"target":"usb"})") << 200
                                     << QByteArray(R"({"code":1,"data":{"accepted":true,"target":"usb"}})")
                                     << "ok accepted=1 target=usb";
        // The code reports success, but the accepted flag and the target have to come from an
        // object. This is therefore a format failure and not a refusal.
        QTest::newRow("input route with data not an object") << SettingsCall::inputRoute << post << "/settings/audio/input"
                                                             << QStringList{} << QByteArray(R"({"target":"usb"})") << 200
                                                             << QByteArray(R"({"code":1,"data":true})") << "fail format";
        // The body of the 409 is read instead of being replaced by a transport failure, so the
        // caller learns the device's own reason.
        QTest::newRow("output route: an error status is still an answer")
            << SettingsCall::outputRoute << post << "/settings/audio/output" << QStringList{}
            << QByteArray(R"({"target":"coaxial"})") << 409
            << QByteArray(R"({"code":0,"error":"OUTPUT_MODE_CONFIRM_MISMATCH"})")
            << "ok success=0 error=OUTPUT_MODE_CONFIRM_MISMATCH";
        // The call passes the number -6, but the body must carry it as the text "-6". The reply
        // may hold a number, which is handed on unchanged.
        QTest::newRow("gain as text") << SettingsCall::gain << post << "/settings/audio/gain" << QStringList{}
                                      << QByteArray(R"({"target":"-6"})") << 200
                                      << QByteArray(R"({"code":200,"data":{"gain":-6}})") << R"(ok {"gain":-6})";
        // A 500 is not read as an answer, in contrast to the 409 of the output route.
        QTest::newRow("gain on a server error") << SettingsCall::gain << post << "/settings/audio/gain" << QStringList{}
                                                << QByteArray(R"({"target":"-6"})") << 500 << QByteArray("{}")
                                                << "fail badResponse";
        // A relayMute value alone does not mark the switch as supported, so no enabled state is
        // reported either, although the reply says true.
        QTest::newRow("relay read") << SettingsCall::relayRead << get << "/settings/get_info" << QStringList{} << QByteArray()
                                    << 200 << QByteArray(R"({"code":1,"data":{"audio":{"relayMute":true}}})")
                                    << "ok supported=0 enabled=none";
        // The same data as in the row above, so the code alone causes the failure. The gain call
        // accepts 200; this read does not.
        QTest::newRow("relay read: 200 is not 1") << SettingsCall::relayRead << get << "/settings/get_info" << QStringList{}
                                                  << QByteArray() << 200
                                                  << QByteArray(R"({"code":200,"data":{"audio":{"relayMute":true}}})")
                                                  << "fail error";
        // An audio entry of the wrong type counts as an error here, not as a format failure.
        QTest::newRow("relay read: audio as text") << SettingsCall::relayRead << get << "/settings/get_info" << QStringList{}
                                                   << QByteArray() << 200 << QByteArray(R"({"code":1,"data":{"audio":"on"}})")
                                                   << "fail error";
        // The operation name also serves as the key that carries the value, so the two must stay
        // equal.
        QTest::newRow("relay write") << SettingsCall::relayWrite << post << command << QStringList{}
                                     << QByteArray(R"({"type":"changeDevicesSettings","operate":"changeRelayMute","changeRelayMute":true})")
                                     << 200 << QByteArray(R"({"code":1,"data":true})") << "ok";
        // Code 1 is not enough when data is false. The relay write above has the same code and
        // passes with data true.
        QTest::newRow("MQA write not confirmed") << SettingsCall::mqaWrite << post << command << QStringList{}
                                                 << QByteArray(R"({"type":"changeDevicesSettings","operate":"changeMqaUnfold","changeMqaUnfold":false})")
                                                 << 200 << QByteArray(R"({"code":1,"data":false})") << "fail error";
        // Mode and factor are usable, but a partial result is not returned: without the algorithm
        // the whole read fails.
        QTest::newRow("PCM read without an algorithm") << SettingsCall::pcmRead << get << "/settings/audio/upsampling" << QStringList{}
                                  << QByteArray() << 200 << QByteArray(R"({"code":1,"data":{"mode":"pcm","factor":2}})")
                                  << "fail format";
        // The factor arrives as the text "2" and is still read as a number, giving x2.
        QTest::newRow("PCM read, known values") << SettingsCall::pcmRead << get << "/settings/audio/upsampling" << QStringList{}
                                                << QByteArray() << 200
                                                << QByteArray(R"({"code":1,"data":{"mode":"pcm","factor":"2","algorithm":"kaiser"}})")
                                                << "ok pcm x2 kaiser";
        // A text code with an empty data object does not confirm the write.
        QTest::newRow("PCM write") << SettingsCall::pcmWrite << post << "/settings/audio/upsampling" << QStringList{}
                                   << QByteArray(R"({"key":"mode","value":"pcm"})") << 200
                                   << QByteArray(R"({"code":"1","data":{}})") << "fail error";
        // A reply with no code is still a successful read, and both flags stay at 0.
        QTest::newRow("input method read") << SettingsCall::splitRead << get << "/accessibility/intercept-input"
                                           << QStringList{} << QByteArray() << 200 << QByteArray(R"({"enabled":true})")
                                           << "ok accepted=0 intercept=0";
        // The value travels in the query and the body must be empty. The row is still a POST, so
        // the JSON content type is expected as well.
        QTest::newRow("input method write: query, no body") << SettingsCall::splitWrite << post << "/accessibility/intercept-input"
                                                            << QStringList{"enabled=false"} << QByteArray() << 200
                                                            << QByteArray(R"({"code":1})") << "ok accepted=0 intercept=0";
    }
    void requestAndReply() {
        QFETCH(SettingsCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The route is tied to method and path, and the row's status goes with the reply, so error
        // statuses use the same code as ordinary answers.
        f.player.setRoute(method, path, FakeReply::json(reply, status));
        DeviceSettingsApi settings(*f.api);
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, call)), outcome);
        // The player's address is known only at run time, so the placeholder is filled in here,
        // before the comparison. Rows without HOST are left as they are.
        query.replaceInStrings(QStringLiteral("HOST"), f.player.host());
        const QByteArray contentType = method == "GET" ? QByteArray() : QByteArray("application/json");
        // Looks only at requests for the row's path and checks method, query, body and content
        // type together. An empty text means that everything matched; otherwise it becomes the
        // failure message.
        const QString mismatch = requestMismatch(f.player.requests(path), method, query, body, contentType);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The device may drop the connection while it restarts: that is success
    // for the restart command only.
    void restartSurvivesADroppedConnection() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // Every POST to this path loses its connection, so both commands below meet the same fault
        // and only their handling can differ.
        f.player.setRoute("POST", QStringLiteral("/settings/command"), FakeReply::drop());
        DeviceSettingsApi settings(*f.api);
        const ApiDone restart = ApiTestFixture::await(settings.restartDevice());
        QVERIFY2(restart.ok(), qPrintable(restart.error.toString()));
        // value(0) yields an empty request when none was recorded, so a missing one fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(f.player.requests(QStringLiteral("/settings/command")).value(0).body,
                 QByteArray(R"({"type":"changeDevicesSettings","operate":"restartDevice"})"));
        // For an ordinary command the drop leaves open whether it was carried out, so it must be
        // reported as a failure.
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, SettingsCall::command)), QStringLiteral("fail connectionError"));
    }

    void closedConnectionMarkers_data() {
        // Stored as an int and cast back in the test, which spares the error kind a metatype
        // declaration of its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        QTest::newRow("reset, any case") << int(ApiError::Kind::Connection) << "Connection RESET by peer" << true;
        // The kind is Unknown here, so the message alone has to identify the closed connection.
        QTest::newRow("broken pipe") << int(ApiError::Kind::Unknown) << "write: broken pipe" << true;
        QTest::newRow("aborted") << int(ApiError::Kind::Connection) << "Software caused connection abort" << true;
        // A refused connection never carried the command, so it must not pass for one that closed
        // afterwards.
        QTest::newRow("refused") << int(ApiError::Kind::Connection) << "Connection refused" << false;
        QTest::newRow("a time-out") << int(ApiError::Kind::ReceiveTimeout) << "timed out" << false;
        // The text names a reset just like the first row. What differs is the prefix, which makes
        // the test mark the request as not written, and a command that never left cannot have been
        // carried out.
        QTest::newRow("reset before the request was written") << int(ApiError::Kind::Connection) << "unwritten: connection reset" << false;
    }
    void closedConnectionMarkers() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        ApiError error = ApiError::make(ApiError::Kind(kind), message);
        // The "unwritten" prefix is a convention of this table and stands in for a column of its
        // own. Any other message counts as written.
        error.requestWritten = !message.startsWith("unwritten");
        QCOMPARE(DeviceSettingsApi::isCommandConnectionClosedAfterSubmit(error), closed);
    }

    // A refused older command tells listeners once per 5 s window.
    void refusedOlderCommandRaisesOneNotice() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/settings/command"), FakeReply::json(R"({"code":0,"data":false})"));
        DeviceSettingsApi settings(*f.api);
        // Attached before the first call, since a signal spy records only what is emitted after it
        // was created.
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, SettingsCall::legacyCommand)), QStringLiteral("fail error"));
        // The second caller is still told of the failure; only the notice to listeners is held
        // back.
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, SettingsCall::legacyCommand)), QStringLiteral("fail error"));
        QCOMPARE(notices.count(), 1);
        // The first index picks the emission and the second its argument. The count check above
        // returns on failure, so an empty list is never indexed.
        const auto event = notices.at(0).at(0).value<HttpApiCompatibilityEvent>();
        QCOMPARE(event.method, QStringLiteral("POST"));
        QCOMPARE(event.path, QStringLiteral("/settings/command"));
    }

    // A fenced read answered after the device changed is dropped.
    void relayReadFromAFormerDeviceIsDropped() {
        ApiTestFixture f;
        QVERIFY(f.start());
        ApiTestFixture* fixture = &f;
        const QString host = f.player.host();
        // The handler runs while the read is waiting for its reply, which places the device change
        // exactly between request and answer. Rebinding before or after the call would not test
        // this.
        f.player.setRouteHandler("GET", QStringLiteral("/settings/get_info"), [fixture, host](const RecordedRequest&) {
            // The new binding keeps the host that is answering, so comparing hosts would not
            // reveal the change; the read has to notice that the device is another one.
            fixture->bindDevice({QStringLiteral("Other"), host, FakePlayer::kHttpPort, QStringLiteral("sn-2")});
            return FakeReply::json(R"({"code":1,"data":{"audio":{"relayMute":true}}})");
        });
        DeviceSettingsApi settings(*f.api);
        // The reply is the one that succeeds in the "relay read" row, so the failure comes from
        // the change of device and not from the content.
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, SettingsCall::relayRead)), QStringLiteral("fail staleEndpoint"));
    }

    // Two players run at once: the fixture's is the bound device, and the other is reachable only
    // through the address given to the call.
    void explicitAddressWinsForAudioStatus() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakePlayer other;
        QVERIFY(other.start());
        other.setRoute("GET", QStringLiteral("/settings/audio/status"), FakeReply::json(R"({"code":1,"data":{"input":"usb"}})"));
        DeviceSettingsApi settings(*f.api);
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, SettingsCall::audioStatus, other.host())),
                 QStringLiteral(R"(ok {"input":"usb"})"));
        // The address must also appear in the ip parameter. A request that reached the right
        // player but named the bound one would fail here.
        QCOMPARE(queryPairs(other.requests(QStringLiteral("/settings/audio/status")).value(0)),
                 QStringList{QStringLiteral("ip=") + other.host()});
        // Rules out a first attempt at the bound device before the explicit address is used.
        QCOMPARE(f.player.requests().size(), 0);
    }

    // Mixes reads and writes, and JSON bodies with plain queries, because each kind of request has
    // to stop when no device is bound.
    void withoutDeviceNothingIsSent_data() {
        QTest::addColumn<SettingsCall>("call");
        QTest::newRow("snapshot") << SettingsCall::settingsInfo;
        QTest::newRow("command") << SettingsCall::command;
        QTest::newRow("older command") << SettingsCall::legacyCommand;
        QTest::newRow("audio status") << SettingsCall::audioStatus;
        QTest::newRow("input route") << SettingsCall::inputRoute;
        QTest::newRow("relay read") << SettingsCall::relayRead;
        QTest::newRow("PCM write") << SettingsCall::pcmWrite;
        QTest::newRow("input method write") << SettingsCall::splitWrite;
    }
    void withoutDeviceNothingIsSent() {
        QFETCH(SettingsCall, call);
        ApiTestFixture f;
        // The player is running but not bound. It could record a request, so the zero count below
        // means that nothing was sent and not that nobody was listening.
        QVERIFY(f.start(/*bind=*/false));
        DeviceSettingsApi settings(*f.api);
        // The call must end with its own error at once, not as a connection failure or a time-out.
        QCOMPARE(ApiTestFixture::await(runSettingsCall(settings, call)), QStringLiteral("fail endpointUnavailable"));
        QCOMPARE(f.player.requests().size(), 0);
    }
};

QTEST_MAIN(TstDeviceSettingsApi)
#include "tst_device_settings_api.moc"
