#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class UpdateDownloadProvider;
class VersionService;

// What the settings pages ask about the app's own version: the installed one
// and what the update manifest offers. Tests derive a fake.
class APP_EXPORT AppVersionSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Installed {
        QString version;
        QString buildNumber;
    };
    struct UpdateCheck {
        enum class Kind { failed, latest, newer };
        Kind kind = Kind::failed;
        QString error;      // failed: why, as the user may read it
        QVariantMap data;   // newer: the manifest's version data, for the update dialog
        bool forced = false;
    };

    // Null service: the version is unknown and every check fails.
    AppVersionSource(VersionService* service, UpdateDownloadProvider* downloads, QObject* parent = nullptr);
    static AppVersionSource* create(QQmlEngine*, QJSEngine*);

    // None when the package information cannot be read.
    virtual QCoro::Task<std::optional<Installed>> installed();
    // A manifest reply other than 200 or 1, or one without data, fails with `serverError`.
    virtual QCoro::Task<UpdateCheck> checkForUpdate(QString serverError = {});
    // Whether a newer version is known; any failure answers false.
    QCoro::Task<bool> newerVersionOffered();

private:
    VersionService* m_service;
    UpdateDownloadProvider* m_downloads;
};
