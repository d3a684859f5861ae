#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QString>

// What the Discover and Home entries to Kugou ask of the Kugou service: whether
// an account is signed in on this app, and the short text of its entry badge.
// Both answer "not available" until the Kugou service builds real ones.
class APP_EXPORT KugouEntryServices {
public:
    virtual ~KugouEntryServices() = default;
    virtual QCoro::Task<Outcome<bool>> isLoggedIn() { co_return Failure{OutcomeKind::Unsupported, QStringLiteral("not available")}; }
    virtual QCoro::Task<Outcome<QString>> fetchEntryContent() {
        co_return Failure{OutcomeKind::Unsupported, QStringLiteral("not available")};
    }
};
