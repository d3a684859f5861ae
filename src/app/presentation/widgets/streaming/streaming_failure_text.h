#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QString>

class UiTextContext;

// What a streaming page says about a failure, in the user's language: a
// platform's own refusal where it reads in that language, else the words for
// the failure's kind. Never developer text (paths, statuses, exception names).
namespace StreamingFailureText {
APP_EXPORT QString message(const Failure& failure, const UiTextContext& context);
APP_EXPORT QString message(const Failure& failure, const QString& localeName);
// Whether a refused play says the player is signed out of the service: its kind, or the
// player's own words ("未登录", "need login").
APP_EXPORT bool signedOutOnPlayer(const Failure& failure);
// What a refused play says: signed out on the player, the service's words asking to sign in
// (the catalogue key `signInKey`; empty: the kit's); any other refusal as message() says it.
APP_EXPORT QString playMessage(const Failure& failure, const QString& localeName, const QString& signInKey);
// What the check before a play says when it keeps the play back: the words the service gave the
// case (a service's privacy terms), through the UI text gate; none: as message() says it.
APP_EXPORT QString signInMessage(const Failure& failure, const QString& localeName);
// The catalogue key of what a play says when the player never answered it (it timed out: the
// song did not start; the link broke: offline); empty when the player answered or refused.
APP_EXPORT QString unansweredPlayKey(const Failure& failure);
// A catalogue text of the streaming pages in the locale `localeName` names.
APP_EXPORT QString catalogueText(const QString& key, const QString& localeName);
// The catalogue key that names a failure kind ("streamingFailureOffline").
APP_EXPORT QString keyFor(OutcomeKind kind);
}  // namespace StreamingFailureText
