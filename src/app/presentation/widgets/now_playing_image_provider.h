#pragma once
#include "app_export.h"
#include <QQuickImageProvider>

class NowPlayingVisualProvider;

// "image://nowplaying/art/<revision>" and ".../blur/<revision>": the committed
// now-playing artwork and its pre-blurred copy, already decoded in memory.
class APP_EXPORT NowPlayingImageProvider : public QQuickImageProvider {
public:
    explicit NowPlayingImageProvider(const NowPlayingVisualProvider& visual);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    const NowPlayingVisualProvider& m_visual;
};
