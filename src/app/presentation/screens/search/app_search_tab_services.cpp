#include "presentation/screens/search/app_search_tab_services.h"
#include "data/repositories/search_history_repository.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/search/search_state.h"
#include "data/services/session/device_session.h"
#include "my_app.h"

SearchTabServices* SearchTabServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::searchTabServices);
}

AppSearchTabServices::AppSearchTabServices(SearchHistoryRepository& history, DeviceSession& session,
                                           PreferencesUtils& preferences, SearchState& search, QObject* parent)
    : SearchTabServices(parent), m_history(history), m_session(session), m_preferences(preferences), m_search(search) {
    connect(&m_session, &DeviceSession::changed, this, &SearchTabServices::deviceChanged);
}

void AppSearchTabServices::initializeHistory() { m_history.initialize(); }
QList<SearchHistoryModel> AppSearchTabServices::searchHistory() { return m_history.getSearchHistory(); }
std::optional<QString> AppSearchTabServices::deleteSearchHistory(const QString& keyword) {
    return m_history.deleteSearchHistory(keyword);
}
std::optional<QString> AppSearchTabServices::clearAllSearchHistory() { return m_history.clearAllSearchHistory(); }
std::optional<DeviceEndpointIdentity> AppSearchTabServices::currentDeviceIdentity() const {
    return m_session.currentDeviceEndpointIdentity();
}
std::optional<QString> AppSearchTabServices::storedDeviceSn() { return m_preferences.getDeviceSn(); }
void AppSearchTabServices::clearSearch() { m_search.clearSearch(); }
