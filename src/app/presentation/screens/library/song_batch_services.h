#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class Clock;
class LocalLibraryBatchGateway;
class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// What the songs tab's batch actions reach: the batch gateway of the current
// player, the store that keeps an unfinished whole-library task per serial,
// the clock of their polls and whether commands can be sent. The root's one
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
    virtual Clock& clock();
    virtual bool isPrimaryControlAvailable() const { return false; }

protected:
    // On the root's clock (a test hands a fake).
    explicit SongBatchServices(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}

private:
    Clock& m_clock;
};
