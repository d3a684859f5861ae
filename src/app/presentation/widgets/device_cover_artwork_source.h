#pragma once
#include "app_export.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/cover_artwork_source.h"
#include <QPointer>

class CoverPaletteExtractor;
class QJSEngine;
class QQmlEngine;

// The app's covers: bytes through the device artwork cache, colours from the
// shared palette extractor, files from the disk. The root builds one.
class APP_EXPORT DeviceCoverArtworkSource : public CoverArtworkSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DeviceCoverArtworkSource(ArtworkImageProvider::Loader loader, CoverPaletteExtractor& palette,
                             QObject* parent = nullptr);
    static DeviceCoverArtworkSource* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<std::optional<QList<QColor>>> gradientColors(QString reference, QString cacheKey) override;
    QCoro::Task<std::optional<QList<QColor>>> detailGradientColors(QString reference, QString cacheKey) override;
    bool fileExists(const QString& path) const override;

private:
    QCoro::Task<std::optional<QList<QColor>>> colors(QString reference, QString cacheKey, bool forPlayer);

    ArtworkImageProvider::Loader m_loader;
    QPointer<CoverPaletteExtractor> m_palette;
};
