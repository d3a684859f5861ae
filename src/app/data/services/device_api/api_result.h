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
    // The value, or `fallback` when the call failed.
    T valueOr(T fallback) const { return value ? *value : std::move(fallback); }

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

// A call that has nothing to give back but whether it worked.
template <>
struct ApiResult<void> {
    ApiError error;

    bool ok() const { return !error.isError(); }
    explicit operator bool() const { return ok(); }

    static ApiResult success() { return {}; }
    static ApiResult failure(ApiError e) {
        ApiResult r;
        r.error = std::move(e);
        // A failure always has a kind, even when the caller had none to give.
        if (!r.error.isError()) r.error.kind = ApiError::Kind::Other;
        return r;
    }
};
