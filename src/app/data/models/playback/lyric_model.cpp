/*
 * Finds the lyric line for a playback position by binary search, which needs the lines sorted by
 * time.
 */
#include "data/models/playback/lyric_model.h"

int LyricModel::getCurrentLyricIndex(qint64 positionMs) const {
    if (lines.isEmpty()) return -1;
    int low = 0;
    int high = int(lines.size()) - 1;
    int answer = 0;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (positionMs < lines[middle].time) {
            high = middle - 1;
        } else {
            // Moving right after a hit makes the last of several equal times win.
            answer = middle;
            low = middle + 1;
        }
    }
    return answer;
}

QStringList LyricModel::textLines() const {
    QStringList out;
    for (const auto& l : lines) out.append(l.text);
    return out;
}
