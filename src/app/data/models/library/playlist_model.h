#pragma once
#include <QString>
#include <QStringList>

// A playlist row of the my-playlists screen, built from a PlaylistItem.
struct PlaylistModel {
    QString id;  // the playlist id in decimal
    QString name;
    qint64 songCount = 0;
    QString artworkPath;  // local default artwork
    QStringList coverUrls;
    bool operator==(const PlaylistModel&) const = default;
};
