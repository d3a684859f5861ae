#pragma once
#include "app_export.h"
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>

class CoverArtworkSource;

// The colours an album's or playlist's header takes from its cover: the first
// two of the cover's detail gradient, read once per cover through the app's
// artwork; only a web cover is read, and only the newest cover's answer
// applies. Without colours the header keeps the page's own.
class APP_EXPORT KugouCoverPalette : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void useSource(CoverArtworkSource* source);
    // The header now shows the cover at `url` (blank or not a web address: none).
    void follow(const QString& url);
    const QList<QColor>& colors() const { return m_colors; }
    QVariantList colorList() const;

    // The cache key of a cover: its trimmed web address under "kugou-detail|"; none otherwise.
    static QString keyFor(const QString& url);
    // An answer's first two colours; none when it holds fewer.
    static QList<QColor> gradientOf(const std::optional<QList<QColor>>& answer);
    static bool sameColors(const QList<QColor>& a, const QList<QColor>& b);

signals:
    void changed();

private:
    QCoro::Task<> read(QString url, QString key, quint64 generation);
    void show(const QList<QColor>& colors);

    QPointer<CoverArtworkSource> m_source;
    QString m_url;
    QString m_key;
    QList<QColor> m_colors;
    quint64 m_generation = 0;
};
