#pragma once
#include "app_export.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

class Clock;

class AppNavigator;

// Opens the remote control screen as a full-screen page from the screen that
// hosts it, and holds the player's realtime WebSocket session only while the
// page is open: asked for first (no page without it), let go when the page
// closes. Whichever screen started it, a second start while the page is open
// does nothing (the provider keeps that for the whole app).
class APP_EXPORT RemoteControlManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/navigation/app_navigator.h")
    Q_PROPERTY(RemoteControlProvider* provider READ provider WRITE setProvider NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(AppNavigator* navigator READ navigator WRITE setNavigator NOTIFY collaboratorsChanged REQUIRED)

public:
    explicit RemoteControlManager(QObject* parent = nullptr);
    explicit RemoteControlManager(Clock& clock, QObject* parent = nullptr);

    RemoteControlProvider* provider() const { return m_provider; }
    void setProvider(RemoteControlProvider* provider);
    AppNavigator* navigator() const { return m_navigator; }
    void setNavigator(AppNavigator* navigator);

    // `context`: the item of the screen that asks. `afterLaunch`: the
    // player has just launched an app to mirror (its failure reads so).
    Q_INVOKABLE void startRemoteControl(QQuickItem* context, bool afterLaunch = false);
    QCoro::Task<> start(QPointer<QQuickItem> context, bool afterLaunch = false);

signals:
    void collaboratorsChanged();
    // No player to mirror: the hosting screen says so.
    void notConnected();
    // The app was built without the remote control provider.
    void configurationError();
    // The page could not be opened: a catalogue key with the error as its argument.
    void failed(const QString& key, const QStringList& arguments);

private:
    // The longest a start waits for the navigator to take pushes again.
    static constexpr int kTransitionWaitMs = 3000;

    void release(const QString& reason);

    QPointer<RemoteControlProvider> m_provider;
    QPointer<AppNavigator> m_navigator;
    Clock& m_clock;
};
