/*
 * Takes a DAC onto a Wi-Fi network over Bluetooth LE by reading and writing FSAPI nodes. connect()
 * pairs a link with a client: requests leave through the client's send operation, and incoming
 * values return through its handleResponse(). setNode() and getNode() carry the single-node
 * traffic, and the mode search sends list frames of its own. m_generation ties callbacks to one
 * connection, and m_setupState keeps the last setup state seen, by notification or by polling.
 * configureWifiNetwork() goes ahead only once that state is confirmed. Coroutines can outlive the
 * service, so they test a QPointer after an await before using members again.
 */
#include "data/services/ble/fsapi_service.h"
#include "core/async/clock.h"
#include "data/services/ble/app_logger.h"
#include "data/services/ble/ble_service.h"
#include "data/services/ble/fsapi_client.h"
#include "data/services/ble/fsapi_protocol.h"
#include "data/services/ble/rsa_encryption_service.h"
#include <QPointer>
#include <QSet>

namespace {
const QString kServiceTag = QStringLiteral("FsapiService");
const QString kNotConnected = QStringLiteral("设备未连接");
const QString kProvisionCancelled = QStringLiteral("配网连接流程已取消");

// Writes one frame for the client, provided the connection it was queued for is still the present
// one. A plain function with by-value parameters keeps them in the coroutine frame; the captures
// of a lambda coroutine would go away with the lambda. The link comes in weakly so that the
// client's send operation doesn't keep it alive, and the locked pointer then holds it for the
// length of the write.
QCoro::Task<BleOutcome<BleDone>> sendThroughLink(QPointer<FsapiService> service, std::function<bool()> current,
                                                 std::weak_ptr<BleService> weakLink, QByteArray frame) {
    const auto link = weakLink.lock();
    if (!service || !current() || !link)
        co_return BleOutcome<BleDone>::failure(BleSetupError::state(QStringLiteral("蓝牙连接已变化，取消未完成的写入")));
    co_return co_await link->write(std::move(frame));
}

// A list field as text: bytes as UTF-8 (or one character per byte), numbers in decimal.
QString listFieldAsString(const QVariantList& fields, int i) {
    // An index past the end gives an empty text, so a list item with fewer fields than asked for
    // simply matches nothing.
    if (i < 0 || i >= fields.size()) return {};
    const QVariant& v = fields.at(i);
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed();
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QString() : FsapiReply::utf8OrLatin1(b).trimmed();
    }
    return v.toString().trimmed();
}
}  // namespace

FsapiService::FsapiService(BleCentral& central, Clock& clock, QObject* parent)
    : QObject(parent), m_central(central), m_clock(clock) {}

FsapiService::~FsapiService() {
    // Raising the generation first makes every check against an earlier number fail while the
    // client is being disposed of.
    ++m_generation;
    if (m_client) m_client->dispose();
}

// Accepts 0x20 (space) to 0x7E (tilde) in each UTF-16 unit. An accented letter is above the range
// and a tab below it, so both are refused; an empty text passes, which configureWifiNetwork()
// relies on for a network without a password.
bool FsapiService::isSupportedPassphrase(const QString& passphrase) {
    for (QChar c : passphrase)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

QCoro::Task<BleOutcome<BleDone>> FsapiService::connect(BleDevice device) {
    using R = BleOutcome<BleDone>;
    QPointer<FsapiService> self(this);
    // Each attempt takes its own number, and a later connect() or disconnect() raises the counter.
    // If this attempt holds 3 and disconnect() makes it 4, the attempt finds the mismatch after
    // its next await and ends as cancelled.
    const int g = ++m_generation;
    std::optional<BleSetupError> failure;
    // The previous link and client are let go before new ones are made, so two connections never
    // share the members. Failures are collected in `failure` from here on, so that the cleanup at
    // the end covers each of them.
    co_await releaseConnection();
    if (!self) co_return R::failure(BleSetupError::state(kProvisionCancelled));
    if (m_generation != g) failure = BleSetupError::state(kProvisionCancelled);

    std::shared_ptr<BleService> link;
    if (!failure) {
        link = std::make_shared<BleService>(m_central, device);
        // Stored before the await, so a disconnect() that comes in while connecting can find this
        // link and close it. The local shared pointer keeps it alive here even after the member is
        // cleared.
        m_link = link;
        const auto connected = co_await link->connect();
        if (!self) co_return R::failure(BleSetupError::state(kProvisionCancelled));
        if (!connected) failure = connected.error();
        else if (m_generation != g) failure = BleSetupError::state(kProvisionCancelled);
    }
    if (!failure) {
        auto client = std::make_shared<FsapiClient>(m_clock);
        m_client = client;
        // The send operation holds the service and the link weakly and compares generations at
        // sending time, so a frame queued under an old connection fails instead of reaching a
        // newer one.
        client->setSendOperation([self, g, weak = std::weak_ptr<BleService>(link)](QByteArray frame) {
            return sendThroughLink(self, [self, g] { return self && self->m_generation == g; }, weak, std::move(frame));
        });
        const auto notifying = co_await link->enableNotification();
        if (!self) co_return R::failure(BleSetupError::state(kProvisionCancelled));
        if (!notifying) failure = notifying.error();
        else if (m_generation != g) failure = BleSetupError::state(kProvisionCancelled);
        if (!failure) {
            const auto first = link->onCharacteristicChanged();
            if (!first) {
                failure = first.error();
            } else {
                // The handler belongs to this generation and looks the client up weakly, so a late
                // value is dropped once the connection has been replaced. The bytes are copied
                // out, which gives the client a buffer independent of the signal's argument.
                QObject::connect(link.get(), &BleService::valueChanged, this, [this, g, weak = std::weak_ptr<FsapiClient>(client)](const QByteArray& value) {
                    if (m_generation != g) return;
                    if (const auto c = weak.lock()) c->handleResponse(QByteArray(value.constData(), value.size()));
                });
                QObject::connect(client.get(), &FsapiClient::notification, this, [this, g](const FsapiReply& reply) {
                    if (m_generation == g) handleNotification(reply);
                });
                // The first value was obtained before valueChanged was connected, so it is passed
                // on by hand. This comes after the notification handler is connected, because the
                // value may itself be a notification.
                client->handleResponse(*first);
            }
        }
    }
    if (!failure) co_return R::success({});
    // Clean up only while this attempt is still the newest. If the generation has moved on, the
    // members may already belong to another connect(), and disconnecting would tear down its link.
    if (m_generation == g) {
        co_await disconnect();
        if (!self) co_return R::failure(*failure);
    }
    co_return R::failure(*failure);
}

// Takes both members out before the first await, so a second call that arrives while the link is
// closing finds null and does nothing twice. Signals are cut before the client is disposed of and
// the link closed, so nothing emitted during the teardown reaches this object.
QCoro::Task<> FsapiService::releaseConnection() {
    const auto link = std::exchange(m_link, nullptr);
    const auto client = std::exchange(m_client, nullptr);
    // A setup confirmation counts for one connection only; kept, it would let
    // waitForSetupReadyForWifiList() return true at once on the next device.
    m_setupState.reset();
    if (link) QObject::disconnect(link.get(), nullptr, this, nullptr);
    if (client) {
        QObject::disconnect(client.get(), nullptr, this, nullptr);
        client->dispose();
    }
    if (link) co_await link->disconnect();
}

QCoro::Task<> FsapiService::disconnect() {
    QPointer<FsapiService> self(this);
    // Raised before the release, so a connect() still waiting sees that it was cancelled and
    // handlers of the old connection go quiet.
    ++m_generation;
    co_await releaseConnection();
    if (self) AppLogger::info(QStringLiteral("已断开连接"), kServiceTag);
}

void FsapiService::handleNotification(const FsapiReply& reply) {
    if (!reply.addr) {
        AppLogger::warning(QStringLiteral("通知消息缺少地址信息"), kServiceTag);
        return;
    }
    AppLogger::debug(QStringLiteral("通知: 0x%1 = %2").arg(*reply.addr, 0, 16).arg(FsapiReply::valueText(reply.value)), kServiceTag);
    // Text, bytes and null all count as 0 here, so the switch below treats such a notification
    // like one carrying the number 0.
    const qint64 value = reply.intValue().value_or(0);
    switch (*reply.addr) {
    case FsapiProtocol::kConnectionStatusAddress:
        emit connectionStateChanged({WifiSetupValues::connectionStatusFromValue(value), m_clock.now()});
        break;
    case FsapiProtocol::kWlanScanAddress:
        emit wifiScanStatus(value);
        break;
    case FsapiProtocol::kSetupStateAddress:
        // Remembered as well as emitted: waitForSetupReadyForWifiList() reads it and can finish
        // without a successful read of its own.
        m_setupState = WifiSetupValues::setupStateFromValue(value);
        emit setupStateChanged(*m_setupState);
        break;
    default:
        break;
    }
}

QCoro::Task<BleOutcome<FsapiReply>> FsapiService::send(QByteArray frame) {
    // The local copy keeps the client alive until the reply is in, even if releaseConnection()
    // clears the member meanwhile.
    const auto client = m_client;
    if (!client) co_return BleOutcome<FsapiReply>::failure(BleSetupError::fsapi(kNotConnected));
    co_return co_await client->sendRequest(std::move(frame));
}

// The result has three cases: a failure when there is no client, the value can't be encoded or the
// request fails; success(false) when the DAC answered with a status other than 0; success(true)
// for status 0. Callers have to check both levels.
QCoro::Task<BleOutcome<bool>> FsapiService::setNode(QString node, QVariant value, QString type) {
    if (!m_client) co_return BleOutcome<bool>::failure(BleSetupError::fsapi(kNotConnected));
    const auto frame = FsapiProtocol::buildSetRequest(node, value, type);
    if (!frame) co_return BleOutcome<bool>::failure(frame.error());
    const auto reply = co_await send(*frame);
    if (!reply) co_return BleOutcome<bool>::failure(reply.error());
    co_return BleOutcome<bool>::success(reply->status == 0);
}

// Unlike setNode(), a status other than 0 is a failure here, since there is no value to hand back.
// A successful outcome can still hold a null value, so callers check its type.
QCoro::Task<BleOutcome<QVariant>> FsapiService::getNode(QString node) {
    if (!m_client) co_return BleOutcome<QVariant>::failure(BleSetupError::fsapi(kNotConnected));
    const auto frame = FsapiProtocol::buildGetRequest(node);
    if (!frame) co_return BleOutcome<QVariant>::failure(frame.error());
    const auto reply = co_await send(*frame);
    if (!reply) co_return BleOutcome<QVariant>::failure(reply.error());
    if (reply->status != 0)
        co_return BleOutcome<QVariant>::failure(BleSetupError::fsapi(QStringLiteral("GET失败: %1, status=%2").arg(node).arg(reply->status)));
    co_return BleOutcome<QVariant>::success(reply->value);
}

// Finds the key of the setup mode in the DAC's mode list and writes it to the mode node. Reading
// the key confirmation and starting the scan may fail with only a warning; a failed search or mode
// write ends the flow with false. True means the DAC accepted the write, not that it has reported
// the setup state.
QCoro::Task<bool> FsapiService::enterSetupMode() {
    QPointer<FsapiService> self(this);
    AppLogger::info(QStringLiteral("开始进入Setup模式流程"), kServiceTag);
    AppLogger::info(QStringLiteral("步骤1: 读取按键确认信息（握手）"), kServiceTag);
    const auto keyconfirm = co_await getNode(QStringLiteral("netRemote.sys.setup.keyconfirm"));
    if (!self) co_return false;
    if (keyconfirm) AppLogger::info(QStringLiteral("按键名称: ") + FsapiReply::valueText(*keyconfirm), kServiceTag);
    else AppLogger::warning(QStringLiteral("读取keyconfirm失败: ") + keyconfirm.error().text(), kServiceTag);

    AppLogger::info(QStringLiteral("步骤1.5: 触发WiFi扫描"), kServiceTag);
    const auto scan = co_await setNode(QStringLiteral("netRemote.sys.net.wlan.scan"), 1, QStringLiteral("u8"));
    if (!self) co_return false;
    if (scan) AppLogger::info(QStringLiteral("WiFi扫描已触发"), kServiceTag);
    else AppLogger::warning(QStringLiteral("触发WiFi扫描失败: ") + scan.error().text(), kServiceTag);

    AppLogger::info(QStringLiteral("步骤2: 完整遍历validModes列表，查找Setup模式"), kServiceTag);
    const auto key = co_await setupModeKeyFromValidModes();
    if (!self) co_return false;
    // The outer level tells whether the list could be read, the inner one whether a setup mode was
    // in it.
    if (!key) {
        AppLogger::error(QStringLiteral("遍历validModes失败"), kServiceTag, key.error().text());
        co_return false;
    }
    if (!key->has_value()) {
        AppLogger::error(QStringLiteral("未找到Setup模式"), kServiceTag);
        co_return false;
    }
    AppLogger::info(QStringLiteral("找到Setup模式，key=%1").arg(**key), kServiceTag);

    AppLogger::info(QStringLiteral("步骤3: 设置模式为Setup (key=%1, dataType=u32)").arg(**key), kServiceTag);
    const auto set = co_await setNode(QStringLiteral("netRemote.sys.mode"), qint64(**key), QStringLiteral("u32"));
    if (!self) co_return false;
    if (!set) {
        AppLogger::error(QStringLiteral("进入Setup模式失败"), kServiceTag, set.error().text());
        co_return false;
    }
    if (!*set) {
        AppLogger::error(QStringLiteral("设置Setup模式失败"), kServiceTag);
        co_return false;
    }
    AppLogger::info(QStringLiteral("进入Setup模式命令已发送"), kServiceTag);
    AppLogger::info(QStringLiteral("步骤4: 等待设备推送Setup状态NOTIFY（约2秒）"), kServiceTag);
    AppLogger::info(QStringLiteral("不主动查询状态，避免破坏设备状态机"), kServiceTag);
    // Leaves two seconds for the state notification, which arrives through handleNotification().
    // Nothing here checks that it came; that is left to waitForSetupReadyForWifiList().
    co_await m_clock.sleep(2000);
    if (!self) co_return false;
    AppLogger::info(QStringLiteral("进入Setup模式流程完成，等待状态变化"), kServiceTag);
    co_return true;
}

// Walks the mode list one item per request: each reply's key is the starting point of the next
// request, from kListFromStart on. Returns the key of the first item whose field 1 or 3 contains
// "setup" in any case. No match is a success without a key; only a failed request is a failure.
QCoro::Task<BleOutcome<std::optional<quint32>>> FsapiService::setupModeKeyFromValidModes() {
    using R = BleOutcome<std::optional<quint32>>;
    QPointer<FsapiService> self(this);
    if (!m_client) co_return R::failure(BleSetupError::fsapi(QStringLiteral("FSAPI客户端未初始化")));
    const quint32 address = FsapiProtocol::nodeAddressMap().value(QStringLiteral("netRemote.sys.caps.validModes"));
    quint32 key = FsapiProtocol::kListFromStart;
    QSet<quint32> seen;
    // At most 32 items are read, which bounds the walk even if the DAC never reports the end of
    // the list.
    for (int round = 0; round < 32; ++round) {
        const quint8 id = quint8(m_listFrameCounter & 0xFF);
        // List requests number their frames from a counter of their own, apart from nextFrameId().
        // After 255 it goes back to 100, so it runs 254, 255, 100, 101.
        m_listFrameCounter = m_listFrameCounter >= 255 ? 100 : m_listFrameCounter + 1;
        const auto reply = co_await send(FsapiProtocol::buildListRequest(id, address, key, 5));
        if (!self) co_return R::success(std::nullopt);
        if (!reply) co_return R::failure(reply.error());
        if (reply->status == 1) {
            AppLogger::info(QStringLiteral("validModes遍历结束（FS_LIST_END）"), kServiceTag);
            break;
        }
        if (reply->status != 0) {
            AppLogger::warning(QStringLiteral("validModes响应异常，status=%1").arg(reply->status), kServiceTag);
            break;
        }
        if (!reply->key) {
            AppLogger::warning(QStringLiteral("validModes缺少key字段: ") + reply->toString(), kServiceTag);
            break;
        }
        // A key seen before would lead the walk through the same items again, so a list that loops
        // back ends here.
        if (seen.contains(*reply->key)) {
            AppLogger::warning(QStringLiteral("validModes出现重复key=%1，停止遍历").arg(*reply->key), kServiceTag);
            break;
        }
        key = *reply->key;
        seen.insert(key);
        const QVariantList fields = reply->fields.value_or(QVariantList{});
        // Indexes count from 0 and field ids from 1: index 0 is field 1 and index 2 is field 3.
        const QString modeId = listFieldAsString(fields, 0);
        const QString modeName = listFieldAsString(fields, 2);
        AppLogger::debug(QStringLiteral("validModes项 key=%1, modeId=%2, modeName=%3").arg(key).arg(modeId, modeName), kServiceTag);
        if (modeId.toLower().contains(u"setup") || modeName.toLower().contains(u"setup")) {
            AppLogger::info(QStringLiteral("找到Setup模式：key=%1").arg(key), kServiceTag);
            co_return R::success(key);
        }
    }
    AppLogger::warning(QStringLiteral("遍历结束但未找到Setup模式"), kServiceTag);
    co_return R::success(std::nullopt);
}

// Keeps three answers apart: a number, a null value (success without a number) and a value of
// another type, which is a format failure.
QCoro::Task<BleOutcome<std::optional<qint64>>> FsapiService::getSetupState() {
    using R = BleOutcome<std::optional<qint64>>;
    const auto value = co_await getNode(QStringLiteral("netRemote.sys.setup.state"));
    if (!value) co_return R::failure(value.error());
    if (!value->isValid()) co_return R::success(std::nullopt);
    if (const auto n = FsapiReply::integer(*value)) co_return R::success(*n);
    co_return R::failure(BleSetupError::format(QStringLiteral("type '%1' is not a subtype of type 'int?'").arg(value->typeName())));
}

// Waits for the setup state from either source: a notification may set m_setupState during any
// await, and each round also reads the node. Failed reads are logged and tried again. A state
// confirmed earlier returns true without traffic, even with a timeout of 0.
QCoro::Task<bool> FsapiService::waitForSetupReadyForWifiList(qint64 timeoutMs) {
    QPointer<FsapiService> self(this);
    const auto confirmed = [this] { return m_setupState && WifiSetupValues::isSetupMode(*m_setupState); };
    if (confirmed()) co_return true;
    AppLogger::info(QStringLiteral("等待设备确认配网"), kServiceTag);
    const qint64 start = m_clock.nowMs();
    while (m_clock.nowMs() - start < timeoutMs) {
        if (confirmed()) {
            AppLogger::info(QStringLiteral("设备已确认配网"), kServiceTag);
            co_return true;
        }
        const auto state = co_await getSetupState();
        if (!self) co_return false;
        // A null reading leaves the remembered state as it is, so it can't wipe out a confirmation
        // that a notification brought during the read.
        if (!state) AppLogger::warning(QStringLiteral("读取Setup状态失败: ") + state.error().text(), kServiceTag);
        else if (state->has_value()) m_setupState = WifiSetupValues::setupStateFromValue(**state);
        if (confirmed()) {
            AppLogger::info(QStringLiteral("设备已确认配网"), kServiceTag);
            co_return true;
        }
        // The limit is tested only between rounds, so the wait can run past timeoutMs by the
        // length of one read and this pause.
        co_await m_clock.sleep(1000);
        if (!self) co_return false;
    }
    co_return false;
}

// Writes in a fixed order: interface on, password, network name, commit. Each step needs status 0
// before the next is sent, so the commit is reached only when the DAC has accepted everything
// before it. Success means the commit was accepted; whether the DAC joined the network is found
// out by waitForWifiConnection().
QCoro::Task<BleOutcome<BleDone>> FsapiService::configureWifiNetwork(QString ssid, QString password) {
    using R = BleOutcome<BleDone>;
    QPointer<FsapiService> self(this);
    // Captures nothing, so it can still build the failure after the service is gone.
    const auto fail = [](const QString& message) { return R::failure(BleSetupError::fsapi(message)); };
    // Refused before anything reaches the DAC.
    if (!isSupportedPassphrase(password)) co_return fail(QStringLiteral("WiFi密码写入失败：密码只能包含可打印的ASCII字符"));
    if (!co_await waitForSetupReadyForWifiList(kConfigureConfirmTimeoutMs))
        co_return fail(QStringLiteral("设备未确认配网，请按设备确认键后重试"));
    if (!self) co_return fail(kNotConnected);

    AppLogger::info(QStringLiteral("启用WiFi接口"), kServiceTag);
    const auto enabled = co_await setNode(QStringLiteral("netRemote.sys.net.wlan.interfaceEnable"), 1, QStringLiteral("u8"));
    if (!self) co_return fail(kNotConnected);
    if (!enabled) co_return R::failure(enabled.error());
    if (!*enabled) co_return fail(QStringLiteral("WiFi接口启用失败"));

    // An empty password skips the RSA exchange and the passphrase write altogether.
    if (!password.isEmpty()) {
        const auto written = co_await setWifiPassword(password);
        if (!self) co_return fail(kNotConnected);
        if (!written) co_return R::failure(written.error());
        if (!*written) co_return fail(QStringLiteral("WiFi密码写入失败"));
    }

    AppLogger::info(QStringLiteral("设置WiFi SSID: ") + ssid, kServiceTag);
    const auto named = co_await setNode(QStringLiteral("netRemote.sys.net.wlan.setSSID"), ssid, QStringLiteral("c8"));
    if (!self) co_return fail(kNotConnected);
    if (!named) co_return R::failure(named.error());
    if (!*named) co_return fail(QStringLiteral("WiFi名称写入失败"));

    AppLogger::info(QStringLiteral("提交网络配置"), kServiceTag);
    const auto committed = co_await setNode(QStringLiteral("netRemote.sys.net.commitChanges"), 1, QStringLiteral("u8"));
    if (!self) co_return fail(kNotConnected);
    if (!committed) co_return R::failure(committed.error());
    if (!*committed) co_return fail(QStringLiteral("网络配置提交失败"));
    co_return R::success({});
}

// Sends the password encrypted with the DAC's own RSA key: check the key status, wait if needed,
// read the key, encrypt, write. Once a step has set `failure`, the later ones are skipped and the
// error is logged in one place at the end.
QCoro::Task<BleOutcome<bool>> FsapiService::setWifiPassword(QString password) {
    using R = BleOutcome<bool>;
    QPointer<FsapiService> self(this);
    AppLogger::info(QStringLiteral("设置WiFi密码"), kServiceTag);
    std::optional<BleSetupError> failure;
    const auto status = co_await getRsaStatus();
    if (!self) co_return R::failure(BleSetupError::fsapi(kNotConnected));
    if (!status) failure = BleSetupError::fsapi(QStringLiteral("无法获取RSA状态"));
    // Only status 0 leads to a wait. Any other number goes straight to reading the key, where a
    // missing or malformed key ends the attempt.
    if (!failure && *status == 0) {
        AppLogger::info(QStringLiteral("RSA密钥生成中，等待就绪..."), kServiceTag);
        const bool ready = co_await waitForRsaReady();
        if (!self) co_return R::failure(BleSetupError::fsapi(kNotConnected));
        if (!ready) failure = BleSetupError::fsapi(QStringLiteral("RSA密钥生成超时"));
    }
    std::optional<QString> key;
    if (!failure) {
        key = co_await getRsaPublicKey();
        if (!self) co_return R::failure(BleSetupError::fsapi(kNotConnected));
        if (!key || key->isEmpty()) failure = BleSetupError::fsapi(QStringLiteral("无法获取RSA公钥"));
    }
    if (!failure) {
        const auto cipher = RsaEncryptionService::encryptPassword(*key, password);
        if (!cipher) {
            failure = cipher.error();
        } else {
            AppLogger::debug(QStringLiteral("密码已加密，长度: %1").arg(cipher->size()), kServiceTag);
            const auto set = co_await setNode(QStringLiteral("netRemote.sys.net.wlan.setPassphrase"), *cipher, QStringLiteral("c8"));
            if (!self) co_return R::failure(BleSetupError::fsapi(kNotConnected));
            if (set) {
                if (*set) AppLogger::info(QStringLiteral("✅ WiFi密码设置成功"), kServiceTag);
                // A refused write is passed on as success(false); configureWifiNetwork() turns it
                // into its own error message.
                co_return set;
            }
            failure = set.error();
        }
    }
    AppLogger::error(QStringLiteral("设置WiFi密码失败"), kServiceTag, failure->text());
    co_return R::failure(*failure);
}

// None covers both a failed read and a value that isn't a number, with the cause in the log.
// Callers see no difference, and waitForRsaReady() just polls again.
QCoro::Task<std::optional<qint64>> FsapiService::getRsaStatus() {
    AppLogger::info(QStringLiteral("获取RSA状态"), kServiceTag);
    const auto value = co_await getNode(QStringLiteral("netRemote.sys.rsa.status"));
    const auto n = value ? FsapiReply::integer(*value) : std::nullopt;
    if (!n) {
        AppLogger::error(QStringLiteral("获取RSA状态失败"), kServiceTag,
                         value ? QStringLiteral("RSA状态不是整数: ") + FsapiReply::valueText(*value) : value.error().text());
        co_return std::nullopt;
    }
    AppLogger::info(QStringLiteral("RSA状态: ") + (*n == 1 ? QStringLiteral("已就绪") : QStringLiteral("生成中")), kServiceTag);
    co_return n;
}

QCoro::Task<bool> FsapiService::waitForRsaReady() {
    AppLogger::info(QStringLiteral("等待RSA密钥生成"), kServiceTag);
    QPointer<FsapiService> self(this);
    const auto result = co_await pollUntil(
        [self]() {
            // The service pointer is passed as a parameter to a lambda without captures, so it
            // lives in the coroutine's own frame. If the service is gone by then, the fetch gives
            // none.
            return [](QPointer<FsapiService> s) -> QCoro::Task<std::optional<qint64>> {
                if (!s) co_return std::nullopt;
                co_return co_await s->getRsaStatus();
            }(self);
        },
        [](std::optional<qint64> v) { return v == 1; },
        [](std::optional<qint64> v) { return v ? QString::number(*v) : QStringLiteral("null"); }, QStringLiteral("RSA"),
        120'000);
    // A failed result also covers a service destroyed while polling, so false isn't always a real
    // timeout.
    if (!result) {
        AppLogger::error(QStringLiteral("等待RSA密钥超时"), kServiceTag, result.error().text());
        co_return false;
    }
    co_return true;
}

// Returns a key only if it is a non-empty text that passes isValidPublicKey(), so
// encryptPassword() is never handed anything else from here.
QCoro::Task<std::optional<QString>> FsapiService::getRsaPublicKey() {
    AppLogger::info(QStringLiteral("获取RSA公钥"), kServiceTag);
    const auto value = co_await getNode(QStringLiteral("netRemote.sys.rsa.publicKey"));
    QString error;
    if (!value) error = value.error().text();
    else if (value->typeId() != QMetaType::QString || value->toString().isEmpty()) error = QStringLiteral("公钥为空");
    else if (!RsaEncryptionService::isValidPublicKey(value->toString())) error = QStringLiteral("公钥格式无效");
    if (!error.isEmpty()) {
        AppLogger::error(QStringLiteral("获取RSA公钥失败"), kServiceTag, error);
        co_return std::nullopt;
    }
    AppLogger::info(QStringLiteral("公钥获取成功"), kServiceTag);
    co_return value->toString();
}

// Polls for up to 60 seconds and returns true only for Connected. Failed ends the polling too, so
// a refused connection is reported at once and not after the full wait; the caller gets false for
// that and for a timeout alike.
QCoro::Task<bool> FsapiService::waitForWifiConnection() {
    AppLogger::info(QStringLiteral("等待WiFi连接"), kServiceTag);
    QPointer<FsapiService> self(this);
    const auto result = co_await pollUntil(
        [self]() {
            return [](QPointer<FsapiService> s) -> QCoro::Task<std::optional<qint64>> {
                if (!s) co_return std::nullopt;
                const auto status = co_await s->getWifiConnectionStatus();
                // An unreadable status becomes none, which isDone doesn't accept, so one failed
                // read costs a round and not the whole wait.
                if (!status) co_return std::nullopt;
                co_return qint64(*status);
            }(self);
        },
        [](std::optional<qint64> v) { return v == qint64(WifiConnectionStatus::Connected) || v == qint64(WifiConnectionStatus::Failed); },
        [](std::optional<qint64> v) {
            return v ? WifiSetupValues::name(WifiConnectionStatus(*v)) : QStringLiteral("null");
        },
        QStringLiteral("WiFiConnection"), 60'000);
    if (!result) {
        AppLogger::error(QStringLiteral("等待WiFi连接超时"), kServiceTag, result.error().text());
        co_return false;
    }
    if (*result == qint64(WifiConnectionStatus::Connected)) {
        AppLogger::info(QStringLiteral("✅ WiFi连接成功"), kServiceTag);
        co_return true;
    }
    AppLogger::warning(QStringLiteral("❌ WiFi连接失败"), kServiceTag);
    co_return false;
}

QCoro::Task<std::optional<WifiConnectionStatus>> FsapiService::getWifiConnectionStatus() {
    AppLogger::info(QStringLiteral("获取WiFi连接状态"), kServiceTag);
    const auto value = co_await getNode(QStringLiteral("netRemote.sys.net.wlan.connectionstatus"));
    const auto n = value ? FsapiReply::integer(*value) : std::nullopt;
    if (!n) {
        AppLogger::error(QStringLiteral("获取连接状态失败"), kServiceTag, value ? FsapiReply::valueText(*value) : value.error().text());
        co_return std::nullopt;
    }
    const WifiConnectionStatus status = WifiSetupValues::connectionStatusFromValue(*n);
    AppLogger::info(QStringLiteral("连接状态: ") + WifiSetupValues::label(status), kServiceTag);
    co_return status;
}

QCoro::Task<std::optional<QString>> FsapiService::getDeviceIP() {
    AppLogger::info(QStringLiteral("获取设备IP地址"), kServiceTag);
    const auto value = co_await getNode(QStringLiteral("netRemote.sys.net.wlan.ip"));
    if (!value) {
        AppLogger::error(QStringLiteral("获取IP失败"), kServiceTag, value.error().text());
        co_return std::nullopt;
    }
    const auto n = FsapiReply::integer(*value);
    // 0 means that there is no address yet and is not logged as an error; waitForDeviceIP() asks
    // again.
    if (!n || *n == 0) co_return std::nullopt;
    // Narrowed to unsigned 32 bits so that the shifts below bring in no sign bits. The lowest byte
    // is printed first: 0x04030201 gives 1, 2, 3 and 4 in that order.
    const quint32 v = quint32(*n);
    // The value's bytes as they arrive, last byte first.
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(v & 255).arg((v >> 8) & 255).arg((v >> 16) & 255).arg((v >> 24) & 255);
    AppLogger::info(QStringLiteral("✅ 设备IP: ") + address, kServiceTag);
    co_return address;
}

QCoro::Task<std::optional<QString>> FsapiService::waitForDeviceIP() {
    QPointer<FsapiService> self(this);
    AppLogger::info(QStringLiteral("等待设备IP地址"), kServiceTag);
    // With reads that take no time this allows four tries, at 0, 2, 4 and 6 seconds. Slow reads
    // leave fewer, and a read begun before the deadline is still used if it ends after it.
    const qint64 deadline = m_clock.nowMs() + 8'000;
    while (m_clock.nowMs() < deadline) {
        const auto address = co_await getDeviceIP();
        if (!self) co_return std::nullopt;
        if (address && !address->trimmed().isEmpty() && address->trimmed() != u"0.0.0.0") {
            AppLogger::info(QStringLiteral("✅ 设备IP已就绪: ") + *address, kServiceTag);
            co_return address;
        }
        AppLogger::debug(QStringLiteral("设备IP暂未就绪，继续等待"), kServiceTag);
        co_await m_clock.sleep(2'000);
        if (!self) co_return std::nullopt;
    }
    AppLogger::warning(QStringLiteral("等待设备IP地址超时"), kServiceTag);
    co_return std::nullopt;
}

// Writes to the same node that enterSetupMode() sets, with 0xFFFFFFFF in place of a mode key. The
// value goes as qint64 so that it stays the positive 4294967295.
QCoro::Task<BleOutcome<bool>> FsapiService::exitSetupMode() {
    AppLogger::info(QStringLiteral("退出Setup模式"), kServiceTag);
    co_return co_await setNode(QStringLiteral("netRemote.sys.mode"), qint64(0xFFFFFFFF), QStringLiteral("u32"));
}

// Calls fetch every two seconds until isDone accepts a value. A fetch that gives none goes to
// isDone like any other value, so the callers' conditions decide whether to go on. The first fetch
// happens at once if timeoutMs is above 0: with 60,000 and instant replies there are 30 rounds,
// the last at 58 seconds.
QCoro::Task<BleOutcome<std::optional<qint64>>> FsapiService::pollUntil(
    std::function<QCoro::Task<std::optional<qint64>>()> fetch, std::function<bool(std::optional<qint64>)> isDone,
    std::function<QString(std::optional<qint64>)> describe, QString tag, qint64 timeoutMs) {
    QPointer<FsapiService> self(this);
    // Held apart from the object because the log line after the loop still reads the clock when
    // the service is gone and m_clock can't be reached.
    Clock& clock = m_clock;
    const qint64 start = clock.nowMs();
    AppLogger::debug(QStringLiteral("开始轮询，超时: %1s").arg(timeoutMs / 1000), tag);
    while (clock.nowMs() - start < timeoutMs) {
        const auto value = co_await fetch();
        if (isDone(value)) {
            AppLogger::info(QStringLiteral("轮询成功，结果: ") + describe(value), tag);
            co_return BleOutcome<std::optional<qint64>>::success(value);
        }
        AppLogger::debug(QStringLiteral("轮询中... 结果: ") + describe(value), tag);
        co_await clock.sleep(2'000);
        // Leaving the loop this way ends in the same timeout failure as running out of time, so
        // callers have one failure to handle.
        if (!self) break;
    }
    AppLogger::error(QStringLiteral("轮询超时: %1s").arg((clock.nowMs() - start) / 1000), tag);
    co_return BleOutcome<std::optional<qint64>>::failure(BleSetupError::timeout(QStringLiteral("轮询超时"), timeoutMs));
}
#include "moc_fsapi_service.cpp"
