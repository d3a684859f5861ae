#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The one state every streaming page and list shows: loading, loaded, empty
// (with the page's own empty text), failed (the failure's words and Retry) or
// signed out (the page's sign-in view). Exactly one at a time: a failure is
// never drawn as an empty list, and rows already shown stay under a failed
// next page or a failed reload (loaded again, the reload's words kept apart
// for a page that says them).
class APP_EXPORT StreamingLoadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool signedOut READ signedOut NOTIFY changed)
    // The failure's words in the user's language; empty unless failed or signed out.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // A reload failed over the rows shown, which stay: its words, until the next load; empty otherwise.
    Q_PROPERTY(QString reloadFailure READ reloadFailure NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText WRITE setEmptyText NOTIFY changed)
    // The locale the message is written in (the page binds the app's).
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)

public:
    enum class Phase { Idle, Loading, Loaded, Empty, Failed, SignedOut };
    Q_ENUM(Phase)

    explicit StreamingLoadState(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    bool loading() const { return m_phase == Phase::Loading; }
    bool loaded() const { return m_phase == Phase::Loaded; }
    bool empty() const { return m_phase == Phase::Empty; }
    bool failed() const { return m_phase == Phase::Failed; }
    bool signedOut() const { return m_phase == Phase::SignedOut; }
    QString message() const;
    QString reloadFailure() const;
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    const Failure& failure() const { return m_failure; }
    // What reloadFailure says, for a page with words of its own.
    const Failure& failedReload() const { return m_reloadFailure; }

    // A load began.
    void begin();
    // It ended with `rows` rows to show.
    void finish(int rows);
    // It failed: not signed in, or a login that lapsed, shows the sign-in view; anything else Retry.
    void fail(const Failure& failure);
    // A reload failed over `rows` rows shown, which stay: loaded, the failure kept apart for its words.
    void failOver(const Failure& failure, int rows);
    // Either of the two above from one outcome.
    template <class T>
    void settle(const Outcome<T>& outcome, int rows) {
        if (outcome.ok()) finish(rows);
        else fail(outcome.failure());
    }
    void reset();

    // Retry pressed: the owner loads again.
    Q_INVOKABLE void retry();

signals:
    void changed();
    void retryRequested();
    // failOver(): the words, once, for a page that tells the user.
    void reloadFailed(const QString& message);

private:
    void setPhase(Phase phase);

    Phase m_phase = Phase::Idle;
    Failure m_failure{OutcomeKind::None, {}};
    Failure m_reloadFailure{OutcomeKind::None, {}};
    QString m_emptyText;
    QString m_localeName;
};
