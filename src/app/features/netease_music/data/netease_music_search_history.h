#pragma once
#include "app_export.h"
#include <QStringList>

class PreferencesPlugin;

// The NetEase search page's recent keywords in the preference store: trimmed,
// without blanks or repeats, the newest twelve. A damaged value reads as empty.
class APP_EXPORT NeteaseMusicSearchHistory {
public:
    static constexpr int kMaxKeywords = 12;
    static inline const QString kKey = QStringLiteral("netease_search_recent_keywords");

    explicit NeteaseMusicSearchHistory(PreferencesPlugin& store) : m_store(store) {}

    QStringList get() const;
    bool save(const QStringList& keywords);
    bool clear();

private:
    PreferencesPlugin& m_store;
};
