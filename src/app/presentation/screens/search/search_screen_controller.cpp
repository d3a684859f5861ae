/*
 * Keeps the search tab's history rows, search mode and loading flag, and turns user actions into
 * service calls and signals for the view. Methods that need the services return early until
 * setServices has supplied them. After a deletion the history is read again from the services, not
 * edited in place. Device changes go through onDeviceChanged, which resets the tab only when the
 * current player differs from the last one seen.
 */
#include "presentation/screens/search/search_screen_controller.h"
#include "core/log/log_categories.h"
#include "presentation/screens/search/search_tab_services.h"

SearchScreenController::SearchScreenController(QObject* parent) : QObject(parent) {}

void SearchScreenController::setServices(SearchTabServices* services) {
    if (m_services == services) return;
    // Without this the old services' deviceChanged would still reach the controller.
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        // Taken before connecting, so the first deviceChanged is compared with the player present
        // now.
        m_lastIdentity = m_services->currentDeviceIdentity();
        connect(m_services, &SearchTabServices::deviceChanged, this, &SearchScreenController::onDeviceChanged);
    }
    emit servicesChanged();
}

void SearchScreenController::setLoading(bool loading) {
    if (m_loading == loading) return;
    m_loading = loading;
    emit loadingChanged();
}

// setServices does not call this, so the history stays unread until the owner does.
// initializeHistory has to come before loadHistory, which reads what the services then hold.
void SearchScreenController::initialize() {
    if (!m_services) return;
    setLoading(true);
    // The serial only tells which player the history was opened for; it never reaches the log.
    const auto serial = m_services->storedDeviceSn();
    qCDebug(lcUi).noquote() << QStringLiteral("[SearchScreen] 使用的SN码: ") +
                                   (serial && !serial->isEmpty() ? QStringLiteral("***") : QStringLiteral("null"));
    m_services->initializeHistory();
    loadHistory();
    setLoading(false);
}

void SearchScreenController::loadHistory() {
    if (!m_services) return;
    QStringList rows;
    for (const auto& entry : m_services->searchHistory()) rows.append(entry.keyword);
    // An unchanged list emits nothing, which spares the view a needless refresh.
    if (rows == m_history) return;
    m_history = rows;
    emit historyChanged();
}

// The focus request goes out even when the mode is already on, so a repeated call can bring the
// focus back to the field.
void SearchScreenController::enterSearchMode() {
    if (!m_searchMode) {
        m_searchMode = true;
        emit searchModeChanged();
    }
    emit focusFieldRequested();
}

void SearchScreenController::exitSearchMode() {
    if (m_searchMode) {
        m_searchMode = false;
        emit searchModeChanged();
    }
    emit searchModeLeft();
}

// A blank text returns false and leaves the search mode as it is. Otherwise the mode is left
// before the results open, and "  abc " is searched as "abc".
bool SearchScreenController::submit(const QString& text) {
    const QString keyword = text.trimmed();
    if (keyword.isEmpty()) return false;
    exitSearchMode();
    emit openResultsRequested(keyword);
    return true;
}

void SearchScreenController::openKeyword(const QString& keyword) {
    if (keyword.trimmed().isEmpty()) return;
    emit openResultsRequested(keyword.trimmed());
}

void SearchScreenController::deleteKeyword(const QString& keyword) {
    if (!m_services) return;
    const auto failure = m_services->deleteSearchHistory(keyword);
    // Read again before the failure is looked at, so the rows match what is stored whichever way
    // the deletion went. A failure, when set, holds the error text.
    loadHistory();
    if (failure) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 删除搜索历史失败: ") + *failure;
        emit snackRequested(QStringLiteral("toastDeleteFailed"), *failure, true);
        return;
    }
    emit snackRequested(QStringLiteral("toastSearchRecordDeleted"), keyword, false);
}

void SearchScreenController::clearAll() {
    if (!m_services) return;
    const auto failure = m_services->clearAllSearchHistory();
    loadHistory();
    if (failure) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 清除所有搜索历史失败: ") + *failure;
        emit snackRequested(QStringLiteral("toastClearFailed"), *failure, true);
        return;
    }
    emit snackRequested(QStringLiteral("toastSearchHistoryCleared"), QString(), false);
}

// The old search is cleared before initialize reads the history for the new player. Without
// services only the search mode is left.
void SearchScreenController::handleDeviceChanged() {
    exitSearchMode();
    if (!m_services) return;
    m_services->clearSearch();
    initialize();
}

void SearchScreenController::onDeviceChanged() {
    if (!m_services) return;
    const auto identity = m_services->currentDeviceIdentity();
    if (identity && m_lastIdentity && identity->isDifferentDeviceFrom(m_lastIdentity)) {
        // Stored before the reset, so a call that comes back in here during it compares with the
        // new player and does not reset again.
        m_lastIdentity = identity;
        handleDeviceChanged();
    } else if (identity) {
        // For the same player the known identity is updated with the current serial; the first
        // identity seen is stored as it is. When there is no current identity neither branch runs,
        // so losing the player for a while does not reset the tab.
        m_lastIdentity = m_lastIdentity ? m_lastIdentity->updateWith(identity->sn()) : *identity;
    }
}

void SearchScreenController::syncDeviceSnIfNeeded() { onDeviceChanged(); }
#include "moc_search_screen_controller.cpp"
