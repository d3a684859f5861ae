#include "features/kugou_music/presentation/kugou_cover_palette.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"

KugouCoverPalette::KugouCoverPalette(QObject* parent) : CoverColoursReader(keyFor, "kugou cover palette", parent) {}

QString KugouCoverPalette::keyFor(const QString& url) {
    // Only a web cover is fetched: a platform's text never names a file of ours.
    return KugouScreenRules::isWebImage(url) ? QStringLiteral("kugou-detail|") + url.trimmed() : QString();
}
#include "moc_kugou_cover_palette.cpp"
