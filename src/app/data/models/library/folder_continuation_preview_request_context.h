#pragma once
#include "app_export.h"
#include "data/models/library/folder_continuation_preview_track_identity.h"
#include <QString>
#include <optional>

// What one folder continuation preview request was asked for; a reply is
// applied only while the current context is still equivalent to it.
struct APP_EXPORT FolderContinuationPreviewRequestContext {
    // The device endpoint the request went to (transport, host, port and serial).
    struct Endpoint {
        QString transport;
        QString host;
        int port = 0;
        std::optional<QString> serial;
        // Different transport, host or port; or both serials known and different.
        bool isDifferentDeviceFrom(const Endpoint& other) const;
        bool operator==(const Endpoint&) const = default;
    };

    std::optional<Endpoint> endpointIdentity;
    FolderContinuationPreviewTrackIdentity trackIdentity;
    QString controlContextId;
    int playMode = 0;
    bool isLocalSource = false;

    // "endpoint_unavailable", "non_local_source", "non_physical_path" or "eligible".
    QString ineligibleReason() const;
    bool isEligible() const { return ineligibleReason() == u"eligible"; }
    bool isEquivalentTo(const FolderContinuationPreviewRequestContext& other) const;
};
