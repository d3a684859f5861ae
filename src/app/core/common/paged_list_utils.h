#pragma once
#include <QList>
#include <algorithm>

// Merging one page of a paged library list into the list a screen shows.
struct PagedListUtils {
    static constexpr qsizetype kPageSize = 200;

    // Page `page` (from 0) replaces what it overlaps and appends the rest;
    // `dropFollowing` cuts everything after it. `current` is not changed.
    template <typename T>
    static QList<T> mergePage(const QList<T>& current, int page, const QList<T>& items, bool dropFollowing) {
        QList<T> out = current;
        const qsizetype offset = qsizetype(std::max(page, 0)) * kPageSize;
        if (offset < out.size()) {
            const qsizetype n = std::min(out.size() - offset, items.size());
            for (qsizetype i = 0; i < n; ++i) out[offset + i] = items.at(i);
            for (qsizetype i = n; i < items.size(); ++i) out.insert(offset + i, items.at(i));
        } else {
            out.append(items);  // no gap is filled
        }
        if (dropFollowing && offset + items.size() < out.size()) out.resize(offset + items.size());
        return out;
    }
};
