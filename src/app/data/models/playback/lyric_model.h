#pragma once
#include "app_export.h"
#include "data/models/playback/lyric_line.h"
#include <QList>
#include <QStringList>
#include <optional>

// Parsed lyrics: lines in time order, plus the lyricist and composer credits.
struct APP_EXPORT LyricModel {
    // What a lyrics page lays out, whatever a reply holds: every line is
    // measured in two styles and drawn in three layers, and an unbroken line
    // costs time that grows with the square of its length. 200 letters, twice
    // a line and its translation, fill half the narrowest window's height in
    // the focused style, its ellipsis in sight; a ten-minute song with a line
    // every two seconds has 300 lines.
    static constexpr qsizetype kMaxLineUnits = 200;
    static constexpr qsizetype kMaxLines = 500;

    QList<LyricLine> lines;
    std::optional<QString> lyricist;
    std::optional<QString> composer;

    bool hasLyrics() const { return !lines.isEmpty(); }
    // The last line not after the position; 0 before the first line; -1 without lines.
    int getCurrentLyricIndex(qint64 positionMs) const;
    QStringList textLines() const;
    bool operator==(const LyricModel&) const = default;
};
