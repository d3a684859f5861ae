#pragma once
#include <QString>
#include <QtGlobal>

// One timed lyric line.
struct LyricLine {
    qint64 time = 0;  // milliseconds
    QString text;
    bool operator==(const LyricLine&) const = default;
};
