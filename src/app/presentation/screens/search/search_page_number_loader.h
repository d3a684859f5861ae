#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <memory>
#include <optional>

// Where the next page of a service that pages by number starts.
struct APP_EXPORT SearchPageCursor {
    // The page the service names after `cursor`; none when it names none, or
    // one that is not after this one (a page that names itself would never end).
    static std::optional<int> next(int cursor, std::optional<int> serviceNext) {
        return serviceNext && *serviceNext > cursor ? serviceNext : std::nullopt;
    }
};

// The further results of a service that pages by number, asked for by
// offset: each call fetches pages from its own cursor until it holds `size`
// distinct items, the cursor ends, or five pages were fetched, so pages that
// bring only repeats cannot keep one call going. Items beyond `size` wait for
// the next call. Repeats across calls are the caller's to drop.
template <class T>
class SearchPageNumberLoader {
public:
    static constexpr int kMaxFetchesPerCall = 5;
    struct Page {
        QList<T> items;
        std::optional<int> next;
    };
    using Fetch = std::function<QCoro::Task<Expected<Page, QString>>(int page, int size)>;
    using Identity = std::function<QString(const T&)>;

    SearchPageNumberLoader(Fetch fetch, Identity identity, std::optional<int> firstPage)
        : m_fetch(std::move(fetch)), m_identity(std::move(identity)), m_cursor(firstPage) {}

    bool exhausted() const { return !m_cursor && m_carried.isEmpty(); }
    int fetches() const { return m_fetches; }

    // Keep the loader alive until the call completes (hold it in a shared_ptr).
    QCoro::Task<Expected<QList<T>, QString>> load(int size) {
        // What the last call gathered beyond its size comes first: its pages are behind the cursor.
        QList<T> items = std::exchange(m_carried, {});
        QSet<QString> seen;
        for (const T& item : items)
            if (const QString id = m_identity(item); !id.isEmpty()) seen.insert(id);
        int fetched = 0;
        while (m_cursor && items.size() < size && fetched < kMaxFetchesPerCall) {
            const int cursor = *m_cursor;
            ++fetched;
            ++m_fetches;
            const Expected<Page, QString> page = co_await m_fetch(cursor, size);
            // The cursor stays on the failed page. Items already gathered in this
            // call are handed back rather than lost: their pages are behind the cursor.
            if (!page) {
                if (items.isEmpty()) co_return Expected<QList<T>, QString>::failure(page.error());
                break;
            }
            for (const T& item : page->items) {
                const QString id = m_identity(item);
                if (!id.isEmpty()) {
                    if (seen.contains(id)) continue;
                    seen.insert(id);
                }
                items.append(item);
            }
            m_cursor = page->next;
        }
        m_carried = items.mid(size);
        co_return Expected<QList<T>, QString>::success(items.mid(0, size));
    }

private:
    Fetch m_fetch;
    Identity m_identity;
    std::optional<int> m_cursor;
    QList<T> m_carried;
    int m_fetches = 0;
};
