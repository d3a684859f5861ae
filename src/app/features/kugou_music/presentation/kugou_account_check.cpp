#include "features/kugou_music/presentation/kugou_account_check.h"
#include "domain/streaming/player_sign_in_rule.h"
#include "features/kugou_music/data/kugou_auth_service.h"

QCoro::Task<> KugouAccountCheck::restore() {
    if (!m_auth || m_restored) co_return;
    m_restored = true;
    co_await m_auth->restoreFromStorageIfNeeded();
}

QCoro::Task<Outcome<>> KugouAccountCheck::signedIn() {
    QPointer<KugouAccountCheck> self(this);
    QPointer<KugouAuthService> auth = m_auth;
    if (!auth) co_return Outcome<>();
    co_await restore();
    if (!self || !auth) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // The account the player plays Kugou with: the stored login, else the one the player holds (taken over).
    const auto stored = co_await auth->getStoredAuthState();
    if (!self || !auth) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    if (stored && !stored->userId.trimmed().isEmpty() && !stored->token.trimmed().isEmpty()) co_return Outcome<>();
    const std::optional<bool> signedIn = co_await auth->readLoggedIn();
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // A read the player never answered says nothing of its login: the play may go.
    co_return PlayerSignInRule::beforePlay(!signedIn ? PlayerSignIn::Unread
                                                     : *signedIn ? PlayerSignIn::SignedIn : PlayerSignIn::SignedOut);
}
#include "moc_kugou_account_check.cpp"
