#pragma once
#include "app_export.h"
#include "presentation/screens/settings/app_version_source.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

// The version page: the installed version and build, a silent check on
// opening, and an explicit check on a tap that reports its answer and offers
// the update dialog. Answers that arrive after the page went are dropped.
class APP_EXPORT AppVersionPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppVersionSource* versionSource READ versionSource WRITE setVersionSource NOTIFY versionSourceChanged REQUIRED)
    // "v1.0.0 (1)"; empty until read.
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    // True when the package information could not be read.
    Q_PROPERTY(bool versionUnknown READ versionUnknown NOTIFY changed)
    // A catalogue key, or empty before anything is known.
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool newVersionAvailable READ newVersionAvailable NOTIFY changed)

public:
    explicit AppVersionPageController(QObject* parent = nullptr);

    AppVersionSource* versionSource() const { return m_source; }
    void setVersionSource(AppVersionSource* source);
    QString versionText() const { return m_versionText; }
    bool versionUnknown() const { return m_versionUnknown; }
    QString statusKey() const { return m_statusKey; }
    bool checking() const { return m_checking; }
    bool newVersionAvailable() const { return m_newVersion; }

    // Reads the version and checks silently, side by side.
    Q_INVOKABLE void start();
    // Ignored while a check runs. `serverError` is the text of a refused manifest.
    Q_INVOKABLE void checkForUpdate(const QString& serverError = {});
    // The update dialog the explicit check opened was closed.
    Q_INVOKABLE void updateDialogClosed();

signals:
    void versionSourceChanged();
    void changed();
    // A toast: a catalogue key and its one argument (may be empty).
    void toastRequested(const QString& key, const QString& argument);
    void updateDialogRequested(const QVariantMap& data, bool forced);

private:
    void setStatus(const QString& key, bool newVersion);

    QPointer<AppVersionSource> m_source;
    QString m_versionText;
    bool m_versionUnknown = false;
    QString m_statusKey;
    bool m_checking = false;
    bool m_newVersion = false;
};
