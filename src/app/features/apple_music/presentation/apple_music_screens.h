#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class Clock;
class CurrentDeviceCommands;
class PreferencesPlugin;
class SearchPlayCommands;
class WebSocketService;
struct AppleMusicClients;

// What the Apple Music pages stand on: the service's clients (the player's
// routes, its tokens, the API client) and the player's realtime channel for
// the tiles' playback frames. Without clients the pages show the sign-in.
class APP_EXPORT AppleMusicScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    AppleMusicScreens(AppleMusicClients* clients, WebSocketService* socket, CurrentDeviceCommands* session = nullptr,
                      QObject* parent = nullptr)
        : QObject(parent), m_clients(clients), m_socket(socket), m_session(session) {}
    // The root's service, found in the registry.
    static AppleMusicScreens* create(QQmlEngine*, QJSEngine*);

    AppleMusicClients* clients() const { return m_clients; }
    WebSocketService* socket() const { return m_socket; }
    // Holds the player's realtime link while the section is open: its tiles follow the player's frames.
    void holdRealtime();
    void releaseRealtime();
    // The root's keep-queue search play, preference store and clock, for the search page.
    void useRootPieces(SearchPlayCommands* searchPlay, PreferencesPlugin* store, Clock* clock) {
        m_searchPlay = searchPlay;
        m_store = store;
        m_clock = clock;
    }
    SearchPlayCommands* searchPlay() const { return m_searchPlay; }
    PreferencesPlugin* store() const { return m_store; }
    Clock* clock() const { return m_clock; }

private:
    AppleMusicClients* m_clients;
    WebSocketService* m_socket;  // the root's, outlives the pages
    CurrentDeviceCommands* m_session;
    SearchPlayCommands* m_searchPlay = nullptr;
    PreferencesPlugin* m_store = nullptr;
    Clock* m_clock = nullptr;
};
