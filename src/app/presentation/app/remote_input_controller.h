#pragma once
#include "app_export.h"
#include "presentation/app/remote_input_requests.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ForegroundDevicePoll;
class ForegroundPollSession;
class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// Typing for a text field on the player's screen: one half of every
// foreground poll cycle asks the player for requests, claims one, shows it
// in RemoteInputDialog and submits or cancels the text. What the user types
// may be a Wi-Fi password: it is sent, never logged or kept.
class APP_EXPORT RemoteInputController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(QString requestId READ requestId NOTIFY dialogChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY dialogChanged)
    Q_PROPERTY(QString inputType READ inputType NOTIFY dialogChanged)
    Q_PROPERTY(bool multiline READ multiline NOTIFY dialogChanged)
    // The selection the field opens with (see RemoteInputEvent::initialSelection).
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY dialogChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY dialogChanged)
    Q_PROPERTY(bool fieldChanged READ fieldChanged NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

public:
    static inline const QString kClientIdKey = QStringLiteral("remote_input_client_id");

    // Registers itself as the poll's remote input half.
    RemoteInputController(ForegroundDevicePoll& poll, ForegroundPollSession& session, RemoteInputRequests& requests,
                          PreferencesPlugin& store, Clock& clock, QObject* parent = nullptr);
    static RemoteInputController* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<> pollRemoteInputViaHttp(QString reason);
    // The stored id, or a new one (microseconds since the epoch "-" a secure random, both hex) stored first.
    QString ensureRemoteInputClientId();
    QCoro::Task<> showRemoteInputRequest(RemoteInputEvent event, QString clientId);
    // The dialog's actions: true when the player took the text (the dialog closes).
    QCoro::Task<bool> submitText(QString text);
    QCoro::Task<> cancelRequest();

    qint64 cursor() const { return m_cursor; }
    std::optional<RemoteInputEvent> activeEvent() const { return m_activeEvent; }

    bool dialogOpen() const { return m_dialogRoute.has_value(); }
    QString requestId() const { return dialogOpen() ? m_dialogEvent.requestId : QString(); }
    QString currentText() const { return dialogOpen() ? m_dialogEvent.currentText : QString(); }
    QString inputType() const { return dialogOpen() ? m_dialogEvent.inputType : QString(); }
    bool multiline() const { return dialogOpen() && m_dialogEvent.multiline; }
    int selectionStart() const { return dialogOpen() ? int(m_dialogEvent.initialSelection().start) : 0; }
    int selectionEnd() const { return dialogOpen() ? int(m_dialogEvent.initialSelection().end) : 0; }
    bool fieldChanged() const { return m_fieldChanged; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void cancel();

public slots:
    // Closes the open dialog, if any (also on disconnect).
    void dismissRemoteInputDialog();

signals:
    void dialogChanged();
    void stateChanged();

private:
    QCoro::Task<> runRemoteInputPoll(QString reason, QString key);
    void finishDialogRoute(quint64 route);
    void setBusy(bool busy);

    ForegroundDevicePoll& m_poll;
    ForegroundPollSession& m_session;
    RemoteInputRequests& m_requests;
    PreferencesPlugin& m_store;
    Clock& m_clock;

    bool m_isRemoteInputPollRunning = false;
    qint64 m_cursor = 0;
    std::optional<QString> m_deviceKey;
    QString m_clientId;
    std::optional<RemoteInputEvent> m_activeEvent;
    // The open dialog: its route number, the request it shows and the id it was claimed with.
    std::optional<quint64> m_dialogRoute;
    quint64 m_lastRoute = 0;
    RemoteInputEvent m_dialogEvent;
    QString m_dialogClientId;
    bool m_fieldChanged = false;
    bool m_busy = false;
};
