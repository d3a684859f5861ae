#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/folder_continuation_preview_request_context.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/current_playlist_response.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include <QCoroTask>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

// What the queue sheet asks of the current player: its queue a page at a
// time, removals and clears, the folder continuation preview, and what the
// player allows. The app's implementation sends over the queue commands;
// tests answer from memory.
class APP_EXPORT PlayQueueSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DevicePlayQueueSource.")
public:
    using QObject::QObject;

    // One page; a reply whose code is neither 1 nor 200 is a failure.
    virtual QCoro::Task<CurrentPlaylistResponse> fetchPage(int page, int pageSize) = 0;
    virtual QCoro::Task<Outcome<>> removeItem(CurrentPlaylistItem item) = 0;
    virtual QCoro::Task<Outcome<>> clear(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal) = 0;
    virtual QCoro::Task<FolderContinuationPreviewResponse> continuationPreview() = 0;

    // The queue mixes local and app tracks; the player then edits none of it.
    virtual bool isMixedSkipQueue() const = 0;
    virtual bool supportsRemove() const = 0;
    virtual bool supportsClear() const = 0;
    virtual std::optional<FolderContinuationPreviewRequestContext::Endpoint> endpoint() const = 0;
    // How the streaming app `package` plays one of its entries: its service's own control, or
    // "not available" when no registered service offers one.
    virtual StreamingQueuePlayer& streamingPlayer(const QString& package) const = 0;
    // The small picture of the streaming app `package`, drawn beside its entries; empty: none.
    virtual QString serviceIcon(const QString& package) const {
        Q_UNUSED(package);
        return {};
    }

signals:
    // The current player, its link or what it allows changed.
    void changed();
};
