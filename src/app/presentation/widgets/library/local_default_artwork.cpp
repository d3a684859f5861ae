/*
 * Hashes a name to one of six suffixes and builds an asset path from it, so no choice has to be
 * stored. The collection and song paths both end in that suffix, and gradientColor reads it back
 * from the path to find the matching colour.
 */
#include "presentation/widgets/library/local_default_artwork.h"

namespace {
const QString kNoTitleSongAsset = QStringLiteral("assets/images/icon_music_cover.svg");

quint32 fnv1a(const QString& text) {
    quint32 h = 2166136261u;
    for (QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}
}  // namespace

const QStringList& LocalDefaultArtwork::suffixes() {
    // The order matters: suffixFor indexes this list and gradientColor pairs it with its colours,
    // while the spellings become part of the asset paths.
    static const QStringList list{QStringLiteral("one"),  QStringLiteral("twe"),  QStringLiteral("three"),
                                  QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("sex")};
    return list;
}

// The divisor must equal the length of suffixes(), or at() could go out of range. For "a" the hash
// is 3826002220, which leaves 4, so "five".
int LocalDefaultArtwork::suffixFor(const QString& name) { return int(fnv1a(name) % 6u); }
QString LocalDefaultArtwork::suffixTextFor(const QString& name) { return suffixes().at(suffixFor(name)); }

QString LocalDefaultArtwork::kindName(LocalArtworkKind kind) {
    switch (kind) {
    case LocalArtworkKind::Album: return QStringLiteral("album");
    case LocalArtworkKind::Artist: return QStringLiteral("artist");
    case LocalArtworkKind::Playlist: break;
    }
    return QStringLiteral("playlist");
}

QString LocalDefaultArtwork::pathForSuffix(LocalArtworkKind kind, const QString& suffix) {
    // An unknown suffix falls back to "one".
    const QString known = suffixes().contains(suffix) ? suffix : suffixes().constFirst();
    return QStringLiteral("assets/images/svg/local_%1_%2.svg").arg(kindName(kind), known);
}

QString LocalDefaultArtwork::path(LocalArtworkKind kind, const QString& name) {
    return pathForSuffix(kind, suffixes().at(suffixFor(name)));
}

QString LocalDefaultArtwork::songPath(const QString& title) {
    if (title.isEmpty()) return kNoTitleSongAsset;
    return QStringLiteral("assets/images/icon_single_%1.svg").arg(suffixes().at(suffixFor(title)));
}

QColor LocalDefaultArtwork::gradientColor(const QString& path) {
    static const QRgb colours[] = {0xFFB639AE, 0xFF4D52D1, 0xFF586877, 0xFF2A8C62, 0xFF8C6D2A, 0xFFAB3232};
    for (int i = 0; i < suffixes().size(); ++i)
        if (path.endsWith(u'_' + suffixes().at(i) + QStringLiteral(".svg"))) return QColor::fromRgba(colours[i]);
    // Paths without a known suffix, such as the untitled song's, end here.
    return QColor::fromRgba(kNoGradient);
}
#include "moc_local_default_artwork.cpp"
