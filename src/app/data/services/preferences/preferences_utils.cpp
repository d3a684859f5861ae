/*
 * Keeps device records, the current serial, the connection history, home layout lists and the play
 * type in a key-value store. Device records are stored as JSON text under two keys, the lists as
 * string lists and the rest as plain text. Reads pass through readText or readList, which check
 * the stored type before a value is used. Saving the last connected device writes its own key
 * first and then folds the same record into the recent list, so the two stay in step. Both the
 * recent list and a rename identify a device by serial where both sides have one, and by address
 * otherwise.
 */
#include "data/services/preferences/preferences_utils.h"
#include "data/models/device/stored_device_name.h"
#include "core/async/clock.h"
#include "core/json/ordered_json.h"
#include "core/net/normalize_device_identifier.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include "core/log/log_categories.h"

namespace {
// These strings name values that earlier runs have stored. Changing one leaves the old value
// behind under its old key, and the setting then reads as absent.
const QString kLastDevice = QStringLiteral("last_connected_device");
const QString kRecentDevices = QStringLiteral("recent_devices");
const QString kDeviceSn = QStringLiteral("device_sn");
const QString kConnectionHistory = QStringLiteral("device_connection_history");
const QString kHomeSections = QStringLiteral("home_sections_config_v1");
const QString kHomeShortcuts = QStringLiteral("home_shortcuts_config_v1");
const QString kHomeQuickApps = QStringLiteral("home_quick_apps_selected_v1");
const QString kPlayType = QStringLiteral("play_type");

QString outcome(bool ok) { return ok ? QStringLiteral("成功") : QStringLiteral("失败"); }

// noquote keeps QDebug from putting quotation marks around the line and escaping characters in it.
void debug(const QString& line) { qCDebug(lcPreferences).noquote() << line; }

// A valid serial is a non-empty JSON string; anything else is none.
std::optional<QString> readSn(const QJsonObject& record) {
    // The type is checked first, so a numeric serial such as 123 counts as none and identity falls
    // back to the address.
    const QJsonValue v = record.value(QStringLiteral("sn"));
    if (v.isString() && !v.toString().isEmpty()) return v.toString();
    return std::nullopt;
}

QString address(const QJsonObject& record) { return record.value(QStringLiteral("address")).toString(); }

// A saved device's members in the stored order; members beyond the known ones follow.
OrderedJson orderedSavedDevice(const QJsonObject& record) {
    // QJsonObject iterates its keys in sorted order, which would put "address" before "name", so
    // the wanted order has to be spelled out. A record with "address", "name" and "zone" comes out
    // as name, address, zone.
    static const QStringList order{QStringLiteral("name"),  QStringLiteral("address"),
                                   QStringLiteral("port"),  QStringLiteral("lastConnectedTime"),
                                   QStringLiteral("model"), QStringLiteral("sn")};
    OrderedJson ordered;
    for (const auto& key : order)
        if (record.contains(key)) ordered.set(key, record.value(key));
    // This second pass carries members missing from the list above, so rewriting a record, as a
    // rename does, loses none of them.
    for (auto it = record.begin(); it != record.end(); ++it)
        if (!order.contains(it.key())) ordered.set(it.key(), it.value());
    return ordered;
}

QString devicesJson(const QList<QJsonObject>& devices) {
    QList<OrderedJson> ordered;
    ordered.reserve(devices.size());
    for (const auto& d : devices) ordered.append(orderedSavedDevice(d));
    return QString::fromUtf8(OrderedJson::listToJson(ordered));
}

// Used for log text. Going through QVariant lets a port stored as the number 80 or as the string
// "80" print alike; a missing one prints 0.
QString portText(const QJsonObject& record) {
    return QString::number(record.value(QStringLiteral("port")).toVariant().toLongLong());
}
}  // namespace

PreferencesUtils::PreferencesUtils(PreferencesPlugin& store, Clock& clock) : m_store(store), m_clock(clock) {}

// Logs once per instance and does nothing more; later calls return at the flag, so methods can
// call it freely before touching the store.
void PreferencesUtils::init() {
    if (m_initialized) return;
    m_initialized = true;
    debug(QStringLiteral("[PreferencesUtils] 初始化完成"));
}

std::optional<QString> PreferencesUtils::readText(const QString& key) {
    init();
    const QVariant v = m_store.value(key);
    if (!v.isValid()) return std::nullopt;
    // The type must match exactly, with no conversion: a number stored under a text key is logged
    // and read as absent. The value itself stays in the store.
    if (v.typeId() != QMetaType::QString) {
        qCWarning(lcPreferences).noquote() << "[PreferencesUtils] ignoring a damaged value of" << key;
        return std::nullopt;
    }
    return v.toString();
}

QStringList PreferencesUtils::readList(const QString& key) {
    init();
    const QVariant v = m_store.value(key);
    // An unset key and a stored empty list both come back as an empty list, so callers cannot tell
    // them apart.
    if (!v.isValid()) return {};
    if (v.typeId() != QMetaType::QStringList) {
        qCWarning(lcPreferences).noquote() << "[PreferencesUtils] ignoring a damaged value of" << key;
        return {};
    }
    return v.toStringList();
}

QString PreferencesUtils::savedDeviceJson(const QJsonObject& record) {
    return QString::fromUtf8(orderedSavedDevice(record).toJson());
}

std::optional<QJsonObject> PreferencesUtils::getLastConnectedDevice() {
    const auto text = readText(kLastDevice);
    if (!text) {
        debug(QStringLiteral("[VevizOzuvivu] 没有找到最后连接的设备记录"));
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Text can parse without error and still not be an object, for example "[]". There errorString
    // would describe no error, hence the separate message below.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        debug(QStringLiteral("[VevizOzuvivu] 获取最后连接设备失败: ") +
              (error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object")));
        return std::nullopt;
    }
    const QJsonObject record = doc.object();
    debug(QStringLiteral("[VevizOzuvivu] 获取最后连接设备: ") + record.value(QStringLiteral("name")).toString() +
          QStringLiteral(" (") + address(record) + u':' + portText(record) + u')');
    return record;
}

bool PreferencesUtils::saveLastConnectedDevice(const QString& deviceName, const QString& addr, int port,
                                               const std::optional<QString>& model, const std::optional<QString>& sn) {
    // The capped name goes into the record, so the last-device key and the recent list hold the
    // same text.
    const QString name = StoredDeviceName::capped(deviceName);
    // The time is written with milliseconds and without a zone offset, so the stored text alone
    // does not tell which zone the clock used.
    QJsonObject record{{QStringLiteral("name"), name},
                       {QStringLiteral("address"), addr},
                       {QStringLiteral("port"), port},
                       {QStringLiteral("lastConnectedTime"),
                        m_clock.now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))}};
    // An empty model or serial is left out instead of being stored as "", so a member that is
    // present here has content.
    if (model && !model->isEmpty()) record.insert(QStringLiteral("model"), *model);
    if (sn && !sn->isEmpty()) record.insert(QStringLiteral("sn"), *sn);
    init();
    const bool ok = m_store.setValue(kLastDevice, savedDeviceJson(record));
    if (!ok) debug(QStringLiteral("[VevizOzuvivu] 保存最后连接设备失败: the store was not written"));
    const QString modelPart = model ? QStringLiteral(" - ") + *model : QString();
    debug(QStringLiteral("[VevizOzuvivu] 保存最后连接设备: ") + name + QStringLiteral(" (") + addr + u':' +
          QString::number(port) + modelPart + QStringLiteral(") ") + outcome(ok));
    // Runs even when the write above failed. The returned value covers the last-device key alone;
    // a failure to save the recent list is just logged.
    updateRecentDevices(record);
    return ok;
}

void PreferencesUtils::updateRecentDevices(const QJsonObject& record) {
    QList<QJsonObject> devices = getRecentDevices();
    QJsonObject copy = record;
    // A connection may come without a serial. The first remembered entry at the same address that
    // has one then lends it, so the known serial is not lost when that entry is replaced below.
    if (!readSn(copy)) {
        for (const auto& d : devices)
            if (address(d) == address(copy) && readSn(d)) {
                copy.insert(QStringLiteral("sn"), *readSn(d));
                break;
            }
    }
    const auto sn = readSn(copy);
    // Two serials outrank the address. With S1 remembered at address A, a new record S1 at address
    // B replaces it, while a new S2 at address A leaves it in place. If either side lacks a
    // serial, equal addresses make them the same device.
    devices.removeIf([&](const QJsonObject& d) {
        const auto other = readSn(d);
        if (sn && other) return *other == *sn;
        return address(d) == address(copy);
    });
    // The newest device goes to the front, so the trim below cuts the oldest from the end: with 50
    // others remembered, the 51st entry drops out.
    devices.prepend(copy);
    if (devices.size() > kMaxRecentDevices) devices.resize(kMaxRecentDevices);
    if (!saveRecentDevices(devices))
        debug(QStringLiteral("[VevizOzuvivu] 更新最近使用设备列表失败: the store was not written"));
}

// Removes the last-device key and leaves the recent list as it is.
bool PreferencesUtils::clearLastConnectedDevice() {
    init();
    const bool ok = m_store.remove(kLastDevice);
    debug(ok ? QStringLiteral("[VevizOzuvivu] 已清除最后连接设备记录")
             : QStringLiteral("[VevizOzuvivu] 清除最后连接设备记录失败: the store was not written"));
    return ok;
}

QList<QJsonObject> PreferencesUtils::getRecentDevices() {
    const auto text = readText(kRecentDevices);
    if (!text) {
        debug(QStringLiteral("[VevizOzuvivu] 没有找到最近使用的设备记录"));
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    QList<QJsonObject> devices;
    QString failure;
    if (error.error != QJsonParseError::NoError) failure = error.errorString();
    else if (!doc.isArray()) failure = QStringLiteral("not a JSON array");
    else
        for (const auto& item : doc.array()) {
            // One bad entry rejects the whole list: for an array holding an object and then 5, the
            // object already collected is dropped too and the caller gets an empty list.
            if (!item.isObject()) {
                failure = QStringLiteral("an entry is not an object");
                break;
            }
            devices.append(item.toObject());
        }
    if (!failure.isEmpty()) {
        debug(QStringLiteral("[VevizOzuvivu] 获取最近使用设备列表失败: ") + failure);
        return {};
    }
    debug(QStringLiteral("[VevizOzuvivu] 获取最近使用设备列表: ") + QString::number(devices.size()) +
          QStringLiteral("个设备"));
    return devices;
}

// Stores the list as given. Duplicates and the size limit are handled in updateRecentDevices, not
// here.
bool PreferencesUtils::saveRecentDevices(const QList<QJsonObject>& devices) {
    init();
    const bool ok = m_store.setValue(kRecentDevices, devicesJson(devices));
    debug(QStringLiteral("[VevizOzuvivu] 保存最近使用设备列表(") + QString::number(devices.size()) +
          QStringLiteral("个): ") + outcome(ok));
    return ok;
}

bool PreferencesUtils::updateDeviceName(const QString& addr, const QString& name, const std::optional<QString>& sn) {
    const bool bySerial = sn && !sn->isEmpty();
    // With a serial on both sides the address is ignored, so a device that changed address is
    // still found, and another device now at the old address is not renamed.
    auto sameDevice = [&](const QJsonObject& d) {
        const auto other = readSn(d);
        if (bySerial && other) return *other == *sn;
        return address(d) == addr;
    };
    // Starts as true because finding no matching record is not a failure; a failed write to either
    // key turns it false.
    bool result = true;
    if (auto last = getLastConnectedDevice(); last && sameDevice(*last)) {
        last->insert(QStringLiteral("name"), name);
        result = m_store.setValue(kLastDevice, savedDeviceJson(*last));
        debug(QStringLiteral("[PreferencesUtils] 更新最后连接设备名称: ") + name + u' ' + outcome(result));
    }
    QList<QJsonObject> devices = getRecentDevices();
    for (auto& d : devices) {
        if (!sameDevice(d)) continue;
        d.insert(QStringLiteral("name"), name);
        // The whole list is written back after the first match is renamed, and the loop ends
        // there, so later matches keep their names.
        const bool ok = saveRecentDevices(devices);
        result = result && ok;
        debug(QStringLiteral("[PreferencesUtils] 更新最近使用设备列表中的设备名称: ") + name + u' ' + outcome(ok));
        break;
    }
    return result;
}

bool PreferencesUtils::saveDeviceSn(const QString& sn) {
    const auto normal = normalizeDeviceIdentifier(sn);
    // A serial that does not normalize is refused before the store is touched, so the one saved
    // earlier stays.
    if (!normal) {
        debug(QStringLiteral("[PreferencesUtils] 忽略无效设备SN码"));
        return false;
    }
    init();
    const bool ok = m_store.setValue(kDeviceSn, *normal);
    debug(QStringLiteral("[PreferencesUtils] 保存设备SN码 ") + *normal + u' ' + outcome(ok));
    return ok;
}

std::optional<QString> PreferencesUtils::getDeviceSn() {
    const auto stored = readText(kDeviceSn);
    const auto normal = stored ? normalizeDeviceIdentifier(*stored) : std::nullopt;
    // Reading also repairs the store: a value that does not normalize is removed, and one that
    // differs from its normal form is rewritten. The caller gets the normal form whether or not
    // that rewrite succeeds.
    if (stored && !normal) {
        m_store.remove(kDeviceSn);
        debug(QStringLiteral("[PreferencesUtils] 已清理无效设备SN码"));
    } else if (normal && *normal != *stored) {
        m_store.setValue(kDeviceSn, *normal);
    }
    debug(QStringLiteral("[PreferencesUtils] 获取设备SN码 ") + normal.value_or(QStringLiteral("null")));
    return normal;
}

bool PreferencesUtils::addDeviceConnectionHistory(const QString& entry) {
    QStringList history = readList(kConnectionHistory);
    // Moves a known entry to the front instead of listing it twice: adding B to A, B, C gives B,
    // A, C. A new entry on a full list of 20 pushes out the last one.
    history.removeOne(entry);
    history.prepend(entry);
    while (history.size() > kMaxConnectionHistory) history.removeLast();
    const bool ok = m_store.setValue(kConnectionHistory, history);
    debug(QStringLiteral("[PreferencesUtils] 添加设备连接历史 ") + entry + u' ' + outcome(ok));
    return ok;
}

QStringList PreferencesUtils::getDeviceConnectionHistory() { return readList(kConnectionHistory); }

// The home lists are stored and returned as given, in the caller's order, with no check of their
// entries.
QStringList PreferencesUtils::getHomeSectionsConfig() { return readList(kHomeSections); }
bool PreferencesUtils::saveHomeSectionsConfig(const QStringList& config) {
    init();
    return m_store.setValue(kHomeSections, config);
}
QStringList PreferencesUtils::getHomeShortcutsConfig() { return readList(kHomeShortcuts); }
bool PreferencesUtils::saveHomeShortcutsConfig(const QStringList& config) {
    init();
    return m_store.setValue(kHomeShortcuts, config);
}

QStringList PreferencesUtils::getHomeQuickAppsSelection() {
    const QStringList apps = readList(kHomeQuickApps);
    debug(QStringLiteral("[PreferencesUtils] 获取首页快捷应用 ") + QString::number(apps.size()) + QStringLiteral(" 项"));
    return apps;
}
bool PreferencesUtils::saveHomeQuickAppsSelection(const QStringList& selection) {
    init();
    const bool ok = m_store.setValue(kHomeQuickApps, selection);
    debug(QStringLiteral("[PreferencesUtils] 保存首页快捷应用 ") + QString::number(selection.size()) +
          QStringLiteral(" 项 ") + outcome(ok));
    return ok;
}

bool PreferencesUtils::savePlayType(const QString& type) {
    init();
    const bool ok = m_store.setValue(kPlayType, type);
    debug(QStringLiteral("[PreferencesUtils] 保存播放类型 ") + type + u' ' + outcome(ok));
    return ok;
}

QString PreferencesUtils::getPlayType() {
    // The fallback covers an absent value or one of the wrong type. A stored empty text is
    // present, so it is returned as empty.
    const QString type = readText(kPlayType).value_or(QStringLiteral("default"));
    debug(QStringLiteral("[PreferencesUtils] 获取播放类型 ") + type);
    return type;
}

