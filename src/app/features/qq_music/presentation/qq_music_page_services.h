#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class MusicProvider;
class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;
class QqMusicService;

// What the QQ Music section reads of the app: the registry's QQ Music service
// (the player's client, play path and page state) and the playback the song
// rows follow. Without a root (a bare QML test) it has neither.
class APP_EXPORT QqMusicPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    QqMusicPageServices(QqMusicService* service, MusicProvider* music, QObject* parent = nullptr);
    static QqMusicPageServices* create(QQmlEngine*, QJSEngine*);

    QqMusicService* service() const { return m_service; }
    MusicProvider* music() const { return m_music; }
    // The app's preference store (the search history); none in a bare QML test.
    PreferencesPlugin* preferenceStore() const { return m_store; }
    void usePreferenceStore(PreferencesPlugin* store) { m_store = store; }

signals:
    // Another player became current.
    void playerChanged();

private:
    QqMusicService* m_service;
    MusicProvider* m_music;
    PreferencesPlugin* m_store = nullptr;
};
