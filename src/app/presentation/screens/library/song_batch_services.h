#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class LocalLibraryBatchGateway;
class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// What the songs tab's batch actions reach: the batch gateway of the current
// player, the store that keeps an unfinished whole-library task per serial,
// and whether commands can be sent. The root's one
// (AppSongBatchServices) works over the real device API; this base has no
// player behind it.
class APP_EXPORT SongBatchServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // QML takes the root's instance, never a new one.
    static SongBatchServices* create(QQmlEngine*, QJSEngine*);

    virtual LocalLibraryBatchGateway* gateway() { return nullptr; }
    virtual PreferencesPlugin* taskStore() { return nullptr; }
    virtual bool isPrimaryControlAvailable() const { return false; }

protected:
    explicit SongBatchServices(QObject* parent = nullptr) : QObject(parent) {}
};
