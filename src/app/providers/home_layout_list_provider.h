#pragma once
#include "app_export.h"
#include "domain/home/home_layout_rules.h"
#include <QObject>
#include <QVariantList>
#include <functional>
#include <qqmlregistration.h>

// One ordered home layout list that the user arranges, read from and written
// whole to the preference store after each accepted change. The sections and
// the shortcuts differ only in their rules.
class APP_EXPORT HomeLayoutListProvider : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // Each entry: id, visible, alwaysVisible.
    Q_PROPERTY(QVariantList items READ itemsForQml NOTIFY changed)
    Q_PROPERTY(QStringList visibleIds READ visibleIds NOTIFY changed)

public:
    struct Storage {
        std::function<QStringList()> load;
        // Through the one preference write road: false when not stored, the user told why.
        std::function<bool(const QStringList&)> save;
    };

    const QList<HomeLayoutEntry>& items() const { return m_items; }
    QVariantList itemsForQml() const;
    QStringList visibleIds() const;

    // Reads the stored list once; until then the defaults show.
    void initialize();
    // Moves the entry at `from` so that it ends at `to`; out of range or equal does nothing.
    Q_INVOKABLE void reorder(int from, int to);
    // Shows or hides one entry; false when refused.
    Q_INVOKABLE virtual bool setVisible(const QString& id, bool visible) = 0;

signals:
    void changed();

protected:
    HomeLayoutListProvider(Storage storage, QString tag, QList<HomeLayoutEntry> defaults,
                           std::function<QList<HomeLayoutEntry>(const QStringList&)> sanitize,
                           QObject* parent);
    // Stores `items`, then shows them; a list that could not be stored is not
    // shown: the editor and Home keep the stored one.
    void replace(QList<HomeLayoutEntry> items);
    QList<HomeLayoutEntry> m_items;

private:
    Storage m_storage;
    QString m_tag;
    std::function<QList<HomeLayoutEntry>(const QStringList&)> m_sanitize;
    bool m_initialized = false;
};
