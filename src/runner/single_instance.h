#pragma once
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>

// One running program per data folder, so two controllers never share the
// preferences and the database. The first start holds a lock file and
// listens on a local socket in the runtime folder; a later start asks it to
// raise its window and leaves. The lock is the kernel's lock on an open file,
// so it dies with its process: a crashed run (even SIGKILL) never blocks the
// next start, and taking it writes nothing that must reach the disk.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // this process runs the app
        Secondary,  // another process runs it and was asked to raise its window
        Failed,     // another process holds the lock but does not answer
    };

    // `key` names the lock and the socket inside `runtimeDir`.
    SingleInstance(QString runtimeDir, QString key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocking and meant for the very start, before the application object
    // exists (it needs none): a secondary start ends within `handOffWait`.
    // A primary answers from its event loop, which loading the App library
    // after the first frame holds for a while on a slow or busy machine.
    Role claim(const QByteArray& activationToken, std::chrono::milliseconds handOffWait = std::chrono::milliseconds(5000));
    // The primary's socket, opened once the application object exists.
    bool listen();

    QString socketPath() const;
    QString lockPath() const;

    // The app id plus a fixed hash of the data folder: one key per user and
    // per HOME, stable across runs.
    static QString keyFor(const QString& appId, const QString& dataFolder);
    // The token a launcher hands a new process to bring a window forward.
    static QByteArray activationTokenFromEnvironment();
    // Brings the program's top-level windows forward, un-minimised, keeping
    // a maximised window maximised.
    static void raiseWindows(const QByteArray& activationToken);

signals:
    // A later start asked for the window; the token is the launcher's.
    void raiseRequested(const QByteArray& activationToken);

private:
    bool askPrimaryToRaise(const QByteArray& activationToken, int timeoutMs);
    void serve(class QLocalSocket* socket);

    QString m_runtimeDir;
    QString m_key;
    int m_lockFd = -1;  // held open (and locked) while this process is the primary
    QLocalServer m_server;
};
