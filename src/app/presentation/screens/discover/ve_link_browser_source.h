#pragma once
#include "app_export.h"
#include "data/models/storage/ve_link_directory.h"
#include "data/models/storage/ve_link_storage.h"
#include "data/services/device_api/api_family_results.h"
#include <QCoroTask>
#include <QObject>
#include <qqmlregistration.h>

class CurrentDeviceSource;
class DeviceVeLinkRepository;
class QJSEngine;
class QQmlEngine;

// The storage-link browser's way to the player. Tests derive a fake; with no
// repository every call fails as "backend unavailable".
class APP_EXPORT VeLinkBrowserSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: QML would build its own instead of asking create().
    explicit VeLinkBrowserSource(DeviceVeLinkRepository* repository, CurrentDeviceSource* devices = nullptr,
                                 QObject* parent = nullptr);
    static VeLinkBrowserSource* create(QQmlEngine*, QJSEngine*);

    // Who the current player is ("serial|address"), empty without one.
    virtual QString deviceKey() const;
    // Whether the current player answers on its HTTP main connection now.
    virtual bool deviceOnline() const;

    virtual QCoro::Task<ApiResult<QList<VeLinkStorage>>> storages();
    virtual QCoro::Task<ApiResult<VeLinkDirectory>> browse(QString storageId, QString path, int page, bool refresh);
    virtual QCoro::Task<ApiDone> play(QString storageId, QString path);

    // The code the browser shows for a failure: the player's storage-link
    // code when it sent one, else "BACKEND_UNAVAILABLE".
    static QString errorCode(const ApiError& error);

signals:
    // The current player or its link changed.
    void deviceStateChanged();

private:
    DeviceVeLinkRepository* m_repository;
    CurrentDeviceSource* m_devices;
};
