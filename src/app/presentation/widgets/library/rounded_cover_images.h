#pragma once
#include "app_export.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Covers with their corners already cut. A list shows hundreds of rounded
// covers; masking each one in the scene graph costs an offscreen layer per
// row, so the picture is cropped to a square and rounded once, off the GUI
// thread, when it is decoded, and kept in a small cache: a row then shows a
// plain Image.
//
// "image://roundedcover/<radius>/<side>/<percent-encoded source>": the source
// is a qrc:/ picture, a file: picture inside the app's cache folder, an
// http(s) cover (the device's or the web's, fetched through the app's artwork
// loader), or the image:// URL of a provider that answers at once (inline
// artwork). "image://artwork/<URL>" sources become
// "image://artwork/rounded/<radius>/<side>/<encoded URL>".
class APP_EXPORT RoundedCoverImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char* kProviderId = "roundedcover";

    // Registers the provider on the engine that first uses the type. (Qt
    // builds a default-constructible singleton without its factory, hence
    // no default constructor.)
    static RoundedCoverImages* create(QQmlEngine* qml, QJSEngine*);
    // Registers the provider on `engine` unless it has it already.
    static void addProvider(QQmlEngine* engine);

    // The image source of `source` shown `side` points wide with corners of
    // `radius` points; empty for an empty source and for a cover without a
    // size (not laid out yet) or with a negative radius.
    static QString sourceFor(const QString& source, qreal radius, qreal side);
    // Not static: QML then builds the singleton, and with it the provider, first.
    Q_INVOKABLE QString source(const QString& source, qreal radius, qreal side) const {
        return sourceFor(source, radius, side);
    }

    // The corners asked for in an id "<radius>/<side>/<rest>", in pixels of
    // an image `requested` wide (else `side`); none when the id is malformed.
    struct Corners {
        int pixels = 0;
        qreal radiusPixels = 0;
        QString rest;
    };
    static std::optional<Corners> parseCorners(const QString& id, const QSize& requested);

    // Pure: `image` cropped to the centre square, scaled to `pixels` a side
    // and its corners cut with `radiusPixels`, premultiplied ARGB.
    static QImage rounded(const QImage& image, int pixels, qreal radiusPixels);

    // A picture larger than this a side is not decoded: a cover never needs
    // it, and a hostile header could ask for gigabytes.
    static constexpr int kMaxSourceSide = 8192;
    static bool isDecodableSize(const QSize& declared) {
        return !declared.isValid() || (declared.width() <= kMaxSourceSide && declared.height() <= kMaxSourceSide);
    }

private:
    explicit RoundedCoverImages(QQmlEngine* engine);
};

class APP_EXPORT RoundedCoverImageProvider : public QQuickAsyncImageProvider {
public:
    // Decoded, rounded covers kept, in bytes.
    static constexpr int kCacheBytes = 24 * 1024 * 1024;

    // http(s) covers come through `loader` (none: they fail); file: pictures
    // only from inside `filesFolder` (empty: the app's cache folder).
    explicit RoundedCoverImageProvider(QQmlEngine* engine, ArtworkImageProvider::Loader loader = {},
                                       QString filesFolder = {});
    ~RoundedCoverImageProvider() override;
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    QQmlEngine* m_engine;  // owns this provider, so outlives it
    QString m_filesFolder;
    // Fetches, decodes and rounds web and device covers (its queue and cache).
    std::unique_ptr<ArtworkImageProvider> m_web;
};
