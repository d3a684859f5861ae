#include "data/services/preferences/dac_device_state_store.h"
#include "core/json/ordered_json.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
const QString kDacConfiguredDevices = QStringLiteral("dac_configured_devices");
const QString kDacLastConfiguredDevice = QStringLiteral("dac_last_configured_device");

// The keys of a record as it is written; a key outside this list (an older
// app's) follows them. Records are held as QJsonObject, which sorts its keys.
const QStringList kDacRecordKeyOrder{
    QStringLiteral("name"),         QStringLiteral("address"),      QStringLiteral("port"),
    QStringLiteral("netRemotePort"), QStringLiteral("netRemoteScheme"), QStringLiteral("fsapiPath"),
    QStringLiteral("model"),        QStringLiteral("displayAlias"), QStringLiteral("modelName"),
    QStringLiteral("modelFamily"),  QStringLiteral("firmwareVersion"), QStringLiteral("sn"),
    QStringLiteral("bleRemoteId"),  QStringLiteral("bluetoothName"), QStringLiteral("ssid"),
    QStringLiteral("configuredAt")};

OrderedJson dacOrderedRecord(const QJsonObject& record) {
    OrderedJson out;
    for (const QString& key : kDacRecordKeyOrder)
        if (record.contains(key)) out.set(key, record.value(key));
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!kDacRecordKeyOrder.contains(it.key())) out.set(it.key(), it.value());
    return out;
}
}  // namespace

Expected<QList<QJsonObject>, QString> DacDeviceStateStore::getConfiguredDeviceInfos() const {
    using Result = Expected<QList<QJsonObject>, QString>;
    const auto read = readRecords();
    if (!read.ok()) return read;
    const QList<QJsonObject> unique = deduplicate(*read);
    if (unique.size() < read->size()) writeRecords(unique);
    return Result::success(unique);
}

namespace {
std::optional<QDateTime> dacSavedTime(const QJsonObject& record) {
    const auto text = DacDeviceStateStore::textValue(record, QStringLiteral("configuredAt"));
    if (!text) return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // Six fractional digits: Qt reads three at most.
    if (!t.isValid() && text->size() > 23) t = QDateTime::fromString(text->left(23), Qt::ISODateWithMs);
    return t.isValid() ? std::optional(t) : std::nullopt;
}

QJsonObject dacMergedRecord(const QJsonObject& older, const QJsonObject& newer) {
    QJsonObject merged = older;
    for (auto it = newer.begin(); it != newer.end(); ++it) merged.insert(it.key(), it.value());
    return merged;
}
}  // namespace

QList<QJsonObject> DacDeviceStateStore::deduplicate(const QList<QJsonObject>& records) {
    QList<QJsonObject> out;
    for (const QJsonObject& record : records) {
        const auto kept = std::find_if(out.begin(), out.end(), [&](const QJsonObject& r) { return matches(record, r); });
        if (kept == out.end()) {
            out << record;
            continue;
        }
        // Equal or unknown times keep the record already placed as the newer.
        const auto placedAt = dacSavedTime(*kept), ownAt = dacSavedTime(record);
        const bool recordIsNewer = ownAt && (!placedAt || *placedAt < *ownAt);
        *kept = recordIsNewer ? dacMergedRecord(*kept, record) : dacMergedRecord(record, *kept);
    }
    return out;
}

QJsonObject DacDeviceStateStore::recordFor(const ServiceInfo& entry, const QString& fsapiPath,
                                           const std::optional<QString>& netRemoteScheme, const SaveValues& values,
                                           const QDateTime& now) {
    const auto attribute = [&](const char* key) -> std::optional<QString> {
        const QString v = entry.attributes.value(QLatin1String(key)).trimmed();
        return v.isEmpty() ? std::nullopt : std::optional(v);
    };
    // Not given: the entry's attribute; given empty: left out.
    const auto pick = [&](const std::optional<QString>& given, const char* attributeKey) -> std::optional<QString> {
        if (!given) return attributeKey ? attribute(attributeKey) : std::nullopt;
        const QString v = given->trimmed();
        return v.isEmpty() ? std::nullopt : std::optional(v);
    };
    const auto alias = pick(values.displayAlias, "dacDisplayAlias");
    const auto modelName = pick(values.modelName, "dacModelName");
    const auto family = pick(values.modelFamily, "dacModelFamily");
    const auto firmware = pick(values.firmwareVersion, "dacFirmwareVersion");
    QJsonObject r{{"name", entry.name}, {"address", entry.address}, {"port", entry.port},
                  {"netRemotePort", entry.port >= 1 ? entry.port : 443}};
    if (const QString scheme = netRemoteScheme.value_or(QString()).trimmed(); !scheme.isEmpty()) r.insert("netRemoteScheme", scheme);
    r.insert("fsapiPath", fsapiPath.trimmed().isEmpty() ? QStringLiteral("/fsapi") : fsapiPath);
    r.insert("model", family ? QJsonValue(*family) : entry.model ? QJsonValue(*entry.model) : QJsonValue());
    const auto put = [&](const char* key, const std::optional<QString>& v) {
        if (v) r.insert(QLatin1String(key), *v);
    };
    put("displayAlias", alias);
    put("modelName", modelName);
    put("modelFamily", family);
    put("firmwareVersion", firmware);
    r.insert("sn", entry.sn ? QJsonValue(*entry.sn) : QJsonValue());
    put("bleRemoteId", pick(values.bleRemoteId, nullptr));
    put("bluetoothName", pick(values.bluetoothName, nullptr));
    put("ssid", pick(values.ssid, nullptr));
    r.insert("configuredAt", now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    return r;
}

Expected<bool, QString> DacDeviceStateStore::saveConfiguredDevice(const ServiceInfo& entry, const QString& fsapiPath,
                                                                  const std::optional<QString>& netRemoteScheme,
                                                                  const SaveValues& values, const QDateTime& now) const {
    using Result = Expected<bool, QString>;
    if (!isDacEntry(entry)) return Result::success(false);
    const auto stored = readRecords();
    if (!stored) return Result::failure(stored.error());
    const QJsonObject record = recordFor(entry, fsapiPath, netRemoteScheme, values, now);
    QJsonObject toStore = record;
    QList<QJsonObject> kept;
    bool merged = false;
    for (const QJsonObject& r : *stored) {
        if (!matches(record, r)) {
            kept << r;
            continue;
        }
        if (!merged) toStore = dacMergedRecord(r, record);
        merged = true;
    }
    kept.prepend(toStore);
    writeRecords(kept);
    return Result::success(true);
}

Expected<QList<QJsonObject>, QString> DacDeviceStateStore::readRecords() const {
    using Result = Expected<QList<QJsonObject>, QString>;
    const QString listText = m_store.value(kDacConfiguredDevices).toString();
    if (!listText.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(listText.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return Result::failure(QStringLiteral("dac_configured_devices is not a JSON list: ") + error.errorString());
        QList<QJsonObject> entries;
        for (const QJsonValue& v : doc.array()) {
            if (!v.isObject()) return Result::failure(QStringLiteral("dac_configured_devices holds a non-object entry"));
            entries << v.toObject();
        }
        if (!entries.isEmpty()) return Result::success(entries);
    }
    const QString lastText = m_store.value(kDacLastConfiguredDevice).toString();
    if (lastText.trimmed().isEmpty()) return Result::success({});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(lastText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return Result::failure(QStringLiteral("dac_last_configured_device is not a JSON map: ") + error.errorString());
    return Result::success({doc.object()});
}

void DacDeviceStateStore::writeRecords(const QList<QJsonObject>& records) const {
    if (records.isEmpty()) {
        m_store.remove(kDacConfiguredDevices);
        m_store.remove(kDacLastConfiguredDevice);
        return;
    }
    QList<OrderedJson> ordered;
    for (const auto& r : records) ordered << dacOrderedRecord(r);
    m_store.setValue(kDacConfiguredDevices, QString::fromUtf8(OrderedJson::listToJson(ordered)));
    m_store.setValue(kDacLastConfiguredDevice, QString::fromUtf8(ordered.first().toJson()));
}

bool DacDeviceStateStore::isDacEntry(const ServiceInfo& entry) {
    if (entry.model.value_or(QString()).trimmed().toUpper().startsWith(u"DAC-")) return true;
    return entry.name.trimmed().toUpper().contains(u"DAC-");
}

QJsonObject DacDeviceStateStore::probeRecord(const ServiceInfo& entry) {
    QJsonObject probe{{"name", entry.name}, {"address", entry.address}, {"port", entry.port}};
    probe.insert("model", entry.model ? QJsonValue(*entry.model) : QJsonValue());
    probe.insert("sn", entry.sn ? QJsonValue(*entry.sn) : QJsonValue());
    return probe;
}

std::optional<QString> DacDeviceStateStore::textValue(const QJsonObject& record, const QString& key) {
    const QJsonValue v = record.value(key);
    if (!v.isString() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toString().trimmed();
}

std::optional<qint64> DacDeviceStateStore::intValue(const QJsonObject& record, const QString& key) {
    const QJsonValue v = record.value(key);
    if (v.isDouble() && v.toDouble() == std::floor(v.toDouble())) return qint64(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<QString> DacDeviceStateStore::normalizeMatchName(const std::optional<QString>& name) {
    if (!name) return std::nullopt;
    QString n = *name;
    if (n.startsWith(u"Control") && n.size() > 7) n = n.mid(7).trimmed();
    return n.toLower();
}

bool DacDeviceStateStore::matches(const QJsonObject& a, const QJsonObject& b) {
    for (const char* decisive : {"bleRemoteId", "sn"}) {
        const auto x = textValue(a, QLatin1String(decisive)), y = textValue(b, QLatin1String(decisive));
        if (x && y) return *x == *y;
    }
    const auto ba = normalizeMatchName(textValue(a, QStringLiteral("bluetoothName")));
    const auto bb = normalizeMatchName(textValue(b, QStringLiteral("bluetoothName")));
    if (ba && bb && *ba == *bb) return true;
    const auto aa = textValue(a, QStringLiteral("address")), ab = textValue(b, QStringLiteral("address"));
    if (aa && ab && *aa == *ab) return true;
    const auto na = normalizeMatchName(textValue(a, QStringLiteral("name")));
    const auto nb = normalizeMatchName(textValue(b, QStringLiteral("name")));
    return na && nb && *na == *nb;
}

Expected<std::optional<QJsonObject>, QString> DacDeviceStateStore::findConfiguredDeviceInfo(const ServiceInfo& entry) const {
    using Result = Expected<std::optional<QJsonObject>, QString>;
    if (!isDacEntry(entry)) return Result::success(std::nullopt);
    const auto records = readRecords();
    if (!records) return Result::failure(records.error());
    const QJsonObject probe = probeRecord(entry);
    for (const QJsonObject& r : *records)
        if (matches(probe, r)) return Result::success(r);
    return Result::success(std::nullopt);
}

Expected<bool, QString> DacDeviceStateStore::removeConfiguredDevice(const ServiceInfo& entry) const {
    using Result = Expected<bool, QString>;
    if (!isDacEntry(entry)) return Result::success(false);
    const auto records = readRecords();
    if (!records) return Result::failure(records.error());
    const QJsonObject probe = probeRecord(entry);
    QList<QJsonObject> kept;
    for (const QJsonObject& r : *records)
        if (!matches(probe, r)) kept << r;
    writeRecords(kept);
    return Result::success(kept.size() != records->size());
}

Expected<ServiceInfo, QString> DacDeviceStateStore::saveDisplayAlias(const ServiceInfo& entry, const QString& alias) const {
    using Result = Expected<ServiceInfo, QString>;
    if (entry.address.trimmed().isEmpty()) return Result::failure(QStringLiteral("DAC网络地址未知，无法保存名称"));
    const auto stored = readRecords();
    if (!stored) return Result::failure(stored.error());
    QList<QJsonObject> records = *stored;
    const QJsonObject probe = probeRecord(entry);
    bool found = false;
    for (QJsonObject& r : records) {
        if (!matches(probe, r)) continue;
        r.insert(QStringLiteral("displayAlias"), alias);
        found = true;
    }
    if (!found) {
        QJsonObject added = probe;
        added.insert(QStringLiteral("displayAlias"), alias);
        added.insert(QStringLiteral("netRemotePort"), entry.port);
        records.append(added);
    }
    writeRecords(records);
    ServiceInfo renamed = entry;
    renamed.name = alias;
    renamed.attributes.insert(QStringLiteral("dacDisplayAlias"), alias);
    return Result::success(renamed);
}

std::optional<ServiceInfo> DacDeviceStateStore::deviceFromInfo(const QJsonObject& record, const QDateTime& now) {
    const auto address = textValue(record, QStringLiteral("address"));
    if (!address) return std::nullopt;
    const auto alias = textValue(record, QStringLiteral("displayAlias"));
    const auto modelName = textValue(record, QStringLiteral("modelName"));
    const auto family = textValue(record, QStringLiteral("modelFamily"));
    const auto model = textValue(record, QStringLiteral("model"));
    const auto firmware = textValue(record, QStringLiteral("firmwareVersion"));
    QMap<QString, QString> attributes{{QStringLiteral("dacConfigured"), QStringLiteral("true")}};
    if (alias) attributes.insert(QStringLiteral("dacDisplayAlias"), *alias);
    if (modelName) attributes.insert(QStringLiteral("dacModelName"), *modelName);
    if (family || model) attributes.insert(QStringLiteral("dacModelFamily"), family ? *family : *model);
    if (firmware) attributes.insert(QStringLiteral("dacFirmwareVersion"), *firmware);
    const QString name = alias ? *alias : textValue(record, QStringLiteral("name")).value_or(model.value_or(*address));
    const auto port = intValue(record, QStringLiteral("netRemotePort"));
    const auto savedAt = textValue(record, QStringLiteral("configuredAt"));
    const QDateTime when = savedAt ? QDateTime::fromString(*savedAt, Qt::ISODateWithMs) : QDateTime();
    return ServiceInfo(attributes, name, QStringLiteral("_vsnctrl._tcp"), *address, *address,
                       port && *port >= 1 ? *port : 443, family ? family : model,
                       textValue(record, QStringLiteral("sn")), when.isValid() ? when : now, false);
}

Expected<QList<ServiceInfo>, QString> DacDeviceStateStore::getConfiguredDevices(const QDateTime& now) const {
    using Result = Expected<QList<ServiceInfo>, QString>;
    const auto records = getConfiguredDeviceInfos();
    if (!records) return Result::failure(records.error());
    QList<ServiceInfo> out;
    for (const QJsonObject& r : *records)
        if (auto d = deviceFromInfo(r, now)) out << *d;
    return Result::success(out);
}
