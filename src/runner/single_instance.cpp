#include "single_instance.h"
#include "window/regular_file.h"
#include "window/start_log.h"
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char kRaise[] = "raise";
constexpr char kAck[] = "ok\n";
}  // namespace

SingleInstance::SingleInstance(QString runtimeDir, QString key, QObject* parent)
    : QObject(parent), m_runtimeDir(std::move(runtimeDir)), m_key(std::move(key)) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) serve(socket);
    });
}

SingleInstance::~SingleInstance() {
    m_server.close();  // removes the socket file before the lock goes
    // The lock file stays: unlinking it would let a start that opened the old
    // file and one that makes a new one both hold "the" lock.
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString SingleInstance::socketPath() const { return m_runtimeDir + u'/' + m_key + QStringLiteral(".socket"); }
QString SingleInstance::lockPath() const { return m_runtimeDir + u'/' + m_key + QStringLiteral(".lock"); }

QString SingleInstance::keyFor(const QString& appId, const QString& dataFolder) {
    const QByteArray folder = QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8();
    return appId + u'-' +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
}

QByteArray SingleInstance::activationTokenFromEnvironment() {
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty()) token = qgetenv("DESKTOP_STARTUP_ID");
    return token;
}

SingleInstance::Role SingleInstance::claim(const QByteArray& activationToken, std::chrono::milliseconds handOffWait) {
    QDir().mkpath(m_runtimeDir);
    // A pipe or device of the lock's name is never locked or written to.
    RegularFile lock = RegularFile::open(lockPath(), RegularFile::Access::readWrite, true);
    if (!lock.isOpen()) {
        qCWarning(lcStart).noquote() << "[SingleInstance] cannot use the lock file" << lockPath()
                                     << (lock.status() == RegularFile::Status::notRegular ? "(not a regular file)"
                                                                                           : std::strerror(errno));
        return Role::Primary;
    }
    const int fd = lock.release();
    // Kept open only by the primary: the lock lives as long as the open file.
    auto closeUnlessHeld = qScopeGuard([fd] { ::close(fd); });
    const QDeadlineTimer deadline(handOffWait);
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            closeUnlessHeld.dismiss();
            m_lockFd = fd;
            // Earlier versions read the holder from the file (pid, program,
            // host) to tell a live lock from a stale one; it needs no sync.
            const QByteArray holder = QByteArray::number(::getpid()) + '\n' + QCoreApplication::applicationName().toUtf8() +
                                      '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
            if (::ftruncate(fd, 0) != 0 || ::write(fd, holder.constData(), size_t(holder.size())) != holder.size())
                qCWarning(lcStart).noquote() << "[SingleInstance] cannot write the lock file" << lockPath();
            return Role::Primary;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            qCWarning(lcStart).noquote() << "[SingleInstance] cannot lock" << lockPath() << std::strerror(errno);
            return Role::Primary;
        }
        // Another live process holds the lock; it listens once it got that far.
        const int left = int(deadline.remainingTime());
        if (askPrimaryToRaise(activationToken, std::max(left, 0))) return Role::Secondary;
        if (deadline.hasExpired()) return Role::Failed;
        QThread::msleep(20);
    }
}

bool SingleInstance::listen() {
    QLocalServer::removeServer(socketPath());  // a crashed run's leftover
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(socketPath())) return true;
    // The lock is ours, so nobody else listens: the app runs, only unreachable.
    qCWarning(lcStart).noquote() << "[SingleInstance] cannot listen on" << socketPath() << m_server.errorString();
    return false;
}

// Plain blocking socket calls: no application object, so no Qt socket yet.
bool SingleInstance::askPrimaryToRaise(const QByteArray& activationToken, int timeoutMs) {
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return false;
    QByteArray line = kRaise;
    if (!activationToken.isEmpty()) line += ' ' + activationToken.toPercentEncoding();
    line += '\n';
    for (qsizetype sent = 0; sent < line.size();) {
        const ssize_t n = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    QByteArray reply;
    const QDeadlineTimer deadline(timeoutMs);
    while (!reply.contains('\n') && reply.size() < 64) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, int(std::max<qint64>(deadline.remainingTime(), 0))) <= 0) return false;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        reply.append(buffer, n);
    }
    return reply == kAck;
}

void SingleInstance::serve(QLocalSocket* socket) {
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > 4096) socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(4096).trimmed();
        const qsizetype space = line.indexOf(' ');
        const QByteArray command = space < 0 ? line : line.left(space);
        if (command != kRaise) {
            socket->abort();
            return;
        }
        const QByteArray token = space < 0 ? QByteArray() : QByteArray::fromPercentEncoding(line.mid(space + 1));
        qCInfo(lcStart).noquote() << "[SingleInstance] another start asked for the window";
        socket->write(kAck);
        socket->disconnectFromServer();
        emit raiseRequested(token);
    });
}

void SingleInstance::raiseWindows(const QByteArray& activationToken) {
    // Wayland hands focus over only with the launcher's token; Qt reads it
    // from the environment when the window asks to be activated.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Window && window->type() != Qt::Dialog) continue;
        if (!window->isVisible() && !(window->windowStates() & Qt::WindowMinimized)) continue;
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->setVisible(true);
        window->raise();
        window->requestActivate();
        qCInfo(lcStart).noquote() << "[SingleInstance] raised the window" << window->title();
    }
}
