#pragma once
#include "app_export.h"
#include "data/services/session/device_endpoint_identity.h"
#include "presentation/screens/search/search_tab_services.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <qqmlregistration.h>

// The Search tab's decisions: search mode, the history rows, submitting,
// deleting and clearing, and following the current player. The page binds
// and lays out; feedback goes out as catalogue keys.
class APP_EXPORT SearchScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchTabServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool isSearchMode READ isSearchMode NOTIFY searchModeChanged)

public:
    explicit SearchScreenController(QObject* parent = nullptr);

    SearchTabServices* services() const { return m_services; }
    void setServices(SearchTabServices* services);
    QStringList history() const { return m_history; }
    bool isLoading() const { return m_loading; }
    bool isSearchMode() const { return m_searchMode; }

    // Prepares the history table and loads the rows.
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void loadHistory();
    Q_INVOKABLE void enterSearchMode();
    Q_INVOKABLE void exitSearchMode();
    // Blank text stays in search mode and opens nothing; otherwise search
    // mode ends and the results open for the trimmed text.
    Q_INVOKABLE bool submit(const QString& text);
    Q_INVOKABLE void openKeyword(const QString& keyword);
    Q_INVOKABLE void deleteKeyword(const QString& keyword);
    Q_INVOKABLE void clearAll();
    // The results page closed: keywords searched there show up.
    Q_INVOKABLE void resultsClosed() { loadHistory(); }
    // After a switch of player: leave search mode, clear the search, reload.
    Q_INVOKABLE void handleDeviceChanged();
    // The tab came into view: a player that changed meanwhile counts now.
    Q_INVOKABLE void syncDeviceSnIfNeeded();

signals:
    void servicesChanged();
    void historyChanged();
    void loadingChanged();
    void searchModeChanged();
    void openResultsRequested(const QString& keyword);
    // The field empties and the keyboard goes when search mode ends.
    void searchModeLeft();
    void focusFieldRequested();
    // A snack bar: a catalogue key, its argument, red for failures.
    void snackRequested(const QString& key, const QString& argument, bool failure);

private:
    void onDeviceChanged();
    void setLoading(bool loading);

    QPointer<SearchTabServices> m_services;
    QStringList m_history;
    bool m_loading = false;
    bool m_searchMode = false;
    std::optional<DeviceEndpointIdentity> m_lastIdentity;
};
