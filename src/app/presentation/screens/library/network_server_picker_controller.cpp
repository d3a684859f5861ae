#include "presentation/screens/library/network_server_picker_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"

NetworkServerPickerController::NetworkServerPickerController(QObject* parent) : QObject(parent) {}

// A listing still out finds its generation gone.
NetworkServerPickerController::~NetworkServerPickerController() { ++m_generation; }

void NetworkServerPickerController::setStorage(StorageBrowseServices* storage) {
    if (m_storage == storage) return;
    m_storage = storage;
    emit storageChanged();
}

void NetworkServerPickerController::load() { Async::startDetached(runLoad(), "network servers"); }

QCoro::Task<> NetworkServerPickerController::runLoad() {
    const QPointer<NetworkServerPickerController> self(this);
    const QPointer<StorageBrowseServices> storage(m_storage);
    if (!storage) co_return;
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_failed = false;
    m_errorText.clear();
    emit stateChanged();
    const ApiResult<ServerListResponse> reply = co_await storage->serverList();
    // A listing started later decides what the page shows.
    if (!self || generation != m_generation) co_return;
    // A request that did not complete answers the list's failure value.
    const ServerListResponse answer = reply.ok() ? *reply : ServerListResponse::defaultValue();
    m_loading = false;
    m_servers.clear();
    if (answer.success) {
        for (const ServerModel& server : answer.data)
            m_servers.append(QVariantMap{{"name", server.servername}, {"ip", server.serveradd}, {"serverType", server.serverType}});
    } else {
        m_failed = true;
        m_errorText = answer.message;
        qCInfo(lcLibrary).noquote() << QStringLiteral("[NetworkServerPicker] list failed: ") +
                                           (reply.ok() ? answer.message : reply.error.message);
    }
    emit stateChanged();
}
#include "moc_network_server_picker_controller.cpp"
