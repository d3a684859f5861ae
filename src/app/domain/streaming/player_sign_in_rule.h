#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QString>

// What a streaming service's player said of its sign-in, as the service reads its answer.
enum class PlayerSignIn {
    SignedIn,
    SignedOut,        // the player's own "not signed in" (its code, its flag or its words)
    ConsentRequired,  // the player waits for its privacy terms to be accepted
    Unread,           // no answer, an error reply, a shape the service does not know
};

// The one rule every service's check before a play follows: only the player's
// own "not signed in" keeps the play back, the consent case in the words the
// service gives it; anything else lets the play go, and the player's answer to
// the play tells.
namespace PlayerSignInRule {
// Ok, or NotSignedIn (carrying `consentWords` for the consent case).
APP_EXPORT Outcome<> beforePlay(PlayerSignIn said, const QString& consentWords = {});
// Whether the player's own words say that nobody is signed in.
APP_EXPORT bool wordsSaySignedOut(const QString& words);
}  // namespace PlayerSignInRule
