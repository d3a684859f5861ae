#pragma once
#include "app_export.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class MyApp;

// What the now-playing page's song actions need of the current player, as
// plain calls: the root wires them to the session and the command families,
// tests to scripted answers. Every call answers on the UI event loop.
struct APP_EXPORT PlayerSongGateway {
    struct ExternalFavorite {
        QString album;
        QString artist;
        QString coverUrl;
        bool collect = false;
        QString songId;
        QString title;
        QString songPath;
        QString package;
    };
    struct SongEdit {
        QString title;
        QString artist;
        QString album;
        QString genre;
    };

    std::function<bool()> deviceConnected;
    std::function<bool()> webSocketConnected;
    // The last accepted now-playing snapshot of the session.
    std::function<std::optional<NowPlayingSnapshot>()> latestSnapshot;
    // The device's favourite state after the change; none when refused.
    std::function<QCoro::Task<std::optional<bool>>(ExternalFavorite)> externalFavorite;
    std::function<QCoro::Task<bool>(bool collect, QString title, QString path, std::optional<qint64> startOffset,
                                    std::optional<qint64> trackId)>
        collectSong;
    std::function<QCoro::Task<bool>(QString title, QString path, int trackId)> addToQueue;
    std::function<QCoro::Task<bool>(int playlistId, QString path, int trackId)> addToCustomPlaylist;
    std::function<bool()> supportsEditSongInformation;
    // A fresh capability probe: whether song editing is declared; none without capabilities.
    std::function<QCoro::Task<std::optional<bool>>()> probeEditSongInformation;
    std::function<QCoro::Task<bool>(SongEdit edit, QString path, int trackId)> editSongInformation;
    std::function<QCoro::Task<std::optional<CurrentPlaylistItem>>()> currentPlayingMusic;
    // The QQ Music app's quality key for the current song; none (and `error`
    // filled) when the device gives no valid quality list.
    std::function<QCoro::Task<std::optional<QString>>(QString* error)> qqCurrentSongQualityKey;

    static PlayerSongGateway forRoot(MyApp& root);
};
