#pragma once
#include "app_export.h"
#include "lyric_line.h"
#include <QList>
#include <QStringList>
#include <optional>

// Parsed lyrics, lines ordered by time (the parser sorts them).
struct APP_EXPORT LyricModel {
    QList<LyricLine> lines;
    std::optional<QString> lyricist;
    std::optional<QString> composer;

    // The last line not after the position; 0 before the first line; -1 without lines.
    int getCurrentLyricIndex(qint64 positionMs) const;
    bool hasLyrics() const { return !lines.isEmpty(); }
    QStringList textLines() const;
    bool operator==(const LyricModel&) const = default;
};
