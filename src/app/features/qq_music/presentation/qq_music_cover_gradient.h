#pragma once
#include "app_export.h"
#include "presentation/widgets/cover_artwork_source.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// A QQ Music page's two background colours, taken from its cover: the cover's
// gradient read through the app's artwork (cached under the cover's key), the
// lighter colour first. The same cover shown again is not read twice; only
// the newest cover's answer applies; a cover that gives fewer than two
// colours (or none at all) leaves the page on its fallback colour.
// A page without a controller of its own binds `artwork` and `url` in QML.
class APP_EXPORT QqMusicCoverGradient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE useArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QString url READ url WRITE follow NOTIFY changed)
    Q_PROPERTY(QVariantList colors READ colorList NOTIFY changed)
public:
    explicit QqMusicCoverGradient(QObject* parent = nullptr) : QObject(parent) {}
    CoverArtworkSource* artwork() const { return m_artwork; }
    void useArtwork(CoverArtworkSource* artwork);
    QString url() const { return m_url; }

    // The page now shows the cover at `url` (blank: none).
    void follow(const QString& url);
    // A page that goes away, or starts over, lets any running read apply nothing.
    void forget() { ++m_generation; }

    std::optional<QColor> primary() const { return m_colors.isEmpty() ? std::nullopt : std::optional(m_colors.first()); }
    QList<QColor> colors() const { return m_colors; }
    // For QML: the colours in order, empty while there are none.
    QVariantList colorList() const;

    // The cache key of a cover: its trimmed address under "qqmusic:"; none when blank.
    static QString keyFor(const QString& url);
    // What an answer becomes: its first two colours, or none when it holds fewer.
    static QList<QColor> gradientOf(const std::optional<QList<QColor>>& answer);
    // Both hold the same colours in order.
    static bool sameColors(const QList<QColor>& a, const QList<QColor>& b);

signals:
    void changed();
    void artworkChanged();

private:
    QCoro::Task<> read(QString url, QString key, quint64 generation);

    QPointer<CoverArtworkSource> m_artwork;
    QString m_url;
    QString m_key;
    QList<QColor> m_colors;
    quint64 m_generation = 0;
};
