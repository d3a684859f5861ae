#pragma once
#include "app_export.h"
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <qqmlregistration.h>

// The working selection of the source filter sheet: a copy of the set the
// sheet was opened with, toggled tile by tile; only Confirm hands it out.
class APP_EXPORT SearchSourceFilterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The sources the sheet offers, in order: value (the source's number), label, labelKey, icon
    // (SearchResultsController::sourceTiles).
    Q_PROPERTY(QVariantList sources READ sources WRITE setSources NOTIFY tilesChanged)
    // The set given to the sheet, as source numbers.
    Q_PROPERTY(QVariantList initialSources READ initialSources WRITE setInitialSources NOTIFY initialSourcesChanged)
    // One entry per source: its entry of `sources`, and selected.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)

public:
    explicit SearchSourceFilterController(QObject* parent = nullptr);

    QVariantList initialSources() const { return m_initial; }
    void setInitialSources(const QVariantList& sources);
    QVariantList sources() const { return m_sources; }
    void setSources(const QVariantList& sources);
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
    QVariantList m_sources;
};
