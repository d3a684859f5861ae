#pragma once
#include "app_export.h"
#include <QObject>
#include <memory>
#include <qqmlregistration.h>

class FavoritePlaybackDevice;
class FavoriteSourceSet;
class QJSEngine;
class QQmlEngine;
class StreamingServiceRegistry;

// What the favourites hub reads of the app: the sources for a region and
// the current player's identity. The root's one (AppFavoriteHubServices)
// works over the real session and device API; this base has no player.
class APP_EXPORT FavoriteHubServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FavoriteHubServices* create(QQmlEngine*, QJSEngine*);

    // Null without a device API behind the services.
    virtual std::unique_ptr<FavoriteSourceSet> buildSourceSet(bool chinaMusicRegion);
    // Null without a player behind the services.
    virtual FavoritePlaybackDevice* playbackDevice() { return nullptr; }
    // The streaming services the hub's streaming tabs reach; null without any.
    virtual StreamingServiceRegistry* streamingServices() { return nullptr; }
    // Ready flag, serial and address of the current player: a change reloads every source.
    virtual QString environmentKey() const { return QStringLiteral("false||"); }
    // The device API's base URL for covers; empty without a device.
    Q_INVOKABLE virtual QString coverBaseUrl() const { return {}; }

signals:
    // The current player or its link changed.
    void deviceChanged();

protected:
    explicit FavoriteHubServices(QObject* parent = nullptr) : QObject(parent) {}
};
