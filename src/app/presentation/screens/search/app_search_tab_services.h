/*
 * Declares the Search tab services that act on the real app objects, where the base class only
 * supplies refusals. Pages call it through the SearchTabServices interface, and its methods pass
 * the work to the objects given at construction. It holds no search state of its own.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/search/search_tab_services.h"

class CurrentDeviceSource;
class PlayCommands;
class PlaybackReadinessCommands;
class StreamingAppCommands;
class QueueCommands;
class SearchPlayCommands;
class PreferencesUtils;
class SearchHistoryRepository;
class SearchState;

// The Search tab's services over the root's repository, session, preferences and search.
class APP_EXPORT AppSearchTabServices final : public SearchTabServices {
    Q_OBJECT
public:
    // Every collaborator is taken by reference and none is owned, so all of them have to outlive
    // this object, including any coroutine it has started.
    AppSearchTabServices(SearchHistoryRepository& history, CurrentDeviceSource& session, PreferencesUtils& preferences,
                         SearchState& search, SearchPlayCommands& searchPlay, QueueCommands& queue,
                         PlayCommands& play, StreamingAppCommands& apps, PlaybackReadinessCommands& readiness,
                         QObject* parent = nullptr);

    void initializeHistory() override;
    QList<SearchHistoryModel> searchHistory() override;
    std::optional<QString> deleteSearchHistory(const QString& keyword) override;
    std::optional<QString> clearAllSearchHistory() override;
    std::optional<DeviceEndpointIdentity> currentDeviceIdentity() const override;
    std::optional<QString> storedDeviceSn() override;
    void clearSearch() override;
    bool isPrimaryControlAvailable() const override;
    QCoro::Task<SearchPlayResult> playSearchSong(QJsonObject item, QString requestId, QString source) override;
    QCoro::Task<SearchPlayResult> insertSearchSongNext(QJsonObject item, QString requestId, QString source) override;
    // The queue is taken by value because the method suspends several times and the caller's list
    // may change meanwhile. An empty result means the song was started; otherwise it holds the
    // error text.
    QCoro::Task<std::optional<QString>> playLocalQueue(int index, QList<MusicModel> queue) override;
    QCoro::Task<bool> launchSpotify(QString deepLink) override;
    QCoro::Task<bool> waitForStreamingPlayback(QString mediaId, QString title) override;
    std::optional<ServiceCapabilities> serviceCapabilities() const override;
    // Starts the lookup without waiting for it, so serviceCapabilities() may still be empty right
    // after the call.
    void resolveServiceCapabilities() override;

private:
    SearchHistoryRepository& m_history;
    CurrentDeviceSource& m_session;
    PreferencesUtils& m_preferences;
    SearchState& m_search;
    SearchPlayCommands& m_searchPlay;
    QueueCommands& m_queue;
    PlayCommands& m_play;
    StreamingAppCommands& m_apps;
    PlaybackReadinessCommands& m_readiness;
};
