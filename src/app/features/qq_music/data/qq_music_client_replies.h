#pragma once
#include "core/log/log_categories.h"
#include "core/result/outcome.h"
#include "features/qq_music/data/qq_music_api.h"
#include "features/qq_music/data/qq_music_values.h"

// How the client's operations read a reply, shared by its source files.
namespace QqMusicClientReplies {
inline void log(const QString& line) { qCWarning(lcDeviceApi).noquote() << QStringLiteral("[QqMusicClient] ") + line; }

inline QString message(const QqMusicApi::Result& r) {
    return r.ok() ? QqMusicValues::text(r->raw.value(u"message")) : QString();
}
inline QJsonObject data(const QqMusicApi::Result& r) { return r.ok() ? QqMusicValues::map(r->data) : QJsonObject(); }

// What kind of failure a request ended in: the transport's own for no reply
// (a 5xx is the player's service failing), the envelope's for a refusal.
inline OutcomeKind kindOf(const QqMusicApi::Result& r) {
    if (r.ok()) return QqMusicValues::integer(r->raw.value(u"code")) == 401 ? OutcomeKind::NotSignedIn : OutcomeKind::Refused;
    const ApiError& e = r.error;
    if (e.status == 401) return OutcomeKind::NotSignedIn;
    if (e.status == 429 || e.status >= 500) return OutcomeKind::ServerError;
    if (e.isTimeout()) return OutcomeKind::Timeout;
    switch (e.kind) {
    case ApiError::Kind::BadResponse:
    case ApiError::Kind::Format: return OutcomeKind::BadReply;
    case ApiError::Kind::Cancelled:
    case ApiError::Kind::StaleEndpoint: return OutcomeKind::Cancelled;
    case ApiError::Kind::Unsupported: return OutcomeKind::Unsupported;
    default: return OutcomeKind::Connection;
    }
}

// The player's own text wins; else the text for no reply, or for a refusal without one.
inline Failure failure(const QqMusicApi::Result& r, const QString& noReply, const QString& refused) {
    const QString own = message(r);
    const QString text = !own.isEmpty() ? own : r.ok() ? refused : noReply;
    log(text);
    return Failure{kindOf(r), text, r.ok() ? 0 : r.error.status};
}
inline Failure failure(const QqMusicApi::Result& r, const QString& single) { return failure(r, single, single); }
}  // namespace QqMusicClientReplies
