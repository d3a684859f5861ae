/*
 * Derives a two-colour gradient, lighter colour first, from a cover image. A request looks in the
 * cache, then has the cover decoded and analysed on a pool thread while its coroutine waits for
 * the result or a time-out. The analysis shrinks the cover, groups its pixels into colour
 * families, averages the largest one and limits its saturation and lightness. Player and detail
 * requests share this path and the cache, and differ only in key prefix and saturation limit.
 */
#include "data/services/media_sync/cover_palette_extractor.h"
#include "window/regular_file.h"
#include "core/common/bounded_read.h"
#include "core/async/queued_signal_wait.h"
#include "core/async/clock.h"
#include <QBuffer>
#include <QFutureWatcher>
#include <QHash>
#include <QFile>
#include "core/media/artwork_data_decoder.h"
#include <QPointer>
#include <QPainter>
#include <QStringList>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include "core/log/log_categories.h"

namespace {

// toSwatch divides by count, so it may be called only on a family that has met a pixel.
struct ColorFamilyAccumulator {
    int count = 0;
    qint64 r = 0, g = 0, b = 0;
    CoverPaletteExtractor::Swatch toSwatch() const {
        return {QColor(int(r / count), int(g / count), int(b / count)), count};
    }
};

QString fixed3(double v) { return QString::number(v, 'f', 3); }

QString hslText(const CoverPaletteExtractor::Hsl& hsl) {
    return QStringLiteral("[%1, %2, %3]").arg(fixed3(hsl.h), fixed3(hsl.s), fixed3(hsl.l));
}

// Larger than any cover file the app keeps.
constexpr qint64 kMaxCoverFileBytes = 32 * 1024 * 1024;

// Runs on the pool thread, and so does the observer. Bytes win over the path, and a source that
// cannot be read or decoded gives a null image.
QImage decode(const CoverPaletteExtractor::Source& source, const std::function<void()>& observer) {
    if (observer) observer();
    // A cover is untrusted: it decodes under the artwork decoder's limits.
    QByteArray bytes = source.bytes;
    if (bytes.isEmpty() && !source.path.isEmpty()) {
        QString path = source.path;
        const QUrl url(path);
        if (url.scheme() == u"file") path = url.toLocalFile();
        else if (url.scheme() == u"qrc") path = u':' + url.path();
        QFile file(path);
        // A cover of the app's folders is read only as a regular file: a pipe there would hold the pool's thread.
        const bool opened = path.startsWith(u':') ? file.open(QIODevice::ReadOnly) : RegularFile::openForReading(file, path);
        if (opened) bytes = BoundedRead::atMost(file, kMaxCoverFileBytes);
    }
    if (bytes.isEmpty()) return {};
    return ArtworkDataDecoder::decodeImage(bytes).value_or(QImage());
}

}  // namespace

CoverPaletteExtractor::CoverPaletteExtractor(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

void CoverPaletteExtractor::setDecodeObserver(std::function<void()> observer) {
    m_decodeObserver = std::move(observer);
}

QCoro::Task<std::optional<QList<QColor>>> CoverPaletteExtractor::extractPlayerGradientColors(const Source& source,
                                                                                          const QString& cacheKey) {
    // An empty key stays empty and turns caching off. The prefix keeps the two palettes of one
    // cover apart.
    return extract(source, true, cacheKey.isEmpty() ? QString() : QStringLiteral("player:") + cacheKey);
}

QCoro::Task<std::optional<QList<QColor>>> CoverPaletteExtractor::extractDetailGradientColors(const Source& source,
                                                                                          const QString& cacheKey) {
    return extract(source, false, cacheKey.isEmpty() ? QString() : QStringLiteral("detail:") + cacheKey);
}

void CoverPaletteExtractor::clearCache() {
    m_entries.clear();
    m_keys.clear();
}

// Parameters are taken by value because the coroutine may suspend, and the caller's objects may be
// gone when it resumes.
QCoro::Task<std::optional<QList<QColor>>> CoverPaletteExtractor::extract(Source source, bool forPlayer, QString key) {
    if (!key.isEmpty()) {
        if (auto it = m_entries.constFind(key); it != m_entries.cend()) co_return *it;
    }
    // Decoding a large cover is the expensive part: keep it off this thread.
    QFutureWatcher<std::optional<QList<QColor>>> watcher;
    auto timer = m_clock.createTimer();
    timer->setSingleShot(true);
    // Either the work finishing or the time-out wakes us; the watcher's signal
    // is forwarded into the timer's so one await covers both.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, timer.get(), &ClockTimer::timeout);
    // The worker gets its own copies: it may outlive this extractor.
    watcher.setFuture(QtConcurrent::run([source, forPlayer, observer = m_decodeObserver]() -> std::optional<QList<QColor>> {
        const QImage image = decode(source, observer);
        if (image.isNull()) return std::nullopt;
        return gradientFromImage(image, forPlayer);
    }));
    timer->start(kLoadTimeoutMs);
    // Taken before the wait; afterwards members may be reached only through this check.
    const QPointer<CoverPaletteExtractor> self(this);
    if (!watcher.isFinished()) co_await QueuedSignalWait(timer.get(), &ClockTimer::timeout);
    if (!watcher.isFinished()) co_return std::nullopt;  // time-out: the worker's result is dropped
    const auto result = watcher.result();
    // A failed decode is not cached, so the next request tries again.
    if (self && result && !key.isEmpty()) putCache(key, *result);  // an extractor gone meanwhile keeps nothing
    co_return result;
}

std::optional<QList<QColor>> CoverPaletteExtractor::gradientFromImage(const QImage& image, bool forPlayer) {
    if (image.isNull()) return std::nullopt;
    QImage thumb(kThumbnailSize, kThumbnailSize, QImage::Format_RGBA8888);
    // A new QImage holds uninitialised pixels. Clearing them also keeps a cover's transparent
    // areas transparent, so computeSwatches skips them.
    thumb.fill(Qt::transparent);
    {
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);  // bilinear
        painter.drawImage(QRect(0, 0, kThumbnailSize, kThumbnailSize), image);
    }
    const auto swatches = computeSwatches(thumb);
    if (swatches.isEmpty()) return std::nullopt;
    const QColor base = swatches.first().color;
    const Hsl raw = colorToHsl(base);
    const std::optional<double> cap = forPlayer ? playerSaturationCap(base) : std::nullopt;
    Hsl clamped = raw;
    // The capped branch has a floor of 0, because std::clamp needs its low bound not above its
    // high one and the cap can be 0.
    clamped.s = cap ? std::clamp(raw.s, 0.0, *cap) : std::clamp(raw.s, 0.05, 0.6);
    // With lightness held to 0.1 to 0.35, the 0.07 steps below stay within 0.03 to 0.42. A raw 0.8
    // becomes 0.35, then 0.42 and 0.28.
    clamped.l = std::clamp(raw.l, 0.1, 0.35);
    qCDebug(lcMediaSync).noquote() << "[Palette] baseColor=" + base.name(QColor::HexRgb) +
                              " saturationCap=" + (cap ? fixed3(*cap) : QStringLiteral("null")) +
                              " rawHSL=" + hslText(raw) + " clampedHSL=" + hslText(clamped);
    Hsl lighter = clamped, darker = clamped;
    lighter.l = std::clamp(clamped.l + 0.07, 0.0, 1.0);
    darker.l = std::clamp(clamped.l - 0.07, 0.0, 1.0);
    return QList<QColor>{hslToColor(lighter), hslToColor(darker)};
}

QList<CoverPaletteExtractor::Swatch> CoverPaletteExtractor::computeSwatches(const QImage& source) {
    const QImage image = source.format() == QImage::Format_RGBA8888 ? source
                                                                    : source.convertToFormat(QImage::Format_RGBA8888);
    // Families in the order first met, so that ties keep scan order after the stable sort.
    ColorFamilyAccumulator families[13];
    // Only the first familiesMet entries are set, so nothing beyond them may be read.
    int order[13];
    int familiesMet = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* px = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, px += 4) {
            if (px[3] < 128) continue;
            const int key = colorFamilyKey(px[0], px[1], px[2]);
            auto& acc = families[key];
            if (acc.count == 0) order[familiesMet++] = key;
            ++acc.count;
            acc.r += px[0];
            acc.g += px[1];
            acc.b += px[2];
        }
    }
    QList<Swatch> swatches;
    for (int i = 0; i < familiesMet; ++i) swatches.append(families[order[i]].toSwatch());
    std::stable_sort(swatches.begin(), swatches.end(),
                     [](const Swatch& a, const Swatch& b) { return a.population > b.population; });
    return swatches;
}

// Returns 0 for greys and 1 to 12 for 30-degree hue sectors centred on multiples of 30. Red
// therefore spans the wrap: 350 degrees gives floor(12.17) = 12, which becomes family 1 just as 0
// degrees does.
int CoverPaletteExtractor::colorFamilyKey(int r, int g, int b) {
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    // Must precede the division: black and white would make the divisor 0.
    if (mx == mn) return 0;
    const double l = (mx + mn) / 510.0;
    const double s = (mx - mn) / ((1 - std::abs(2 * l - 1)) * 255);
    if (s < 0.1) return 0;
    const double d = mx - mn;
    double hue;
    if (r == mx) {
        hue = std::fmod((g - b) / d, 6.0);
        // fmod keeps the sign, so a red with more blue than green comes out negative: (255, 0, 85)
        // gives -0.33, then 5.67, or 340 degrees.
        if (hue < 0) hue += 6;
    } else if (g == mx) {
        hue = (b - r) / d + 2;
    } else {
        hue = (r - g) / d + 4;
    }
    const double degrees = std::fmod(hue * 60 + 360, 360.0);
    const int k = int(std::floor(degrees / 30 + 0.5));
    return k % 12 + 1;
}

// Works on the channel spread, because HSL saturation runs high for dark near-greys: (12, 2, 2)
// has saturation 10/14 = 0.71, but its spread of 10 caps it at 0.12. A spread up to 8 becomes pure
// grey, and above 20 there is no cap.
std::optional<double> CoverPaletteExtractor::playerSaturationCap(const QColor& base) {
    const int spread = std::max({base.red(), base.green(), base.blue()}) -
                       std::min({base.red(), base.green(), base.blue()});
    if (spread <= 8) return 0.0;
    if (spread > 20) return std::nullopt;
    return 0.12;
}

// Hue is a fraction of a turn, not degrees: pure blue gives 4/6 = 0.667. Equal channels return
// early, which avoids dividing by zero.
CoverPaletteExtractor::Hsl CoverPaletteExtractor::colorToHsl(const QColor& c) {
    const double r = c.red() / 255.0, g = c.green() / 255.0, b = c.blue() / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsl out;
    out.l = (mx + mn) / 2;
    if (mx == mn) return out;
    const double d = mx - mn;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r) out.h = ((g - b) / d + (g < b ? 6 : 0)) / 6;
    else if (mx == g) out.h = ((b - r) / d + 2) / 6;
    else out.h = ((r - g) / d + 4) / 6;
    return out;
}

QColor CoverPaletteExtractor::hslToColor(const Hsl& hsl) {
    const auto channel = [](double v) { return int(std::floor(v * 255 + 0.5)); };
    if (hsl.s == 0) {
        const int v = channel(hsl.l);
        return QColor(v, v, v);
    }
    // These are the largest and smallest channel values. Hue 0, saturation 0.5 and lightness 0.3
    // give q = 0.45 and p = 0.15, so red is 115 and the others are 38.
    const double q = hsl.l < 0.5 ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const double p = 2 * hsl.l - q;
    const auto f = [p, q](double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 1.0 / 2) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return QColor(channel(f(hsl.h + 1.0 / 3)), channel(f(hsl.h)), channel(f(hsl.h - 1.0 / 3)));
}

// Keeps each cached key once in m_keys, oldest store first. A new key at capacity pushes out the
// first; storing a key again moves it to the back without evicting. A cache hit does not change
// the order, so a key often read can still be the next to go.
void CoverPaletteExtractor::putCache(const QString& key, const QList<QColor>& colors) {
    if (!m_entries.contains(key) && m_keys.size() >= kCacheCapacity) m_entries.remove(m_keys.takeFirst());
    m_keys.removeAll(key);
    m_entries.insert(key, colors);
    m_keys.append(key);
}
#include "moc_cover_palette_extractor.cpp"
