#include "data/services/preferences/dac_device_state_store.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {
const QString kDacConfiguredDevices = QStringLiteral("dac_configured_devices");
const QString kDacLastConfiguredDevice = QStringLiteral("dac_last_configured_device");
}  // namespace

Expected<QList<QJsonObject>, QString> DacDeviceStateStore::getConfiguredDeviceInfos() const {
    using Result = Expected<QList<QJsonObject>, QString>;
    const QString listText = m_store.value(kDacConfiguredDevices).toString();
    QList<QJsonObject> entries;
    if (!listText.trimmed().isEmpty()) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(listText.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            return Result::failure(QStringLiteral("dac_configured_devices is not a JSON list: ") + error.errorString());
        for (const QJsonValue& v : doc.array()) {
            if (!v.isObject()) return Result::failure(QStringLiteral("dac_configured_devices holds a non-object entry"));
            entries << v.toObject();
        }
    }
    if (entries.isEmpty()) {
        const QString lastText = m_store.value(kDacLastConfiguredDevice).toString();
        if (lastText.trimmed().isEmpty()) return Result::success({});
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(lastText.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return Result::failure(QStringLiteral("dac_last_configured_device is not a JSON map: ") + error.errorString());
        return Result::success({doc.object()});
    }
    QList<QJsonObject> unique;
    QSet<QByteArray> seen;
    for (const auto& entry : std::as_const(entries)) {
        const QByteArray key = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        if (seen.contains(key)) continue;
        seen.insert(key);
        unique << entry;
    }
    if (unique.size() < entries.size()) {
        QJsonArray array;
        for (const auto& entry : std::as_const(unique)) array.append(entry);
        m_store.setValue(kDacConfiguredDevices, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
        m_store.setValue(kDacLastConfiguredDevice,
                         QString::fromUtf8(QJsonDocument(unique.first()).toJson(QJsonDocument::Compact)));
    }
    return Result::success(unique);
}
