#pragma once
#include <QHash>
#include <QList>
#include <optional>

// A map that keeps its `capacity` most recently used keys: per-device caches
// stay small however many players a user has met.
template <typename K, typename V>
class LruMap {
public:
    explicit LruMap(qsizetype capacity) : m_capacity(capacity) {}

    // The value, now the most recently used; none when absent.
    std::optional<V> get(const K& key) {
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd()) return std::nullopt;
        touch(key);
        return *it;
    }
    void put(const K& key, V value) {
        m_values.insert(key, std::move(value));
        touch(key);
        while (m_order.size() > m_capacity) m_values.remove(m_order.takeFirst());
    }
    void remove(const K& key) {
        m_values.remove(key);
        m_order.removeAll(key);
    }
    qsizetype size() const { return m_values.size(); }

private:
    void touch(const K& key) {
        m_order.removeAll(key);
        m_order.append(key);
    }
    qsizetype m_capacity;
    QHash<K, V> m_values;
    QList<K> m_order;  // least recently used first
};
