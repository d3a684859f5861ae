#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one failed-connection sheet of the process: at most one is visible, its
// opener (the owner) is the one whose Reconnect runs, and an owner closes only
// its own sheet. The QML sheet binds to this state.
class APP_EXPORT ConnectionDiagnosticSheetHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString description READ description NOTIFY visibleChanged)
    Q_PROPERTY(QObject* owner READ owner NOTIFY visibleChanged)
    Q_PROPERTY(bool actionInProgress READ actionInProgress NOTIFY actionInProgressChanged)

public:
    // No default constructor: QML must take the root's instance from create().
    explicit ConnectionDiagnosticSheetHost(QObject* parent) : QObject(parent) {}
    static ConnectionDiagnosticSheetHost* create(QQmlEngine*, QJSEngine*);

    bool isVisible() const { return m_visible; }
    QString description() const { return m_description; }
    QObject* owner() const { return m_owner; }
    bool actionInProgress() const { return m_actionInProgress; }

    // Opens the sheet unless one is visible; the visible one keeps its text and owner.
    bool show(const QString& description, QObject* owner);
    // Without an owner any visible sheet closes; with one, only that owner's.
    Q_INVOKABLE void dismissIfVisible(QObject* owner = nullptr);
    // The sheet closed itself (drag, tap outside).
    Q_INVOKABLE void sheetClosed();
    // Reconnect: closes the sheet first, then asks its owner to try again.
    Q_INVOKABLE void reconnect();

signals:
    void visibleChanged();
    void actionInProgressChanged();
    void reconnectRequested(QObject* owner);

private:
    bool m_visible = false;
    QString m_description;
    QPointer<QObject> m_owner;
    bool m_actionInProgress = false;
};
