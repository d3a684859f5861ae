/*
 * Keys the shared colour reader by web address and hands QML its colours as text; an address that
 * is not a web one gets an empty key.
 */
#include "features/qq_music/presentation/qq_music_cover_gradient.h"

QqMusicCoverGradient::QqMusicCoverGradient(QObject* parent)
    : CoverColoursReader([](const QString& url) { return isWebAddress(url) ? keyFor(url) : QString(); },
                         "QQ Music cover colours", parent) {}

QString QqMusicCoverGradient::keyFor(const QString& url) {
    const QString trimmed = url.trimmed();
    return trimmed.isEmpty() ? QString() : u"qqmusic:"_qs + trimmed;
}

QStringList QqMusicCoverGradient::colorNames() const {
    QStringList out;
    for (const QColor& c : colors()) out.append(c.name(QColor::HexArgb));
    return out;
}

void QqMusicCoverGradient::useArtwork(CoverArtworkSource* artwork) {
    // Setting the same source again ends here, so a re-evaluated QML binding raises no signal.
    if (source() == artwork) return;
    useSource(artwork);
    emit artworkChanged();
}
#include "moc_qq_music_cover_gradient.cpp"
