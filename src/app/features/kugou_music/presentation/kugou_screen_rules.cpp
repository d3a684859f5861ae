/*
 * Answers the Kugou screens' small drawing questions from the arguments alone; no state is kept
 * here between calls. The text helpers trim their input before they judge it, and the picture
 * helpers hand addresses on to KugouSectionRules or ArtworkImageProvider. The size helpers turn a
 * window's measurements into column counts, tile widths and font sizes, with ResponsiveGrid doing
 * the column arithmetic.
 */
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "features/kugou_music/presentation/kugou_song_sheet_rules.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/responsive_grid.h"
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

int KugouScreenRules::playlistNameMaxLength() const { return KugouPlaylistNameRules::kMaxLength; }

QVariantList KugouScreenRules::eqBarHeights(int frame) {
    static const int kHeights[4][3] = {{5, 9, 7}, {8, 5, 10}, {10, 7, 5}, {6, 10, 8}};
    // C++ keeps the sign in %, so 4 is added before the second %: frame -1 gives -1, then 3, and
    // shows the last row instead of reading outside the table.
    const int f = ((frame % 4) + 4) % 4;
    return {kHeights[f][0], kHeights[f][1], kHeights[f][2]};
}

int KugouScreenRules::eqFrameAt(qint64 elapsedMs) {
    if (elapsedMs < 0) return 0;
    // 640 ms hold four frames of 160 ms: 500 ms in gives 500 * 4 / 640 = 3, and 640 starts again
    // at 0.
    return int((elapsedMs % kEqPeriodMs) * 4 / kEqPeriodMs) % 4;
}

QString KugouScreenRules::acceptedPlaylistName(const QString& text) { return KugouPlaylistNameRules::accepted(text); }

quint32 KugouScreenRules::fnv1a(const QString& key) {
    quint32 hash = 2166136261u;
    for (const char byte : key.toUtf8()) {
        // Without the cast a signed char above 127 would spread its sign into the upper bits and
        // change the hash.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QColor KugouScreenRules::avatarColor(const QString& key) {
    return QColor::fromHsvF(float(fnv1a(key) % 360u) / 360.0f, 0.52f, 0.64f, 1.0f);
}

QString KugouScreenRules::avatarText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("-")) return QStringLiteral("歌手");
    QList<int> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
    // Each bound is the end of a character as the reader sees it, so emoji and combined marks stay
    // whole. For ABCDE the bounds are 1 to 5; the third from the end is 3, and the text from there
    // is DE.
    for (int at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) bounds.append(at);
    if (bounds.size() <= 2) return t;
    const int start = bounds.at(bounds.size() - 3);
    return t.mid(start);
}

QString KugouScreenRules::normalizeQualityLabel(const QString& label) {
    const QString t = label.trimmed();
    const QString l = t.toLower();
    if (l == u"super" || l == u"super_master" || t == QStringLiteral("超清母带")) return QStringLiteral("超母带");
    if (l == u"master" || l == u"master_tape") return QStringLiteral("母带");
    if (l == u"hires" || l == u"hi-res") return QStringLiteral("Hi-Res");
    if (l == u"dsd") return QStringLiteral("DSD");
    return t;
}

bool KugouScreenRules::isWebImage(const QString& url) {
    const QString t = url.trimmed();
    return t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://"));
}

QString KugouScreenRules::pictureSource(const QString& image) {
    return isWebImage(image) ? ArtworkImageProvider::imageSource(image.trimmed()) : image;
}

QString KugouScreenRules::qualityBadgeOfIcon(const QString& source) { return KugouSectionRules::qualityBadgeOfIcon(source); }

QString KugouScreenRules::hubCardImage(const QString& address) {
    QString a = address.trimmed();
    // The hub hands a bundled picture over as the app's own resource, already checked there.
    if (a.startsWith(QLatin1String("qrc:/Vessany/assets/")) && !a.contains(QLatin1String(".."))) return a;
    if (a.startsWith(QLatin1String("//"))) a.prepend(QLatin1String("https:"));
    a.replace(QLatin1String("{w}"), QLatin1String("360"))
        .replace(QLatin1String("{h}"), QLatin1String("360"))
        .replace(QLatin1String("{f}"), QLatin1String("jpg"))
        .replace(QLatin1String("{size}"), QLatin1String("360"));
    return KugouSectionRules::imageSource(a);
}

QVariantMap KugouScreenRules::hubCardCover(const QString& title, const QString& address) {
    const auto [start, end] = KugouSectionRules::generatedColors(title);
    const auto argb = [](quint32 c) { return QColor::fromRgba(c).name(QColor::HexArgb); };
    return {{"image", hubCardImage(address)}, {"startColor", argb(start)}, {"endColor", argb(end)},
            {"textColor", argb(0xFFF7F2EB)}};
}
#include "moc_kugou_screen_rules.cpp"

int KugouScreenRules::featureColumns(double width) {
    return ResponsiveGrid::columns(width, kFeatureMinWidth, kFeatureMaxWidth, kFeatureGap, 1);
}

double KugouScreenRules::featureWidth(double width) {
    return ResponsiveGrid::tileWidth(width, featureColumns(width), kFeatureGap);
}

double KugouScreenRules::songColumnWidth(double width, int groups) {
    const double room = std::max(0.0, width - 16);
    // Past the gap, 20 of the next column stay in view when not all fit.
    const double peeking = room - 20 - kSongColumnGap;
    // The fit is judged with the peeking room, yet columns that all fit are sized by room - 16. At
    // width 1000 room is 984: the fit is judged on 948 and fitting columns share 968.
    const int fit = ResponsiveGrid::columns(peeking, kSongColumnMin, kSongColumnMax, kSongColumnGap, 1);
    if (groups > 0 && groups <= fit) return ResponsiveGrid::tileWidth(room - 16, groups, kSongColumnGap);
    return ResponsiveGrid::tileWidth(peeking, fit, kSongColumnGap);
}

double KugouScreenRules::heroHeight(double width, double height) {
    if (width < 600 || height <= 0) return kHeroHeight;
    // A height of 900 gives 300, 600 is lifted to 240 and 1500 is held at 428.
    return std::clamp(height / 3, 240.0, kHeroHeight);
}

int KugouScreenRules::fittedPixelSize(int pixelSize, int minimum, double textWidth, double room) {
    if (textWidth <= room || textWidth <= 0) return pixelSize;
    if (room <= 0) return minimum;
    // Text of 20 px that is 200 wide in a room of 150 gives 15; rounding down keeps it inside.
    // std::clamp needs minimum to be no larger than pixelSize.
    return std::clamp(int(std::floor(pixelSize * room / textWidth)), minimum, pixelSize);
}
