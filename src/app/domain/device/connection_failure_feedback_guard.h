#pragma once
#include "app_export.h"
#include <QString>
#include <QCoroTask>
#include <functional>
#include <optional>

// A snapshot of the session taken when a connection failure might be shown.
struct APP_EXPORT ConnectionFailureFeedbackState {
    QString requestKey;
    bool hasTarget = false;
    bool isForeground = false;
    bool primaryAvailable = false;
    bool confirmedHttpFailure = false;
    bool manualSelectionActive = false;
    bool recoveryPending = false;
    bool checkInProgress = false;
};

enum class ConnectionFailureFeedbackDecision {
    show,
    background,
    manualSelection,
    noTarget,
    primaryAvailable,
    recoveryPending,
    staleRequest,
    unconfirmedFailure,
};
APP_EXPORT QString decisionName(ConnectionFailureFeedbackDecision decision);

// Whether a connection failure reaches the user: most failures are transient
// or already handled, so a failure is shown only once a fresh check confirms it.
struct APP_EXPORT ConnectionFailureFeedbackGuard {
    static std::optional<ConnectionFailureFeedbackDecision> suppression(const QString& requestKey,
                                                                        const ConnectionFailureFeedbackState& state);
    static ConnectionFailureFeedbackDecision currentDecision(const QString& requestKey,
                                                             const ConnectionFailureFeedbackState& state);
    static QCoro::Task<ConnectionFailureFeedbackDecision> evaluate(
        std::function<QCoro::Task<>()> confirm, QString requestKey, std::function<QCoro::Task<>()> hideDialog,
        std::function<ConnectionFailureFeedbackState()> capture);
};
