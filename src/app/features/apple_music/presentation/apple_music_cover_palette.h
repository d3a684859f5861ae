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

// The colours a detail page's background takes from its cover: the first two
// of the cover's palette, else the page's own pair. The same cover is not read
// again, and only the newest request's answer applies.
class APP_EXPORT AppleMusicCoverPalette : public QObject {
    Q_OBJECT
public:
    using Pair = QList<QColor>;
    explicit AppleMusicCoverPalette(Pair fallback, QObject* parent = nullptr);

    void useSource(CoverArtworkSource* source) { m_source = source; }
    // Reads the palette of `url` (http(s) only) unless it is the cover already followed.
    void follow(const QString& url);
    const Pair& colors() const { return m_colors; }
    QVariantList colorList() const;

    // The first two colours of an answer; `fallback` for none or fewer than two.
    static Pair pairOf(const std::optional<QList<QColor>>& answer, const Pair& fallback);
    // Equal when every colour has the same ARGB value.
    static bool samePair(const Pair& a, const Pair& b);

signals:
    void changed();

private:
    QCoro::Task<> read(QString url, quint64 generation);
    void show(const Pair& colors);

    Pair m_fallback;
    Pair m_colors;
    QPointer<CoverArtworkSource> m_source;
    std::optional<QString> m_key;
    quint64 m_generation = 0;
};
