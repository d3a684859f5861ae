/*
 * Maps a loop position to a frame of the rings atlas and a channel name to its image, and signals
 * the view when either result changes.
 */
#include "features/room_correction/wizard/magic_rings_atlas_frame.h"
#include <algorithm>
#include <cmath>

namespace MagicRingsAtlas {
int calibrationMagicRingsFrameIndex(double t) {
    const double clamped = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    // The modulo wraps the end of the loop: t = 0.5 gives frame 34, while t = 1 gives 69 and so
    // frame 0.
    return int(std::floor(clamped * kFrames)) % kFrames;
}

QRect frameSource(int frame) {
    // Frame 8 is column 2, row 1, so its rectangle starts at (960, 300).
    return QRect((frame % kColumns) * kFrameWidth, (frame / kColumns) * kFrameHeight, kFrameWidth, kFrameHeight);
}

QString activeAsset(const QString& channel) {
    const QString which = channel == QLatin1String("left") || channel == QLatin1String("right") ? channel : QStringLiteral("combined");
    return QStringLiteral("assets/images/calibration/magic-rings-%1-active-atlas-v2.png").arg(which);
}
}  // namespace MagicRingsAtlas

void MagicRingsAtlasFrame::setProgress(double progress) {
    const int frame = MagicRingsAtlas::calibrationMagicRingsFrameIndex(progress);
    // Stored before the early return, so progress() stays current even when no signal goes out.
    m_progress = progress;
    // The loop runs every frame of the display; only a new atlas frame is news.
    if (frame == m_frame) return;
    m_frame = frame;
    emit frameChanged();
}

void MagicRingsAtlasFrame::setChannel(const QString& channel) {
    if (channel == m_channel) return;
    m_channel = channel;
    emit channelChanged();
}

QString MagicRingsAtlasFrame::source() const {
    return QStringLiteral("qrc:/Vessany/") + MagicRingsAtlas::activeAsset(m_channel);
}
#include "moc_magic_rings_atlas_frame.cpp"
