#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// How a plain list page draws its rows (QML reads `StreamingRowStyle.Album`);
// each service's page gives each style its own look.
namespace StreamingRowStyle {
Q_NAMESPACE_EXPORT(APP_EXPORT)
QML_ELEMENT
enum Value {
    Song,      // a song: its cover, title, artist and play mark
    Album,     // an album
    Playlist,  // a playlist
    Singer,    // a singer or artist, behind a round picture
    Card,      // a card of a grid two a row: its cover over its words
    SmallCard  // a card of a grid three a row
};
Q_ENUM_NS(Value)
}  // namespace StreamingRowStyle
