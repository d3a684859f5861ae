#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class Clock;
class KugouMusicService;
class PhotoLibraryPlugin;
class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// What the Kugou login and account screens reach of the root: the service's
// client (null when built without one), the preference store and the
// desktop's picture picker.
class APP_EXPORT KugouAccountLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    KugouAccountLinks(KugouMusicService* service, PreferencesPlugin& preferences, QObject* parent = nullptr);
    static KugouAccountLinks* create(QQmlEngine*, QJSEngine*);

    KugouMusicService* service() const { return m_service; }
    PreferencesPlugin& preferences() const { return m_preferences; }
    // The registered picker, or null (no picker on this desktop).
    PhotoLibraryPlugin* photoLibrary() const;

private:
    KugouMusicService* m_service;
    PreferencesPlugin& m_preferences;
};
