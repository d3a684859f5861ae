#pragma once
#include <QString>

// One timed line of lyrics.
struct LyricLine {
    qint64 time = 0;  // milliseconds from the start of the track
    QString text;     // trimmed; may be empty
    bool operator==(const LyricLine&) const = default;
};
