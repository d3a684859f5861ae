/*
 * Declares the queue source that QML sees as a singleton and that the sheet's controller uses
 * through the PlayQueueSource interface. Its constructor needs four collaborators, so QML can't
 * build one itself and goes through the static create() instead. Calls that reach the device
 * return tasks; the capability checks, the endpoint and the icon answer at once.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/music/queue/play_queue_source.h"

class CurrentDeviceSource;
class PreferencesUtils;
class QueueCommands;
class StreamingServiceRegistry;
class QJSEngine;
class QQmlEngine;

// The app's queue source: the root builds one over the queue commands, the
// session and the streaming services, whose queue players it asks at play time.
class APP_EXPORT DevicePlayQueueSource : public PlayQueueSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DevicePlayQueueSource(QueueCommands& queue, CurrentDeviceSource& session, PreferencesUtils& preferences,
                          const StreamingServiceRegistry& streaming, QObject* parent = nullptr);
    ~DevicePlayQueueSource() override;
    static DevicePlayQueueSource* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<CurrentPlaylistResponse> fetchPage(int page, int pageSize) override;
    QCoro::Task<Outcome<>> removeItem(CurrentPlaylistItem item) override;
    QCoro::Task<Outcome<>> clear(std::optional<CurrentPlaylistItem> expectedItem, int expectedTotal) override;
    QCoro::Task<FolderContinuationPreviewResponse> continuationPreview() override;
    bool isMixedSkipQueue() const override;
    bool supportsRemove() const override;
    bool supportsClear() const override;
    std::optional<FolderContinuationPreviewRequestContext::Endpoint> endpoint() const override;
    StreamingQueuePlayer& streamingPlayer(const QString& package) const override;
    QString serviceIcon(const QString& package) const override;

private:
    // References, not owned: the four objects have to outlive this source, including the time its
    // tasks are suspended in their calls.
    QueueCommands& m_queue;
    CurrentDeviceSource& m_session;
    PreferencesUtils& m_preferences;
    const StreamingServiceRegistry& m_streaming;
};
