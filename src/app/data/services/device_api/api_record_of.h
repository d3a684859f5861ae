#pragma once
#include "data/services/device_api/api_result.h"
#include <QJsonObject>

// A family client's reply read into its record (`Record::fromJson`); a
// failure passes through as it came.
template <class Record>
ApiResult<Record> apiRecordOf(const ApiResult<QJsonObject>& reply) {
    if (!reply.ok()) return ApiResult<Record>::failure(reply.error);
    return ApiResult<Record>::success(Record::fromJson(*reply));
}
