#pragma once
#include "app_export.h"
#include <QStringList>

// Which playlist categories stand as the playlist tab's chips (at most 8):
// the chips kept in their order while the player still offers them, free
// places filled in the player's order, and a category picked in the filter
// sheet placed third (replacing the last chip when all 8 are taken).
namespace QqMusicQuickPlaylistFilters {
inline constexpr int kMaxChips = 8;
// `offered`: the filter ids of the player's reply, in its order (empty ids are skipped).
APP_EXPORT QStringList resolve(const QStringList& offered, const QStringList& current,
                               const QString& selectedFromSheetId = {});
}  // namespace QqMusicQuickPlaylistFilters
