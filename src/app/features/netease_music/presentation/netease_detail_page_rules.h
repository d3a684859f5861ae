#pragma once
#include "core/result/outcome.h"
#include "app_export.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include <QColor>
#include <QSet>
#include <QVariantMap>
#include <optional>

struct NetEaseSongRecord;

// What the album and artist pages decide alike: the rows of a further page
// that are new, the cards handed to the player, the top bar's pinned colour.

struct APP_EXPORT NetEaseDetailPageRules {
    // The songs of a further page with an id that is neither blank nor in `known`
    // (repeats inside the page stay: the known ids are taken once, before the page).
    static QList<NetEasePlaylistSong> newSongs(const QList<NetEasePlaylistSong>& page, const QSet<QString>& known);
    // Cards of `rows` starting at `start`, then the ones before it.
    static QList<NetEaseQueueCard> rotatedCards(const QList<NetEaseSongRecord>& rows, int start);
    // The first gradient colour else the base one, 38 % of the way to near black; a dark grey without either.
    static QColor pinnedHeaderColor(const std::optional<QColor>& colour);
    // The page's background from its cover's colours, top to bottom: the first colour (a dark grey
    // without one), that colour 55 % of the way to black, black.
    static QList<QColor> coverBackground(const QList<QColor>& gradient);
    // A failure as the page says it, in the page's language.
    static QString failureText(const Failure& failure, const QString& localeName);
};
