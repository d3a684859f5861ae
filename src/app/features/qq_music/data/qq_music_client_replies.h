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

// The player's own text wins; else the text for no reply, or for a refusal without one.
inline Failure failure(const QqMusicApi::Result& r, const QString& noReply, const QString& refused) {
    const QString own = message(r);
    const QString text = !own.isEmpty() ? own : r.ok() ? refused : noReply;
    log(text);
    return Failure{r.ok() ? OutcomeKind::Refused : OutcomeKind::Connection, text};
}
inline Failure failure(const QqMusicApi::Result& r, const QString& single) { return failure(r, single, single); }
}  // namespace QqMusicClientReplies
