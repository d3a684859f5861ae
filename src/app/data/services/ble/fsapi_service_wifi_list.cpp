#include "core/async/clock.h"
#include "data/services/ble/app_logger.h"
#include "data/services/ble/fsapi_protocol.h"
#include "data/services/ble/fsapi_service.h"
#include <QMetaObject>
#include <QPointer>

namespace {
const QString kScanNode = QStringLiteral("netRemote.sys.net.wlan.scan");

bool isEvenHex(const QString& s) {
    if (s.isEmpty() || s.size() % 2 != 0) return false;
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

// Some DACs list an SSID as hex text; it is shown decoded only when that
// gives printable text.
QString decodeHexSsid(const QString& ssid) {
    if (!isEvenHex(ssid)) return ssid;
    const auto decoded = FsapiReply::strictUtf8(QByteArray::fromHex(ssid.toLatin1()));
    if (!decoded) return ssid;
    for (QChar c : *decoded) {
        const ushort u = c.unicode();
        if (!((u >= 0x20 && u <= 0x7E) || u > 0x9F)) return ssid;
    }
    return *decoded;
}

BleOutcome<qint64> integerField(const QVariantList& fields, int i) {
    if (i >= fields.size() || !fields.at(i).isValid()) return BleOutcome<qint64>::success(0);
    if (const auto n = FsapiReply::integer(fields.at(i))) return BleOutcome<qint64>::success(*n);
    return BleOutcome<qint64>::failure(BleSetupError::format(QStringLiteral("type 'List<int>' is not a subtype of type 'int'")));
}
}  // namespace

BleOutcome<WifiNetwork> FsapiService::parseWifiFields(const QVariantList& fields) {
    WifiNetwork entry;
    if (!fields.isEmpty()) {
        const QVariant& v = fields.at(0);
        if (v.typeId() == QMetaType::QString) entry.ssid = v.toString();
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            entry.ssid = FsapiReply::utf8OrLatin1(b);
        }
    }
    if (!entry.ssid.isEmpty()) entry.ssid = decodeHexSsid(entry.ssid);
    const auto privacy = integerField(fields, 1);
    if (!privacy) return BleOutcome<WifiNetwork>::failure(privacy.error());
    const auto wps = integerField(fields, 2);
    if (!wps) return BleOutcome<WifiNetwork>::failure(wps.error());
    entry.privacy = *privacy;
    entry.wpsCapability = *wps;
    entry.encrypted = entry.privacy != 0;
    return BleOutcome<WifiNetwork>::success(entry);
}

QCoro::Task<QList<WifiNetwork>> FsapiService::setupGetWifiList() {
    QPointer<FsapiService> self(this);
    Clock& clock = m_clock;
    AppLogger::info(QStringLiteral("Setup模式获取WiFi列表"), QStringLiteral("FsapiService"));
    auto scanDone = std::make_shared<bool>(false);
    const auto listening = QObject::connect(this, &FsapiService::wifiScanStatus, this, [scanDone](qint64 status) {
        if (status == 0) *scanDone = true;
    });
    const qint64 start = clock.nowMs();
    while (!*scanDone && clock.nowMs() - start < 6'000) {
        co_await clock.sleep(500);
        if (!self) co_return {};
    }
    QObject::disconnect(listening);
    if (!*scanDone) {
        co_await setNode(kScanNode, 1, QStringLiteral("u8"));
        if (!self) co_return {};
        const qint64 since = clock.nowMs();
        while (clock.nowMs() - since < 30'000) {
            const auto value = co_await getNode(kScanNode);
            if (!self) co_return {};
            if (value && FsapiReply::integer(*value) == 0) break;
            co_await clock.sleep(800);
            if (!self) co_return {};
        }
    }
    const auto list = co_await wifiListUsingListNext();
    if (!list) co_return {};
    co_return *list;
}

QCoro::Task<BleOutcome<QList<WifiNetwork>>> FsapiService::wifiListUsingListNext() {
    using R = BleOutcome<QList<WifiNetwork>>;
    QPointer<FsapiService> self(this);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto reply = co_await send(FsapiProtocol::buildGetListRequest(FsapiProtocol::kListFromStart));
        if (!self) co_return R::success({});
        if (!reply) {
            if (attempt == 1) continue;
            co_return R::failure(reply.error());
        }
        if (reply->status == 1) co_return R::success({});
        if (reply->status == 0) co_return co_await parseWifiListFromResponse(*reply);
        if (attempt == 2) break;
        co_await setNode(kScanNode, 1, QStringLiteral("u8"));
        if (!self) co_return R::success({});
        co_await m_clock.sleep(2'000);
        if (!self) co_return R::success({});
    }
    co_return R::success({});
}

QCoro::Task<BleOutcome<QList<WifiNetwork>>> FsapiService::parseWifiListFromResponse(FsapiReply first) {
    using R = BleOutcome<QList<WifiNetwork>>;
    QPointer<FsapiService> self(this);
    if (!first.key) co_return R::success({});
    QList<WifiNetwork> entries;
    quint32 key = *first.key;
    if (first.fields && !first.fields->isEmpty()) {
        auto entry = parseWifiFields(*first.fields);
        if (!entry) co_return R::failure(entry.error());
        (*entry).key = key;
        entries.append(*entry);
    }
    for (int item = 2; item <= kMaxWifiNetworks; ++item) {
        const auto reply = co_await send(FsapiProtocol::buildGetListRequest(key));
        if (!self) co_return R::success(entries);
        if (!reply) {
            if (reply.error().isTimeout()) break;
            co_return R::failure(reply.error());
        }
        if (reply->status == 1 || !reply->fields || reply->fields->isEmpty() || !reply->key) break;
        auto entry = parseWifiFields(*reply->fields);
        if (!entry) co_return R::failure(entry.error());
        key = *reply->key;
        (*entry).key = key;
        entries.append(*entry);
    }
    co_return R::success(entries);
}
