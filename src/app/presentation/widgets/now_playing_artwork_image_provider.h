#pragma once
#include "app_export.h"
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

// "image://nowplayingart/<key>": artwork that arrived inline (base64) and was
// decoded off the GUI thread; QML shows it like any other image.
class APP_EXPORT NowPlayingArtworkImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kProviderId = "nowplayingart";

    NowPlayingArtworkImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Keeps only the latest few; returns the image source for QML.
    static QString store(const QString& key, const QImage& image);

private:
    static QMutex s_mutex;
    static QHash<QString, QImage> s_images;
};
