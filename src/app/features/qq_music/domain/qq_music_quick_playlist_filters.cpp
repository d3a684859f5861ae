/*
 * Builds the chip list in three passes over plain id lists, with no state kept between calls.
 */
#include "features/qq_music/domain/qq_music_quick_playlist_filters.h"
#include <QSet>

namespace QqMusicQuickPlaylistFilters {

QStringList resolve(const QStringList& offered, const QStringList& current, const QString& selectedFromSheetId) {
    QSet<QString> known;
    for (const QString& id : offered)
        if (!id.isEmpty()) known.insert(id);
    QStringList out;
    for (const QString& id : current) {
        if (out.size() >= kMaxChips) break;
        // Drops chips no longer offered, and repeated ids.
        if (known.contains(id) && !out.contains(id)) out.append(id);
    }
    for (const QString& id : offered) {
        if (out.size() >= kMaxChips) break;
        if (!id.isEmpty() && !out.contains(id)) out.append(id);
    }
    const QString chosen = selectedFromSheetId.trimmed();
    // A choice that already has a chip keeps its place; one the player does not offer is ignored.
    if (!chosen.isEmpty() && known.contains(chosen) && !out.contains(chosen)) {
        if (out.size() >= kMaxChips) out.removeLast();
        // Index 2 is the third place; with a single chip the choice goes to index 1 instead.
        out.insert(out.size() < 2 ? out.size() : 2, chosen);
    }
    return out;
}

}  // namespace QqMusicQuickPlaylistFilters
