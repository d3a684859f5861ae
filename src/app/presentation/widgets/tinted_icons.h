#pragma once
#include "app_export.h"
#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QUrl>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// "image://tinted/<#aarrggbb>/<percent-encoded icon URL>": an app icon (an
// SVG or a picture in the app's resources or on disk) drawn in one colour at
// the asked size, its own alpha kept. The tint is in the picture, so Qt
// Quick's software renderer draws it as OpenGL does (a shader tint it would
// leave blank). Drawn on the image loader's thread and kept for reuse.
class APP_EXPORT TintedIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char* kProviderId = "tinted";

    // Registers the provider on the engine that first uses the type.
    static TintedIcons* create(QQmlEngine* qml, QJSEngine*);

    // The image source showing `icon` in `tint`; a transparent tint shows the
    // icon as it is, no icon shows nothing.
    Q_INVOKABLE static QString source(const QUrl& icon, const QColor& tint);
    // `picture` with every pixel in `tint` at the pixel's own coverage.
    static QImage tinted(const QImage& picture, const QColor& tint);

private:
    explicit TintedIcons(QObject* parent) : QObject(parent) {}
};

class APP_EXPORT TintedIconProvider : public QQuickImageProvider {
public:
    TintedIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
