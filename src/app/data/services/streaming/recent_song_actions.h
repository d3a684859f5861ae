#pragma once
#include "app_export.h"
#include <QString>

// What a service's own song sheet shows, and which of the caller's entries it adds.
struct APP_EXPORT StreamingSongSheetRequest {
    QString songId;
    QString title;
    QString artist;
    QString album;
    QString artwork;
    bool isFavorite = false;
    bool showFavoriteAction = true;
    bool offersArtist = true;
    bool offersAlbum = true;
    bool offersRemove = false;
    // What a service's own actions can use when the caller knows it.
    QString singerId;
    QString albumId;
    QString extraId;  // the song's favourite entry
};

// The caller's entries a service sheet can hand back.
namespace StreamingSongSheetChoice {
inline const QString kArtist = QStringLiteral("artist");
inline const QString kAlbum = QStringLiteral("album");
inline const QString kRemove = QStringLiteral("remove");
}  // namespace StreamingSongSheetChoice
