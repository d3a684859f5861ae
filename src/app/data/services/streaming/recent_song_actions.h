#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// A row the caller puts on a service's song sheet: choosing it closes the
// sheet and hands `key` back to the caller, which then runs its action.
struct APP_EXPORT StreamingSongSheetOption {
    QString key;
    QString label;
    QString iconAsset;
    bool operator==(const StreamingSongSheetOption&) const = default;
};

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
    // When given (even empty) these replace the sheet's own rows; the additional ones follow either.
    std::optional<QList<StreamingSongSheetOption>> options;
    QList<StreamingSongSheetOption> additionalOptions;
};

// The caller's entries a service sheet can hand back.
namespace StreamingSongSheetChoice {
inline const QString kArtist = QStringLiteral("artist");
inline const QString kAlbum = QStringLiteral("album");
inline const QString kRemove = QStringLiteral("remove");
}  // namespace StreamingSongSheetChoice
