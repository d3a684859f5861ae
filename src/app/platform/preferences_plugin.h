#pragma once
#include "platform/platform_plugin.h"
#include "window/window_restore.h"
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
    // The file is read whole and rewritten whole on every change. The
    // largest value the app writes, the remembered devices, is about 15 KB
    // and the whole file a few tens of KB, so 4 MiB leaves a hundredfold room
    // while a file past it would cost its size several times over in memory
    // and on every save: such a file is set aside as
    // "<file>.oversized" and the app starts from its defaults.
    static constexpr qint64 kMaxFileBytes = WindowRestore::kMaxPreferencesBytes;
    // One value's bound, past which it is neither stored nor read back: a
    // text, or a list's texts together, of 256 Ki units (the largest text the
    // app writes is a library batch's request kept for its resend, up to
    // 128 KiB), a list of 1,000 texts, a key of 256.
    static constexpr qsizetype kMaxTextUnits = 256 * 1024;
    static constexpr qsizetype kMaxListItems = 1000;
    static constexpr qsizetype kMaxKeyUnits = 256;
    static QString oversizedFilePath(const QString& filePath) { return filePath + QStringLiteral(".oversized"); }

    // Opens (or starts) the store at `filePath`; empty means in memory.
    explicit PreferencesPlugin(QString filePath = {}, QObject* parent = nullptr);
    static void registerWith(PluginRegistrar* registrar);
    static QString defaultFilePath();
    QString pluginName() const override { return QStringLiteral("PreferencesPlugin"); }

    bool contains(const QString& key) const { return m_values.contains(key); }
    // Invalid QVariant when absent.
    QVariant value(const QString& key) const;
    QStringList keys() const { return m_values.keys(); }

    // Accepts bool, integers, double, QString and QStringList within the
    // bounds above; false for anything else or when the file could not be
    // written: the store then keeps what it had, in memory as in the file.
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
    static bool withinBounds(const QString& key, const QJsonValue& value);
    // Moves the file (whatever it is) to `aside`, replacing what was there.
    bool setAside(const QString& aside) const;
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
