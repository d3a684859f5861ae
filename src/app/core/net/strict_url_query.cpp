/*
 * Holds raw key and value pairs in a list searched by exact key, and escapes them only when the
 * query text is built.
 */
#include "core/net/strict_url_query.h"
#include <QUrl>

void StrictUrlQuery::set(const QString& key, const QString& value) {
    // Only the first match changes; later duplicates made by add() stay.
    for (auto& item : m_items) {
        if (item.first == key) {
            item.second = value;
            return;
        }
    }
    m_items.append({key, value});
}

bool StrictUrlQuery::contains(const QString& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return true;
    return false;
}

QString StrictUrlQuery::value(const QString& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return item.second;
    // A missing key reads like an empty value; contains() tells them apart.
    return {};
}

QString StrictUrlQuery::encode(const QString& text) {
    // Empty "exclude" and "include" lists: only unreserved characters stay.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString StrictUrlQuery::toEncodedString() const {
    QString out;
    for (const auto& [key, value] : m_items) {
        // Each item writes at least "=", so `out` is empty only before the first. The pair "a b",
        // "1+1" gives "a%20b=1%2B1".
        if (!out.isEmpty()) out += u'&';
        out += encode(key) + u'=' + encode(value);
    }
    return out;
}

QUrl StrictUrlQuery::applyTo(const QUrl& url) const {
    QUrl out = url;
    // With no items the URL keeps the query it already had.
    if (m_items.isEmpty()) return out;
    // StrictMode would reject nothing here: the text is already fully escaped.
    out.setQuery(toEncodedString(), QUrl::StrictMode);
    return out;
}
