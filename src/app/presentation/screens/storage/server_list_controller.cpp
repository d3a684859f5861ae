/*
 * Keeps the network servers a page shows and runs the requests that list them, log into one or add
 * one, each as a detached coroutine over the services. Each coroutine holds weak pointers across
 * its wait and compares a generation number taken before it, so an outdated answer changes
 * nothing. Listings have a number of their own, while login and add share one that moves on when
 * the dialog is dismissed. Outcomes reach the page through properties and signals.
 */
#include "presentation/screens/storage/server_list_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"

namespace {
const QString kServerListTag = QStringLiteral("[ServerList] ");
}  // namespace

ServerListController::ServerListController(QObject* parent) : QObject(parent) {}

// Answers still out find their generations gone.
ServerListController::~ServerListController() {
    ++m_loadGeneration;
    ++m_dialogGeneration;
}

void ServerListController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

QVariantList ServerListController::servers() const {
    QVariantList out;
    for (const ServerModel& s : m_servers)
        out.append(QVariantMap{
            {"name", s.servername}, {"address", s.serveradd}, {"type", s.serverType}, {"needsLogin", s.isLogin == 1}});
    return out;
}

void ServerListController::setState(bool loading, const QString& error, const QString& errorKey) {
    // Both error forms are compared along with the flag, so stateChanged goes out once per real
    // change. Leaving out errorKey clears the old key.
    if (m_loading == loading && m_errorText == error && m_errorKey == errorKey) return;
    m_loading = loading;
    m_errorText = error;
    m_errorKey = errorKey;
    emit stateChanged();
}

void ServerListController::load() { Async::startDetached(loadServers(), "server list"); }

QCoro::Task<> ServerListController::loadServers() {
    const QPointer<ServerListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    // Leaving before the state is touched keeps loading from staying on when there is nobody to
    // ask.
    if (!services) co_return;
    // Each load takes a new number: if load 1 is still waiting when load 2 starts, the answer to 1
    // finds the member at 2 and is dropped, and loading stays on until 2 answers.
    const quint64 generation = ++m_loadGeneration;
    setState(true, {});
    const ApiResult<ServerListResponse> reply = co_await services->serverList();
    // A listing started later decides what the page shows.
    if (!self || generation != m_loadGeneration) co_return;
    // Two things must hold: the request got an answer, and the player reports success in it. An
    // empty list that meets both replaces the old one.
    if (reply.ok() && reply->success) {
        m_servers = reply->data;
        emit serversChanged();
        setState(false, {});
        co_return;
    }
    // The old list stays under the error view.
    const QString message = reply.ok() ? reply->message : reply.error.message;
    qCInfo(lcUi).noquote() << kServerListTag + QStringLiteral("list failed: ") + message;
    // The two error forms exclude each other: a message is shown as it came, and the catalogue key
    // is set only when the message is empty.
    if (message.isEmpty()) setState(false, {}, QStringLiteral("getServerListFailed"));
    else setState(false, message);
}

void ServerListController::openServer(int index) {
    // The index comes from the page and may be older than the last listing, so it is checked
    // against the present list.
    if (index < 0 || index >= m_servers.size()) return;
    const ServerModel& server = m_servers.at(index);
    if (server.isLogin == 1) emit loginRequested(index);
    else emit browseRequested(server.serveradd, server.servername, server.serverType);
}

void ServerListController::dialogDismissed() {
    // Moving the number on makes a login or add still waiting leave without a signal. Since it
    // will then not lower its own busy flag, both are lowered here, and the next dialog can send
    // at once.
    ++m_dialogGeneration;
    if (m_loginBusy || m_addBusy) {
        m_loginBusy = m_addBusy = false;
        emit busyChanged();
    }
}

void ServerListController::login(int index, const QString& account, const QString& password, bool guest) {
    if (m_loginBusy || index < 0 || index >= m_servers.size()) return;
    if (m_servers.at(index).serveradd.trimmed().isEmpty()) {
        emit toastRequested(QStringLiteral("enterServerIpAddress"));
        return;
    }
    // The coroutine gets its own copy of the server, because a reload may replace m_servers while
    // the login waits.
    Async::startDetached(runLogin(m_servers.at(index), account.trimmed(), password.trimmed(), guest), "server login");
}

QCoro::Task<> ServerListController::runLogin(ServerModel server, QString account, QString password, bool guest) {
    const QPointer<ServerListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    // The number is read, not raised: login and add belong to whichever dialog is open. A login
    // begun at 3 and dismissed finds 4 on its return and opens no browser.
    const quint64 dialog = m_dialogGeneration;
    m_loginBusy = true;
    emit busyChanged();
    // Everything typed goes out, whatever the guest box says.
    const ApiResult<ServerOperationResponse> reply =
        co_await services->loginServer(server.serveradd.trimmed(), guest, std::move(password), std::move(account));
    if (!self) co_return;
    // The busy flag is left alone here, as dialogDismissed has already lowered it and a newer
    // request may have raised it again.
    if (dialog != m_dialogGeneration) co_return;
    m_loginBusy = false;
    emit busyChanged();
    emit dialogDone();
    if (reply.ok() && reply->isSuccess) {
        emit toastRequested(QStringLiteral("connectSuccess"));
        emit browseRequested(server.serveradd, server.servername, server.serverType);
        co_return;
    }
    emit toastRequested({}, {reply.ok() ? reply->message : reply.error.message});
}

void ServerListController::addServer(const QString& ip, const QString& account, const QString& password, bool guest) {
    if (m_addBusy) return;
    const QString address = ip.trimmed();
    const QString user = account.trimmed();
    const QString secret = password.trimmed();
    if (address.isEmpty()) {
        emit toastRequested(QStringLiteral("enterServerIpAddress"));
        return;
    }
    if (!guest && user.isEmpty()) {
        emit toastRequested(QStringLiteral("enterAccount"));
        return;
    }
    if (!guest && secret.isEmpty()) {
        emit toastRequested(QStringLiteral("enterPassword"));
        return;
    }
    // A guest add sends no password at all, even if one was typed, but the account still goes
    // along. Without guest, both are known to be filled in by now.
    Async::startDetached(runAdd(address, user, guest ? std::nullopt : std::optional<QString>(secret), guest), "server add");
}

QCoro::Task<> ServerListController::runAdd(QString ip, QString account, std::optional<QString> password, bool guest) {
    const QPointer<ServerListController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    const quint64 dialog = m_dialogGeneration;
    m_addBusy = true;
    emit busyChanged();
    const ApiResult<ServerOperationResponse> reply =
        co_await services->addServer(std::move(ip), guest, std::move(password), std::move(account));
    // The self test must come first, since the comparison reads a member.
    if (!self || dialog != m_dialogGeneration) co_return;
    m_addBusy = false;
    emit busyChanged();
    emit dialogDone();
    emit toastRequested({}, {reply.ok() ? reply->message : reply.error.message});
    // Only an add the player confirmed closes the page; a refused one ends with its message and
    // the dialog closed.
    if (reply.ok() && reply->isSuccess) emit serverAdded();
}
#include "moc_server_list_controller.cpp"
