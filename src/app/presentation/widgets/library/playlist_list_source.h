#pragma once
#include "app_export.h"
#include "data/models/library/playlist_response.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

// Where the playlist selection sheet reads the device's playlists: the
// device itself, or a caller's own loader (which refuses when the device
// changed meanwhile).
class APP_EXPORT PlaylistListSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an interface")

public:
    struct Reply {
        // The device's answer (a failed request reads as code -1 with its message).
        std::optional<PlaylistResponse> response;
        // Why the loader refused, when it did.
        QString failure;
    };

    using QObject::QObject;
    virtual QCoro::Task<Reply> playlists(bool includeCatalogRevision) = 0;
    // The device API's base URL for playlist covers; empty without a device.
    Q_INVOKABLE virtual QString coverBaseUrl() const { return {}; }
};
