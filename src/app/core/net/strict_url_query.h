#pragma once
#include "app_export.h"
#include <QList>
#include <QPair>
#include <QString>

class QUrl;

// An ordered query whose values are percent-encoded strictly: everything but
// the unreserved characters (A-Z a-z 0-9 - . _ ~) is escaped, so "+", "&",
// "#", "%" and non-ASCII text reach the peer exactly as given. QUrlQuery
// leaves "+" alone, which a device server reads as a space.
class APP_EXPORT StrictUrlQuery {
public:
    // A key set twice keeps its first position and takes the new value.
    void set(const QString& key, const QString& value);
    void add(const QString& key, const QString& value) { m_items.append({key, value}); }
    bool contains(const QString& key) const;
    QString value(const QString& key) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<QString, QString>>& items() const { return m_items; }

    // "k=v&k2=v2", fully encoded.
    QString toEncodedString() const;
    // `url` with this query put in place of its own (already encoded form).
    QUrl applyTo(const QUrl& url) const;

    static QString encode(const QString& text);

private:
    QList<QPair<QString, QString>> m_items;
};
