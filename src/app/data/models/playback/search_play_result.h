#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QJsonObject>
#include <QString>

// The device's receipt for a search play (the HTTP reply or a later
// "search_play_state" message).
struct APP_EXPORT SearchPlayResult {
    bool accepted = false;
    QString status;     // "accepted", "playing" or "error"
    QString errorCode;  // empty on success
    QString message;
    // Timeout or Connection when the request never got its answer; None when the player answered.
    OutcomeKind unanswered = OutcomeKind::None;

    bool isPending() const { return accepted && status == u"accepted"; }
    bool isPlayingConfirmed() const { return accepted && status == u"playing"; }
    bool isTerminalFailure() const { return !accepted || status == u"error"; }
    bool isUnsupported() const { return errorCode == u"unsupported"; }

    // The receipt as a play's outcome: taken when accepted; a request that never got its answer
    // fails as that, not as a refusal; else refused in the player's words.
    Outcome<> outcome() const;

    static SearchPlayResult fromPayload(const QJsonObject& payload, bool envelopeAccepted,
                                        const QString& expectedRequestId);
    static SearchPlayResult failure(const QString& errorCode, const QString& message) {
        return {false, QStringLiteral("error"), errorCode, message};
    }
    bool operator==(const SearchPlayResult&) const = default;
};
