#pragma once
#include "app_export.h"
#include "presentation/screens/settings/app_version_source.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

// The Settings tab's own state: the version row (installed version, then a
// silent check for a newer one) and the rules its rows show.
class APP_EXPORT SettingsScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppVersionSource* versionSource READ versionSource WRITE setVersionSource NOTIFY versionSourceChanged REQUIRED)
    // A catalogue key for the version row, or empty when `versionText` applies.
    Q_PROPERTY(QString versionTextKey READ versionTextKey NOTIFY versionChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionChanged)
    Q_PROPERTY(bool newVersionAvailable READ newVersionAvailable NOTIFY versionChanged)

public:
    enum class InstalledVersion { reading, known, unreadable };
    struct VersionRow {
        QString key;
        QString text;
        bool operator==(const VersionRow&) const = default;
    };
    // The update status while a newer version is known, else "v" and the
    // installed version, else a placeholder.
    static VersionRow versionRow(bool newVersion, InstalledVersion state, const QString& version);
    // The catalogue key of a theme's name (ThemeProvider::AppTheme as int).
    Q_INVOKABLE static QString themeNameKey(int theme);

    explicit SettingsScreenController(QObject* parent = nullptr);

    AppVersionSource* versionSource() const { return m_versionSource; }
    void setVersionSource(AppVersionSource* source);
    QString versionTextKey() const { return row().key; }
    QString versionText() const { return row().text; }
    bool newVersionAvailable() const { return m_newVersion; }

    // Reads the installed version, then checks silently.
    Q_INVOKABLE void start();
    // Only marks the version row; runs on start, on return to the foreground
    // and when the version page closes. Overlapping runs each write their answer.
    Q_INVOKABLE void checkForUpdateSilently();

signals:
    void versionSourceChanged();
    void versionChanged();

private:
    VersionRow row() const { return versionRow(m_newVersion, m_installed, m_version); }
    void setNewVersion(bool value);

    QPointer<AppVersionSource> m_versionSource;
    InstalledVersion m_installed = InstalledVersion::reading;
    QString m_version;
    bool m_newVersion = false;
};
