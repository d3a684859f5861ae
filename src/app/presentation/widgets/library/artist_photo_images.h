#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QObject>
#include <QQuickImageProvider>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// "image://artistphoto/<key>": artist photos a library tab keeps as the
// player sent them. The picture is decoded only when a card shows it, on
// the image loader's thread, under the artwork decoder's allocation limit.
// The tab that stored a photo removes it when it lets it go.
class APP_EXPORT ArtistPhotoImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char* kProviderId = "artistphoto";

    // Registers the provider on the engine that first uses the type.
    static ArtistPhotoImages* create(QQmlEngine* qml, QJSEngine*);

    // Keeps `bytes` under `key`; the image source to show them.
    static QString store(const QString& key, const QByteArray& bytes);
    // Forgets the photo of an image source store() gave.
    static void remove(const QString& source);
    static QByteArray bytes(const QString& key);
    static int count();

    // A card's photo as it shows it (touching the type registers the provider first).
    Q_INVOKABLE QString source(const QString& photo) const { return photo; }

private:
    // Qt builds a default-constructible singleton without its factory, hence none.
    explicit ArtistPhotoImages(QQmlEngine*) {}
};

class APP_EXPORT ArtistPhotoImageProvider : public QQuickImageProvider {
public:
    ArtistPhotoImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
