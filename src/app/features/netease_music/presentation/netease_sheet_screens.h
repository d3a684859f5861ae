#pragma once
#include "app_export.h"
#include <QObject>
#include "features/netease_music/presentation/netease_song_sheet.h"
#include <QPointer>
#include <QSize>
#include <qqmlregistration.h>

class NeteaseMusicArtwork;
#include "presentation/widgets/streaming/streaming_row_marks.h"
class NetEaseQualitySheetDevice;

class QJSEngine;
class QQmlEngine;

// What NetEase's sheets and marks reach of the service from QML: the song
// sheet's state, the player's quality side, and the cover decode size. The
// service owns it; QML takes the service's one instance.
class APP_EXPORT NetEaseSheetScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(NetEaseSongSheet* songSheet READ songSheet CONSTANT)

public:
    NetEaseSheetScreens(NetEaseSongSheet& sheet, NetEaseQualitySheetDevice& quality, QObject* parent = nullptr);
    static NetEaseSheetScreens* create(QQmlEngine*, QJSEngine*);

    NetEaseSongSheet* songSheet() const { return &m_sheet; }
    NetEaseQualitySheetDevice* qualityDevice() const { return &m_quality; }
    // The service's marks (the player's song and the pending play, by the song's id); none until the service has them.
    void usePlayback(RegistryRowMarks* marks);
    RegistryRowMarks* marks() const { return m_marks; }
    // The pixel size a cover box decodes at (NaN or 0 for a side it does not give).
    Q_INVOKABLE QSize decodeSize(qreal width, qreal height, qreal devicePixelRatio) const;
    // The source of an image view for a record's cover address: the shared artwork
    // loader for a network address (the CDN's through the service's cache), an asset's
    // own URL, else nothing (the placeholder).
    Q_INVOKABLE QString imageSource(const QString& address) const;
    // Whether a cover address from a NetEase reply is drawn (the artwork's rule); none before the service sets it.
    Q_INVOKABLE bool showsCover(const QString& address) const;
    void useArtwork(const NeteaseMusicArtwork* artwork) { m_artwork = artwork; }
    // An asset drawn as a vector picture (".svg" in any case).
    Q_INVOKABLE static bool isVectorAsset(const QString& path) { return path.trimmed().toLower().endsWith(u".svg"); }

private:
    NetEaseSongSheet& m_sheet;
    NetEaseQualitySheetDevice& m_quality;
    QPointer<RegistryRowMarks> m_marks;
    const NeteaseMusicArtwork* m_artwork = nullptr;
};
