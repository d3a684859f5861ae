#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class LocaleProvider;
class ToastUtils;

// What a tapped row shows of its play, on pages without the mini player too:
// preparing from the tap until the player reports the song, then playing; a
// refused hand-over, or a player that stays silent for the whole pending
// window, ends the mark and says so once in the user's language (a player
// signed out of the service asks to sign in, in the service's words). An
// answer that arrives after the window, or after a newer tap, changes nothing.
// A service keeps one for all its places, its list pages included: a page's
// tap is the one pending play its play path then joins (`pend`), never a second.
class APP_EXPORT StreamingPlayFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by its service or its page's controller")
    // The id of the row whose play is pending; empty when none.
    Q_PROPERTY(QString pendingId READ pendingId NOTIFY changed)
    // The id of the row the player reported playing after a tap here; empty when none.
    Q_PROPERTY(QString playingId READ playingId NOTIFY changed)

public:
    static constexpr qint64 kPendingLimitMs = 30'000;

    // Every pending window waits on `clock`, the owner's from its construction on.
    explicit StreamingPlayFeedback(Clock& clock, QObject* parent = nullptr);
    ~StreamingPlayFeedback() override;
    Clock& clock() const { return m_clock; }
    void setLocaleName(const QString& name) { m_localeName = name; }
    // The catalogue key of the service's words asking to sign in on the player; empty: the kit's.
    void setSignInWords(const QString& key) { m_signInKey = key; }
    // A place without a page of its own (a service's hub cards and search hits) says its
    // failures as the window's toasts, in the app's language as it changes.
    void sayIn(ToastUtils& toasts, LocaleProvider& locale);

    QString pendingId() const { return m_pendingId; }
    QString playingId() const { return m_playingId; }
    // "preparing", "playing" or "idle" for a row.
    Q_INVOKABLE QString markFor(const QString& id) const;

    // A play of `id` was handed to the player; answers the token its answer settles. A
    // page that begins it is the one to say its failure (`failed` names it).
    quint64 begin(const QString& id, QObject* page = nullptr);
    // The play `token` begun earlier (preparing while a check ran) goes out now: its window
    // counts from here, and its page's answer settles it (`settle`) whatever the play path does.
    void sent(quint64 token);
    // A service's play path pends `id`: a page's tap being sent is this play (its token back, the
    // window going on); anything else begins anew.
    quint64 pend(const QString& id);
    // Whether `token` is the play pending now.
    bool pends(quint64 token) const { return token != 0 && token == m_token && !m_pendingId.isEmpty(); }
    // The hand-over's answer. A failure ends the mark and says so; true when this
    // play is still the current one (the caller may add words of its own).
    bool settle(quint64 token, const Failure* failure);
    bool settle(quint64 token, const Outcome<>& outcome) { return settle(token, outcome.ok() ? nullptr : &outcome.failure()); }
    // Another road takes the play over (with its own mark): this one ends without a word.
    // While a page's tap is sent, its answer decides: a failure is said, an acceptance ends silently.
    void drop(quint64 token);
    // The player reports `id` playing (empty: something else plays).
    void followPlayer(const QString& playingSongId);

signals:
    void changed();
    // Once per failed play, in the user's language; `page` says it, or, when null (no page
    // began it, or it went), the place that owns this feedback.
    void failed(const QString& text, QObject* page);

private:
    void end(const Failure& failure);
    void endSilently();

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_limit;
    QString m_localeName;
    QString m_signInKey;
    QString m_pendingId, m_playingId;
    quint64 m_token = 0;
    // The page that began the pending play; while it sends it, a drop waits for its answer.
    QPointer<QObject> m_page;
    QMetaObject::Connection m_pageGone;
    bool m_sending = false;
    bool m_droppedWhileSending = false;
};
