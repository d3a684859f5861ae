#pragma once
#include "app_export.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <optional>

#include "presentation/widgets/cover_artwork_source.h"

// The two colours a page takes from the cover it shows: the first two of the
// cover's detail gradient, read through the app's artwork under the key the
// page's rule gives (none: nothing is read and the page keeps its own pair,
// empty unless given). The
// same cover is not read again, and only the newest cover's answer applies.
class APP_EXPORT CoverColoursReader : public QObject {
    Q_OBJECT
public:
    // The cache key of a cover address (trimmed), or none when it is not to be read.
    using KeyRule = std::function<QString(const QString& url)>;
    CoverColoursReader(KeyRule keyFor, const char* taskName, QObject* parent = nullptr, QList<QColor> fallback = {});

    void useSource(CoverArtworkSource* source);
    CoverArtworkSource* source() const { return m_source; }
    QString url() const { return m_url; }
    // The page now shows the cover at `url`.
    void follow(const QString& url);
    // A page that goes away, or starts over, lets any running read apply nothing (and reads its cover afresh).
    void forget();
    const QList<QColor>& colors() const { return m_colors; }
    // For QML: the colours in order, empty while there are none.
    QVariantList colorList() const;

    // An answer's first two colours; none when it holds fewer.
    static QList<QColor> firstTwo(const std::optional<QList<QColor>>& answer);
    // Both hold the same colours in order.
    static bool sameColors(const QList<QColor>& a, const QList<QColor>& b);
    // An http(s) address: the only covers read, since a reply's text must never name a file of ours.
    static bool isWebAddress(const QString& url);

signals:
    void changed();

private:
    QCoro::Task<> read(QString url, QString key, quint64 generation);
    void show(const QList<QColor>& colors);

    KeyRule m_keyFor;
    QList<QColor> m_fallback;
    const char* m_taskName;
    QPointer<CoverArtworkSource> m_source;
    QString m_url;
    QString m_key;
    QList<QColor> m_colors;
    quint64 m_generation = 0;
};
