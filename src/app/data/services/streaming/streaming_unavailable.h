#pragma once
#include "app_export.h"
#include "core/result/outcome.h"

// The one answer of a capability that no registered service offers.
namespace StreamingUnavailable {
inline const QString kMessage = QStringLiteral("not available");
inline Failure failure() { return Failure{OutcomeKind::Unsupported, kMessage}; }
}  // namespace StreamingUnavailable
