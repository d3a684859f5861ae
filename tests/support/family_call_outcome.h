#pragma once
#include "data/services/device_api/api_result.h"
#include <QString>

// One word for how a call ended: "ok", or "fail " + the failure's kind.
template <class T>
QString outcomeOf(const ApiResult<T>& result) {
    return result.ok() ? QStringLiteral("ok") : QStringLiteral("fail ") + result.error.kindName();
}
