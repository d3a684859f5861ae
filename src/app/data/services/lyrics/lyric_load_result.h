#pragma once
#include "data/models/playback/lyric_model.h"
#include <QString>
#include <optional>

// Outcome of a lyrics load, in this order.
enum class LyricLoadState { ready, loading, notFound, error };

inline QString lyricLoadStateText(LyricLoadState state) {
    switch (state) {
    case LyricLoadState::ready: return QStringLiteral("LyricLoadState.ready");
    case LyricLoadState::loading: return QStringLiteral("LyricLoadState.loading");
    case LyricLoadState::notFound: return QStringLiteral("LyricLoadState.notFound");
    case LyricLoadState::error: break;
    }
    return QStringLiteral("LyricLoadState.error");
}

// What a lyrics load returns; the lyric and its source only with `ready`.
struct LyricLoadResult {
    LyricLoadState state = LyricLoadState::error;
    std::optional<LyricModel> lyric;
    std::optional<QString> fetchSource;

    static LyricLoadResult failure() { return {}; }
};
