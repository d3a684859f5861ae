#pragma once
#include "platform/platform_plugin.h"
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

class PluginRegistrar;

// The key-value preference store. Values keep their kind across a restart:
// bool, whole number (qint64), double, text and list of texts. The file is
// JSON, rewritten atomically on every change; with no file path the store
// lives in memory only (tests).
class APP_EXPORT PreferencesPlugin : public PlatformPlugin {
    Q_OBJECT
public:
    // Opens (or starts) the store at `filePath`; empty means in memory.
    explicit PreferencesPlugin(QString filePath = {}, QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    static QString defaultFilePath();
    QString pluginName() const override { return QStringLiteral("PreferencesPlugin"); }

    bool contains(const QString& key) const { return m_values.contains(key); }
    // Invalid QVariant when absent.
    QVariant value(const QString& key) const;
    QStringList keys() const { return m_values.keys(); }

    // Accepts bool, integers, double, QString and QStringList; false for
    // anything else or when the file could not be written: the store then
    // keeps what it had, in memory as in the file.
    bool setValue(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    bool clear();

    // Why the last save failed, as the user is told; none once a save went through.
    enum class WriteFailure { none, diskFull, readOnly, other };
    WriteFailure lastWriteFailure() const { return m_lastFailure; }
    // The system's own words for it, for the log.
    QString lastWriteError() const { return m_lastError; }

    // Reads the file again (another store instance wrote it).
    void reload();
    const QString& filePath() const { return m_filePath; }

signals:
    void valueChanged(const QString& key);

private:
    // Writes the file after a change from `stored`; takes the change back when it fails.
    bool commit(const QJsonObject& stored, const QStringList& changed);
    bool writeFile();
    // Notes why the file was not written (`bytes`: what it needed) and logs it.
    bool writeFailed(const QString& reason, qint64 bytes);

    QString m_filePath;
    QJsonObject m_values;
    WriteFailure m_lastFailure = WriteFailure::none;
    QString m_lastError;
};
