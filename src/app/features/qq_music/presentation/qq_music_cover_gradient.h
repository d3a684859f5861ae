#pragma once
#include "app_export.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/cover_colours_reader.h"
#include <QStringList>
#include <qqmlregistration.h>

// A QQ Music page's two background colours, taken from its cover: the cover's
// gradient read through the app's artwork (cached under the cover's key), the
// lighter colour first. A cover that gives fewer than two colours (or none at
// all) leaves the page on its fallback colour.
// A page without a controller of its own binds `artwork` and `url` in QML.
class APP_EXPORT QqMusicCoverGradient : public CoverColoursReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE useArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QString url READ url WRITE follow NOTIFY changed)
    // As QML sets colours: "#aarrggbb".
    Q_PROPERTY(QStringList colors READ colorNames NOTIFY changed)
public:
    explicit QqMusicCoverGradient(QObject* parent = nullptr);
    CoverArtworkSource* artwork() const { return source(); }
    void useArtwork(CoverArtworkSource* artwork);

    QStringList colorNames() const;
    std::optional<QColor> primary() const { return colors().isEmpty() ? std::nullopt : std::optional(colors().first()); }

    // The cache key of a cover: its trimmed address under "qqmusic:"; none when blank.
    static QString keyFor(const QString& url);
    // What an answer becomes: its first two colours, or none when it holds fewer.
    static QList<QColor> gradientOf(const std::optional<QList<QColor>>& answer) { return firstTwo(answer); }

signals:
    void artworkChanged();
};
