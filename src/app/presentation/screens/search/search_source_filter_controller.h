#pragma once
#include "app_export.h"
#include "domain/search/search_music_source.h"
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <qqmlregistration.h>

// The working selection of the source filter sheet: a copy of the set the
// sheet was opened with, toggled tile by tile; only Confirm hands it out.
class APP_EXPORT SearchSourceFilterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The set given to the sheet, as source numbers (SearchMusicSource order).
    Q_PROPERTY(QVariantList initialSources READ initialSources WRITE setInitialSources NOTIFY initialSourcesChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY tilesChanged)
    // One entry per source: value, label (empty: the page's catalogue text), icon, selected.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)

public:
    explicit SearchSourceFilterController(QObject* parent = nullptr);

    QVariantList initialSources() const { return m_initial; }
    void setInitialSources(const QVariantList& sources);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QVariantList tiles() const;

    Q_INVOKABLE void toggle(int source);
    Q_INVOKABLE bool isSelected(int source) const;
    // The chosen set, in source order; may be empty.
    Q_INVOKABLE QVariantList confirmed() const;

signals:
    void initialSourcesChanged();
    void tilesChanged();

private:
    QVariantList m_initial;
    QSet<int> m_selected;
    QString m_localeName;
};
