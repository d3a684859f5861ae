#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/library/search_history_model.h"
#include "data/models/playback/search_play_result.h"
#include "data/models/device/service_capabilities.h"
#include "data/services/session/device_endpoint_identity.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the Search tab and its results use: the search history, the identity
// of the current player, the search state to clear and the plays of hits. The root's one (AppSearchTabServices)
// works over the real repository, session and search; tests override these.
// This base is a tab with nothing behind it.
class APP_EXPORT SearchTabServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // QML takes the root's instance, never a new one.
    static SearchTabServices* create(QQmlEngine*, QJSEngine*);

    virtual void initializeHistory() {}
    // Newest first, at most 20.
    virtual QList<SearchHistoryModel> searchHistory() { return {}; }
    // The failure's text, or none.
    virtual std::optional<QString> deleteSearchHistory(const QString&) { return std::nullopt; }
    virtual std::optional<QString> clearAllSearchHistory() { return std::nullopt; }
    // None without a current player.
    virtual std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const { return std::nullopt; }
    virtual std::optional<QString> storedDeviceSn() { return std::nullopt; }
    virtual void clearSearch() {}
    // Commands can go to the current player (a session online over HTTP).
    virtual bool isPrimaryControlAvailable() const { return false; }
    // Plays a hit while the player keeps its queue.
    virtual QCoro::Task<SearchPlayResult> playSearchSong(QJsonObject item, QString requestId, QString source);
    // Puts a hit after the current song, the player's queue kept.
    virtual QCoro::Task<SearchPlayResult> insertSearchSongNext(QJsonObject item, QString requestId, QString source);
    // The older way: the local hits replace the player's queue and `index`
    // starts. The failure's text, or none once the song was started.
    virtual QCoro::Task<std::optional<QString>> playLocalQueue(int index, QList<MusicModel> queue);
    // Opens the player's Spotify app on a track link; false when the player refused.
    virtual QCoro::Task<bool> launchSpotify(QString deepLink);
    // True once the player's now playing shows `mediaId` (at most 25 s).
    virtual QCoro::Task<bool> waitForStreamingPlayback(QString mediaId, QString title);
    // The current player's known capabilities; none until read.
    virtual std::optional<ServiceCapabilities> serviceCapabilities() const { return std::nullopt; }
    // Reads them in the background.
    virtual void resolveServiceCapabilities() {}

protected:
    explicit SearchTabServices(QObject* parent = nullptr) : QObject(parent) {}

signals:
    // The current player, its link or its serial changed.
    void deviceChanged();
};
