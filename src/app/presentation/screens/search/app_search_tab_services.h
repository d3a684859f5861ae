#pragma once
#include "app_export.h"
#include "presentation/screens/search/search_tab_services.h"

class DeviceSession;
class PreferencesUtils;
class SearchHistoryRepository;
class SearchState;

// The Search tab's services over the root's repository, session, preferences and search.
class APP_EXPORT AppSearchTabServices final : public SearchTabServices {
    Q_OBJECT
public:
    AppSearchTabServices(SearchHistoryRepository& history, DeviceSession& session, PreferencesUtils& preferences,
                         SearchState& search, QObject* parent = nullptr);

    void initializeHistory() override;
    QList<SearchHistoryModel> searchHistory() override;
    std::optional<QString> deleteSearchHistory(const QString& keyword) override;
    std::optional<QString> clearAllSearchHistory() override;
    std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const override;
    std::optional<QString> storedDeviceSn() override;
    void clearSearch() override;

private:
    SearchHistoryRepository& m_history;
    DeviceSession& m_session;
    PreferencesUtils& m_preferences;
    SearchState& m_search;
};
