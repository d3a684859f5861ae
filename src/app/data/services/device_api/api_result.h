#pragma once
#include "data/services/device_api/api_request.h"
#include <optional>
#include <utility>

// A value, or the failure that stopped the call.
template <class T>
struct ApiResult {
    std::optional<T> value;
    ApiError error;

    bool ok() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }

    static ApiResult success(T v) {
        ApiResult r;
        r.value = std::move(v);
        return r;
    }
    static ApiResult failure(ApiError e) {
        ApiResult r;
        r.error = std::move(e);
        return r;
    }
};
