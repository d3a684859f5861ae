#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <optional>

class DatabaseHelper;
class DeviceCommandTransport;
class PreferencesUtils;
enum class WebSocketConnectionStatus;

// Favourite songs and albums, followed artists (HTTP first, the WebSocket
// when HTTP fails, its reply paired later by request id), and the favourite
// of a song a streaming app plays on the player. A confirmed song favourite
// is mirrored into the device's music table when that table exists.
class APP_EXPORT FavoriteCommands : public QObject {
    Q_OBJECT
public:
    FavoriteCommands(DeviceCommandTransport& transport, PreferencesUtils& preferences, DatabaseHelper* database,
                     QObject* parent = nullptr);

    // `collect`: 1 favourite, 0 remove. `preferHttp` false goes straight to the WebSocket.
    QCoro::Task<Outcome<>> collectSongViaWebSocket(int collect, QString songName, QString songPath,
                                              std::optional<qint64> startOffset = std::nullopt,
                                              std::optional<qint64> trackId = std::nullopt, bool preferHttp = true);
    QCoro::Task<Outcome<>> collectAlbumViaWebSocket(QString albumName, std::optional<QString> artistName, int collect,
                                               bool preferHttp = true);
    QCoro::Task<Outcome<>> collectArtistViaWebSocket(QString artistName, int collect, bool preferHttp = true);
    // The device's favourite state after the change; none when it failed.
    // An empty album, artist or cover is sent as empty text.
    QCoro::Task<std::optional<bool>> externalFavoriteViaHttp(QString album, QString artist, QString coverUrl, int collect,
                                                             QString songId, QString songName, QString songPath,
                                                             QString source);

signals:
    // A song favourite was confirmed over the WebSocket (the new state), or
    // refused (the state to restore).
    void collectSuccess(const QString& songName, bool isFavorite);
    void collectFailure(const QString& songName, bool restoreFavorite);
    // The player confirmed a song, album or artist favourite change over the
    // WebSocket, after the local copy was updated.
    void collectChanged();

private:
    QString newRequestId(const QString& prefix, const QString& hashed) const;
    QCoro::Task<Outcome<>> collectSongOverWebSocket(int collect, QString songName, QString songPath,
                                               std::optional<qint64> startOffset, std::optional<qint64> trackId);
    bool sendPending(const QString& kind, const QString& requestId, const QByteArray& frame, const QJsonObject& entry,
                     const QString& label);
    void handleRequestCompleted(const QString& kind, const QString& requestId, bool success, const QJsonObject& entry);
    void handleWebSocketStatus(WebSocketConnectionStatus status);
    void mirrorSongFavorite(const QJsonObject& entry);
    void mirrorAlbumOrArtist(const QString& kind, const QJsonObject& entry);

    DeviceCommandTransport& m_transport;
    PreferencesUtils& m_preferences;
    DatabaseHelper* m_database = nullptr;
    // Ids this object sent over the WebSocket, per reply kind; a lost session fails them.
    QHash<QString, QStringList> m_sentRequestIds;
};
