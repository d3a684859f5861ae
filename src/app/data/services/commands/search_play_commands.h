#pragma once
#include "app_export.h"
#include "data/models/playback/search_play_result.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <memory>

class ApiService;
class AsyncLatch;
class DeviceCommandTransport;

// Plays a search hit while the device keeps its queue. On a device that
// confirms such plays over the WebSocket, an accepted reply waits up to 20 s
// for the "search_play_state" receipt; a receipt for another device's play
// is never given to the caller.
class APP_EXPORT SearchPlayCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReceiptWaitMs = 20'000;
    static inline const QString kKeepQueueOperation = QStringLiteral("PLAY_NOW_KEEP_QUEUE");

    SearchPlayCommands(DeviceCommandTransport& transport, ApiService& api, QObject* parent = nullptr);
    ~SearchPlayCommands() override;

    QCoro::Task<SearchPlayResult> playSearchSongKeepingQueue(QJsonObject item, QString requestId, QString source,
                                                             QString operation = kKeepQueueOperation);
    void handleSearchPlayState(const QString& requestId, const QJsonObject& message);

private:
    struct Pending;

    DeviceCommandTransport& m_transport;
    ApiService& m_api;
    QHash<QString, std::shared_ptr<Pending>> m_pendingSearchPlayRequests;
};
