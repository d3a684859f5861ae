#pragma once
#include "lyric_line.h"
#include <QList>
#include <optional>

// Parsed lyrics: lines in time order, plus the lyricist and composer credits.
struct LyricModel {
    QList<LyricLine> lines;
    std::optional<QString> lyricist;
    std::optional<QString> composer;

    bool hasLyrics() const { return !lines.isEmpty(); }
    bool operator==(const LyricModel&) const = default;
};
