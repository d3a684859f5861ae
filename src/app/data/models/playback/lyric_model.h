#pragma once
#include "app_export.h"
#include "data/models/playback/lyric_line.h"
#include <QList>
#include <QStringList>
#include <optional>

// Parsed lyrics: lines in time order, plus the lyricist and composer credits.
struct APP_EXPORT LyricModel {
    QList<LyricLine> lines;
    std::optional<QString> lyricist;
    std::optional<QString> composer;

    bool hasLyrics() const { return !lines.isEmpty(); }
    // The last line not after the position; 0 before the first line; -1 without lines.
    int getCurrentLyricIndex(qint64 positionMs) const;
    QStringList textLines() const;
    bool operator==(const LyricModel&) const = default;
};
