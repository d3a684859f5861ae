/*
 * Answers the entry questions from a service's profile instead of from a subclass written for the
 * service. The constructor splits the profile into entry data, app names and display names, and
 * the methods combine these, with the display name filling in where the entry gives no text of its
 * own.
 */
#include "data/services/streaming/capabilities/streaming_profile_entry.h"
#include <algorithm>

// Only the entry and the apps are moved out, so the name fields read in the body are still intact.
StreamingProfileEntry::StreamingProfileEntry(StreamingServiceProfile profile) : m_entry(std::move(profile.entry)), m_apps(std::move(profile.apps)) {
    m_names.displayName = profile.displayName;
    m_names.titleKey = profile.titleKey;
    m_names.otherName = profile.otherName;
}

bool StreamingProfileEntry::listsApp(const QString& appName) const { return m_apps.matches(appName); }

QString StreamingProfileEntry::rowName() const { return m_entry.namesRow ? m_names.nameIn() : QString(); }

QCoro::Task<Outcome<bool>> StreamingProfileEntry::isSignedIn() {
    // The check is optional in the profile; without it the answer is the usual unavailable
    // failure.
    if (!m_entry.isSignedIn) co_return StreamingUnavailable::failure();
    co_return co_await m_entry.isSignedIn();
}

QCoro::Task<Outcome<QString>> StreamingProfileEntry::badgeText() {
    if (!m_entry.badgeText) co_return StreamingUnavailable::failure();
    co_return co_await m_entry.badgeText();
}

QList<StreamingAppMapper::Row> StreamingProfileEntry::appRows() const {
    // Works on a copy, so the names filled in below never reach the stored rows.
    QList<StreamingAppMapper::Row> rows = m_entry.appRows;
    for (StreamingAppMapper::Row& row : rows)
        if (row.displayName.isEmpty()) row.displayName = row.englishName = m_names.nameIn();
    return rows;
}

QString StreamingProfileEntry::quickAppSpelling(const QString& key) const {
    // One word list suffices, but each of its words must occur in the key: the list "foo", "bar"
    // accepts "myfoobar" and not "foo". An empty list would accept any key.
    const bool spelled = std::any_of(m_entry.spellings.cbegin(), m_entry.spellings.cend(), [&](const QStringList& words) {
        return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return key.contains(word); });
    });
    return spelled || (m_entry.spelledAsListed && listsApp(key)) ? quickAppName() : QString();
}

QString StreamingProfileEntry::quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const {
    return m_entry.namedQuickApps.contains(canonicalName) ? m_names.nameIn(languageCode) : QString();
}

QString StreamingProfileEntry::sourceEntryLabel() const {
    if (m_entry.sourceEntryName.isEmpty()) return {};
    return m_entry.sourceEntryLabel.isEmpty() ? m_names.nameIn() : m_entry.sourceEntryLabel;
}
