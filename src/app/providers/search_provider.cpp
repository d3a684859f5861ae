/*
 * Hands QML's search calls to one SearchState and answers the property reads from it. No copy of
 * the query, flags or results is kept here. When the state reports a change, that signal is
 * relayed and QML reads the properties again, which is how the outcome of a search arrives.
 */
#include "providers/search_provider.h"
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "my_app.h"

SearchProvider::SearchProvider(SearchState& state, QObject* parent) : QObject(parent), m_state(state) {
    connect(&m_state, &SearchState::changed, this, &SearchProvider::changed);
}

SearchProvider* SearchProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::searchProvider); }

QString SearchProvider::currentQuery() const { return m_state.currentQuery(); }
bool SearchProvider::isSearching() const { return m_state.flags().searching; }
bool SearchProvider::isSearchingSingles() const { return m_state.flags().singles; }
bool SearchProvider::isSearchingAlbums() const { return m_state.flags().albums; }
bool SearchProvider::isSearchingArtists() const { return m_state.flags().artists; }
bool SearchProvider::isLoadingSingles() const { return m_state.flags().loadingSingles; }
bool SearchProvider::isRemoteSearching() const { return m_state.isRemoteSearching(); }
bool SearchProvider::hasResults() const { return m_state.hasResults(); }
QString SearchProvider::errorMessage() const { return m_state.errorMessage().value_or(QString()); }

// Converts the songs anew on each read, going through their JSON form.
QVariantList SearchProvider::localSongs() const {
    QVariantList songs;
    for (const auto& song : m_state.results().localSongs) songs.append(song.toJson().toVariantMap());
    return songs;
}

void SearchProvider::searchMusic(const QString& keyword, int scope) {
    // QML sends a plain int, so a number outside the enum, such as -1 or 4, searches All instead
    // of reaching the cast.
    const int clamped = scope < All || scope > Artists ? All : scope;
    Async::startDetached(m_state.searchMusic(keyword, SearchScope(clamped)), "search");
}

void SearchProvider::clearSearch() { m_state.clearSearch(); }
void SearchProvider::cancelSearch() { m_state.cancelSearch(); }
void SearchProvider::clearError() { m_state.clearError(); }
#include "moc_search_provider.cpp"
