#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// A network namespace of its own for the real program, joined to this test by
// a veth pair on 10.213.<subnet>.0/24. Inside, the link is the program's
// "eth0" (.2), so a fake player on the host side (.20) counts as on the LAN.
// Needs root; the namespace and the pair go with this object.
class ProgramNamespace {
public:
    // `tag` (a few letters) and the process id name the namespace and the links,
    // so tests of other subnets can run at once.
    ProgramNamespace(int subnet, const QString& tag);
    ~ProgramNamespace();
    ProgramNamespace(const ProgramNamespace&) = delete;
    ProgramNamespace& operator=(const ProgramNamespace&) = delete;

    // Empty once made, or why it could not be.
    QString make();
    QString name() const { return m_name; }
    QString playerAddress() const { return m_prefix + QStringLiteral("20"); }
    QString programAddress() const { return m_prefix + QStringLiteral("2"); }

    // An X server of its own inside the namespace, which the program reaches
    // there whatever servers of other namespaces share its display number in
    // /tmp/.X11-unix: its display (":N"), or empty when it did not start.
    QString startDisplay();

    // Runs a tool to its end: empty, or what went wrong.
    static QString run(const QString& program, const QStringList& args);

private:
    std::unique_ptr<QProcess> m_display;
    QString m_prefix;
    QString m_name;
    QString m_hostLink;
    QString m_peerLink;
    bool m_made = false;
};

// The preference file in `home` before a start: the privacy policy version
// accepted (0: none) and, when `serial` is set, the player connected to last.
void seedProgramHome(const QTemporaryDir& home, int acceptedVersion, const QString& address = {},
                     const QString& serial = {}, const QString& name = QStringLiteral("Study"));

// The real program started in a namespace and watched through its log lines,
// each with the time it arrived.
struct ProgramRun {
    QProcess process;
    QByteArray output;
    QList<QPair<qint64, QByteArray>> lines;
    QElapsedTimer clock;
    // The X server to draw to; empty: the test's own when there is one, offscreen otherwise.
    QString display;

    // Starts `binary` in `ns` with its folders in `home` on `display`, logging with `rules`;
    // `launcher` goes before the binary (e.g. taskset). False when it did not start.
    bool start(const QString& binary, const QString& ns, const QTemporaryDir& home, const QString& rules,
               const QStringList& launcher = {});
    // Spins the event loop for `ms` (the fakes answer from it) and reads what came.
    void pump(int ms);
    // Arrival time of the first line containing `text`, waiting up to `timeoutMs`; -1 if none came.
    qint64 waitFor(const QByteArray& text, int timeoutMs);
    int count(const QByteArray& text) const;
    // Asks the program to quit and waits for it; a sanitizer build takes seconds on a busy machine.
    void stop();

private:
    QByteArray m_partial;
};
