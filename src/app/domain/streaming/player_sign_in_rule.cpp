#include "domain/streaming/player_sign_in_rule.h"

namespace PlayerSignInRule {
Outcome<> beforePlay(PlayerSignIn said, const QString& consentWords) {
    switch (said) {
    case PlayerSignIn::SignedOut: return Failure{OutcomeKind::NotSignedIn, {}};
    // The kit says a sign-in failure's own words in place of its "sign in first".
    case PlayerSignIn::ConsentRequired: return Failure{OutcomeKind::NotSignedIn, consentWords};
    case PlayerSignIn::SignedIn:
    case PlayerSignIn::Unread: break;
    }
    return {};
}

bool wordsSaySignedOut(const QString& words) {
    const QString said = words.trimmed().toLower();
    if (said.isEmpty()) return false;
    for (const char16_t* phrase : {u"未登录", u"请先登录", u"请在设备端登录", u"尚未登录", u"need login", u"not logged",
                                   u"not signed in"})
        if (said.contains(QStringView(phrase))) return true;
    return false;
}
}  // namespace PlayerSignInRule
