#include "platform/preferences_plugin.h"
#include "platform/plugin_registry.h"
#include "window/start_file_read.h"
#include "core/common/text_limits.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cmath>
#include "core/log/log_categories.h"

PreferencesPlugin::PreferencesPlugin(QString filePath, QObject* parent)
    : PlatformPlugin(parent), m_filePath(std::move(filePath)) {
    reload();
}

void PreferencesPlugin::registerWith(PluginRegistrar* registrar) {
    registrar->addPlugin(std::make_unique<PreferencesPlugin>(defaultFilePath()));
}

QString PreferencesPlugin::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

void PreferencesPlugin::reload() {
    m_values = {};
    if (m_filePath.isEmpty()) return;
    const StartFileRead file = StartFileRead::regularFile(m_filePath, kMaxFileBytes);
    switch (file.status) {
    case StartFileRead::Status::missing: return;
    case StartFileRead::Status::unreadable:
        qCWarning(lcPreferences).noquote() << "[Preferences] cannot read the preference file";
        return;
    case StartFileRead::Status::notRegular: {
        // A folder, pipe, socket or device of that name is never opened: it could block the start.
        const bool moved = setAside(m_filePath + QStringLiteral(".corrupt"));
        qCWarning(lcPreferences).noquote() << QStringLiteral("[Preferences] preference file is not a regular file; %1, starting with defaults")
                                                  .arg(moved ? QStringLiteral("set aside") : QStringLiteral("could not be set aside"));
        return;
    }
    case StartFileRead::Status::tooLarge: {
        // Kept for inspection; the first save writes a fresh file of the defaults.
        const QString aside = oversizedFilePath(m_filePath);
        const bool moved = setAside(aside);
        qCWarning(lcPreferences).noquote()
            << QStringLiteral("[Preferences] preference file of %1 bytes is past its %2-byte bound; %3, starting with defaults")
                   .arg(file.size)
                   .arg(kMaxFileBytes)
                   .arg(moved ? QStringLiteral("set aside as ") + QFileInfo(aside).fileName()
                              : QStringLiteral("could not be set aside"));
        return;
    }
    case StartFileRead::Status::read: break;
    }
    const QByteArray& bytes = file.bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the damaged file for inspection and start afresh.
        setAside(m_filePath + QStringLiteral(".corrupt"));
        qCWarning(lcPreferences).noquote() << "[Preferences] preference file unreadable, set aside:" << error.errorString();
        return;
    }
    m_values = doc.object();
    // A value past its bound, one the app could not have written, reads as absent; the next save drops it.
    QStringList dropped;
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (withinBounds(it.key(), it.value())) {
            ++it;
            continue;
        }
        dropped << TextLimits::elided(it.key(), 64);
        it = m_values.erase(it);
    }
    if (!dropped.isEmpty())
        qCWarning(lcPreferences).noquote() << "[Preferences] stored values past their bound dropped:" << dropped.join(u", ");
}

bool PreferencesPlugin::setAside(const QString& aside) const {
    QFile::remove(aside);
    return QFile::rename(m_filePath, aside);
}

bool PreferencesPlugin::withinBounds(const QString& key, const QJsonValue& value) {
    if (key.size() > kMaxKeyUnits) return false;
    if (value.isString()) return value.toString().size() <= kMaxTextUnits;
    // Nothing the store writes is an object: one read from the file would only be carried along.
    if (!value.isArray()) return value.isBool() || value.isDouble();
    const QJsonArray list = value.toArray();
    if (list.size() > kMaxListItems) return false;
    qsizetype units = 0;
    for (const QJsonValue& item : list) units += item.toString().size();
    return units <= kMaxTextUnits;
}

QVariant PreferencesPlugin::value(const QString& key) const {
    const QJsonValue v = m_values.value(key);
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 9.0e15) return static_cast<qint64>(d);
        return d;
    }
    case QJsonValue::String: return v.toString();
    case QJsonValue::Array: {
        QStringList list;
        for (const auto& item : v.toArray()) list.append(item.toString());
        return list;
    }
    default: return {};
    }
}

bool PreferencesPlugin::setValue(const QString& key, const QVariant& value) {
    QJsonValue json;
    switch (value.typeId()) {
    case QMetaType::Bool: json = value.toBool(); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: json = value.toLongLong(); break;
    case QMetaType::Double:
    case QMetaType::Float: json = value.toDouble(); break;
    case QMetaType::QString: json = value.toString(); break;
    case QMetaType::QStringList: json = QJsonArray::fromStringList(value.toStringList()); break;
    default: return false;
    }
    if (!withinBounds(key, json)) {
        qCWarning(lcPreferences).noquote() << "[Preferences] a value past its bound is not stored:"
                                           << TextLimits::elided(key, 64);
        return false;
    }
    if (m_values.value(key) == json) return true;
    const QJsonObject stored = m_values;
    m_values.insert(key, json);
    return commit(stored, {key});
}

bool PreferencesPlugin::remove(const QString& key) {
    if (!m_values.contains(key)) return true;
    const QJsonObject stored = m_values;
    m_values.remove(key);
    return commit(stored, {key});
}

bool PreferencesPlugin::clear() {
    const QJsonObject stored = m_values;
    m_values = {};
    return commit(stored, stored.keys());
}

bool PreferencesPlugin::commit(const QJsonObject& stored, const QStringList& changed) {
    // A change the file did not take is taken back: memory shows what is
    // stored, and no later write of another key carries it to the file.
    if (!m_filePath.isEmpty() && !writeFile()) {
        m_values = stored;
        return false;
    }
    for (const auto& key : changed) emit valueChanged(key);
    return true;
}

// Every step is checked: a full disk must leave the old file in place (the
// caller hears false), never a cut-off one.
bool PreferencesPlugin::writeFile() {
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    // Unbuffered: a failed write is seen here, before commit() could rename
    // a partial file over the good one.
    const QByteArray bytes = QJsonDocument(m_values).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return writeFailed(file.errorString(), bytes.size());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Read before cancelWriting() and commit() put their own words in its place.
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();  // drops the temporary file; the old one stays
        return writeFailed(reason, bytes.size());
    }
    if (!file.commit()) return writeFailed(file.errorString(), bytes.size());
    m_lastFailure = WriteFailure::none;
    m_lastError.clear();
    return true;
}

bool PreferencesPlugin::writeFailed(const QString& reason, qint64 bytes) {
    // The disk says which of the two usual causes it was; anything else is told as a plain failure.
    const QStorageInfo disk(QFileInfo(m_filePath).absolutePath());
    if (disk.isValid() && disk.isReadOnly()) m_lastFailure = WriteFailure::readOnly;
    else if (disk.isValid() && disk.bytesAvailable() <= bytes) m_lastFailure = WriteFailure::diskFull;
    else m_lastFailure = WriteFailure::other;
    m_lastError = reason;
    qCWarning(lcPreferences).noquote() << "[Preferences] preference file not saved:" << reason;
    return false;
}
#include "moc_preferences_plugin.cpp"
