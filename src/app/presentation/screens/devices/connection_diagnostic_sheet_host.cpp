/*
 * Holds the state of one diagnostic sheet: show() opens it for an owner, and reconnect() closes it
 * and hands the retry back to that owner through a signal.
 */
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "my_app.h"

ConnectionDiagnosticSheetHost* ConnectionDiagnosticSheetHost::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::connectionDiagnosticSheet);
}

bool ConnectionDiagnosticSheetHost::show(const QString& description, QObject* owner) {
    if (m_visible) return false;
    m_visible = true;
    m_description = description;
    m_owner = owner;
    // reconnect() leaves the flag set after closing, so the next opened sheet has to clear it or
    // its own Reconnect would be ignored.
    if (m_actionInProgress) {
        m_actionInProgress = false;
        emit actionInProgressChanged();
    }
    emit visibleChanged();
    return true;
}

void ConnectionDiagnosticSheetHost::dismissIfVisible(QObject* owner) {
    if (!m_visible || (owner && owner != m_owner)) return;
    sheetClosed();
}

void ConnectionDiagnosticSheetHost::sheetClosed() {
    if (!m_visible) return;
    m_visible = false;
    m_description.clear();
    m_owner = nullptr;
    emit visibleChanged();
}

void ConnectionDiagnosticSheetHost::reconnect() {
    if (m_actionInProgress || !m_visible) return;
    m_actionInProgress = true;
    emit actionInProgressChanged();
    // sheetClosed() clears m_owner, so the owner is copied first; the QPointer also turns null if
    // a visibleChanged handler deletes it.
    QPointer<QObject> owner = m_owner;
    sheetClosed();
    // The owner runs with no sheet on screen, so its failure can open a fresh one.
    if (owner) emit reconnectRequested(owner);
}
#include "moc_connection_diagnostic_sheet_host.cpp"
