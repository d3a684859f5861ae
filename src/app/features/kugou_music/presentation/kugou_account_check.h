#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>

class KugouAuthService;

// The Kugou account a page's plays go out under: the stored login taken up
// once per page, then whether the account (stored, else the player's, taken
// over) is signed in. Without an auth service every play may go.
class APP_EXPORT KugouAccountCheck final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void useAuth(KugouAuthService* auth) { m_auth = auth; }
    // The stored login, read once for the page.
    QCoro::Task<> restore();
    // Ok (also when the player's read gave no answer), NotSignedIn, or Cancelled when the page went meanwhile.
    QCoro::Task<Outcome<>> signedIn();

private:
    QPointer<KugouAuthService> m_auth;
    bool m_restored = false;
};
