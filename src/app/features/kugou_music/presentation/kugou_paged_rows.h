#pragma once
#include "features/kugou_music/domain/kugou_playback_hooks.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "providers/music_provider.h"
#include <functional>

// The rows of a Kugou list page: every page asked for goes to its page's
// loader; the view never fetches by itself (the page asks near the end).
class KugouPagedRows final : public PagedListModel {
public:
    using Loader = std::function<void(int offset, quint64 generation)>;
    KugouPagedRows(QStringList fields, QObject* owner, Loader load)
        : PagedListModel(std::move(fields), owner), m_load(std::move(load)) {
        setViewMayFetch(false);
    }

    // Marks the row the player holds: the song id the player reports is the row's.
    void markPlaying(const MusicProvider* music) {
        if (!music) return;
        for (int i = 0; i < rowCount(); ++i) {
            const QVariantMap row = rowAt(i);
            const bool playing = isPlaying(*music, row);
            if (row.value("playing").toBool() != playing) setField(i, QStringLiteral("playing"), playing);
        }
    }
    // The same marks on a page's rows before they land: the rows already shown keep theirs until the
    // track changes, so a page costs its own rows, not the whole list's.
    static void markPage(QList<QVariantMap>& rows, const MusicProvider* music) {
        if (!music) return;
        for (QVariantMap& row : rows) row.insert(QStringLiteral("playing"), isPlaying(*music, row));
    }

protected:
    void requestPage(int offset, int, quint64 generation) override { m_load(offset, generation); }

private:
    static bool isPlaying(const MusicProvider& music, const QVariantMap& row) {
        static const KugouPlaybackHooks hooks;
        return RegistryRowMarks::holds(music, hooks, {row.value("id").toString()});
    }
    Loader m_load;
};
