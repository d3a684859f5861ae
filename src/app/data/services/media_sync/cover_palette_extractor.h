#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;

// Two-colour gradient for the player background and page headers, taken from
// the cover's dominant colour family. Decoding and scaling run on a worker
// thread; the results are kept in a small cache of this extractor (the app
// root owns the one the screens share).
class APP_EXPORT CoverPaletteExtractor : public QObject {
    Q_OBJECT
public:
    // An image to read: encoded bytes (a downloaded or in-memory cover), or a
    // file path / qrc path / file: or qrc: URL.
    struct Source {
        QString path;
        QByteArray bytes;
        static Source fromFile(const QString& path) { return {path, {}}; }
        static Source fromBytes(const QByteArray& bytes) { return {{}, bytes}; }
    };
    struct Swatch {
        QColor color;
        int population = 0;
    };
    struct Hsl {
        double h = 0, s = 0, l = 0;
    };

    static constexpr int kThumbnailSize = 128;
    static constexpr int kCacheCapacity = 24;
    static constexpr qint64 kLoadTimeoutMs = 5000;

    // Time-outs run on `clock`, which outlives the extractor.
    explicit CoverPaletteExtractor(Clock& clock, QObject* parent = nullptr);

    // An empty cacheKey means: neither read nor write the cache.
    QCoro::Task<std::optional<QList<QColor>>> extractPlayerGradientColors(const Source& source,
                                                                       const QString& cacheKey = {});
    QCoro::Task<std::optional<QList<QColor>>> extractDetailGradientColors(const Source& source,
                                                                       const QString& cacheKey = {});
    void clearCache();
    int cacheSize() const { return int(m_entries.size()); }

    // The gradient of an already decoded image (scaled to the thumbnail first).
    static std::optional<QList<QColor>> gradientFromImage(const QImage& image, bool forPlayer);

    static int colorFamilyKey(int r, int g, int b);
    static QList<Swatch> computeSwatches(const QImage& rgba8888);
    static std::optional<double> playerSaturationCap(const QColor& base);
    static Hsl colorToHsl(const QColor& c);
    static QColor hslToColor(const Hsl& hsl);

    // Called on the thread that decodes, for tests that check the work leaves the caller's thread.
    void setDecodeObserver(std::function<void()> observer);

private:
    QCoro::Task<std::optional<QList<QColor>>> extract(Source source, bool forPlayer, QString key);
    void putCache(const QString& key, const QList<QColor>& colors);

    Clock& m_clock;
    std::function<void()> m_decodeObserver;
    QHash<QString, QList<QColor>> m_entries;
    QStringList m_keys;  // oldest first; a hit does not reorder
};
