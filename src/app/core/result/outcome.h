#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>
#include <type_traits>
#include <utility>

// Why an operation did not go through. The kinds are what a caller can act
// on; the wording for the user travels in the outcome's message.
enum class OutcomeKind {
    None,          // it went through
    NotConnected,  // no current device, or no road to it
    Busy,          // the app or the device is busy with something else; try later
    Refused,       // the device answered no; the message is the device's own
    Cancelled,     // superseded: the playback's control context changed or the owner went away
    Timeout,       // no answer in time
    Connection,    // the link broke while the request ran
    BadReply,      // an answer the app cannot read
    Unsupported,   // the device's firmware lacks the feature
    Storage,       // a local store could not be read or written
    Failed,        // anything else
    // A streaming platform's own answers (its HTTPS API, or the player's proxy routes for it).
    ServerError,       // the platform failed (HTTP 5xx, or its envelope says it is down)
    NotSignedIn,       // the request needs a login that nobody holds
    LoginExpired,      // the login was held and the platform no longer takes it
    SignatureRefused,  // the platform refused the request's signature or partner key
    NotConfigured,     // the app lacks a setting the request needs; nothing was sent
    TooLarge,          // the reply passed its size cap and was cut off
};

// The failing half of an outcome; converts to an Outcome of any value type, so
// `co_return Failure{OutcomeKind::Refused, text};` works in every operation.
struct Failure {
    OutcomeKind kind = OutcomeKind::Failed;
    QString message;  // for the user; may be empty when the kind says it all
    int status = 0;   // the HTTP status behind it, when there was one
};

namespace outcome_detail {
// A failure always has a kind, even when the caller had none to give.
inline Failure normalized(Failure f) {
    if (f.kind == OutcomeKind::None) f.kind = OutcomeKind::Failed;
    return f;
}
}  // namespace outcome_detail

// A value, or a failure kind plus a message for the user: what every command
// and provider operation answers. Nothing above the device API throws.
template <class T = void>
class Outcome {
public:
    // A default value (QCoro's waiting needs a default-constructible result).
    Outcome() = default;
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Failure failure) : m_failure(outcome_detail::normalized(std::move(failure))) {}

    static Outcome success(T value) { return Outcome(std::move(value)); }
    static Outcome failure(OutcomeKind kind, QString message = {}) { return Outcome(Failure{kind, std::move(message)}); }

    bool ok() const { return m_failure.kind == OutcomeKind::None; }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T& value() const& { return m_value; }
    T& value() & { return m_value; }
    T&& value() && { return std::move(m_value); }
    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }
    T valueOr(T fallback) const { return ok() ? m_value : std::move(fallback); }

    OutcomeKind kind() const { return m_failure.kind; }
    const QString& message() const { return m_failure.message; }
    int status() const { return m_failure.status; }
    // The failing half, to hand on as another outcome's failure.
    const Failure& failure() const { return m_failure; }

private:
    T m_value{};
    Failure m_failure{OutcomeKind::None, {}};
};

// A command's outcome: it went through, or why not.
template <>
class Outcome<void> {
public:
    // Success; a command that has nothing to report went through.
    Outcome() = default;
    Outcome(Failure failure) : m_failure(outcome_detail::normalized(std::move(failure))) {}

    static Outcome success() { return {}; }
    static Outcome failure(OutcomeKind kind, QString message = {}) { return Outcome(Failure{kind, std::move(message)}); }
    // Success when `accepted`, else `otherwise`.
    static Outcome when(bool accepted, Failure otherwise) { return accepted ? Outcome() : Outcome(std::move(otherwise)); }

    bool ok() const { return m_failure.kind == OutcomeKind::None; }
    explicit operator bool() const { return ok(); }
    OutcomeKind kind() const { return m_failure.kind; }
    const QString& message() const { return m_failure.message; }
    int status() const { return m_failure.status; }
    const Failure& failure() const { return m_failure; }

private:
    Failure m_failure{OutcomeKind::None, {}};
};

// For a caller that only needs whether an operation went through.
template <class T>
QCoro::Task<bool> wentThrough(QCoro::Task<Outcome<T>> task) {
    co_return (co_await std::move(task)).ok();
}
