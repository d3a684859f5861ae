/*
 * Runs a program in its own Linux network namespace, joined to the host by a veth pair, and
 * records what it prints. ProgramNamespace makes the network and, if wanted, a virtual display;
 * seedProgramHome writes the preferences the program will find; ProgramRun launches it and splits
 * its output into timed lines. The order is make, then startDisplay and seeding, then
 * ProgramRun::start. Output is collected only while pump runs, which waitFor and stop do
 * themselves.
 */
#include "program_in_namespace.h"
#include "core/async/clock.h"
#include "data/services/preferences/preferences_utils.h"
#include "platform/preferences_plugin.h"
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Linux allows 15 characters in an interface name, so the links take at most five digits of the
// process id: tag "net" and pid 1234567 give neth34567 and netp34567. That leaves nine characters
// for the tag. The namespace name carries the whole pid.
ProgramNamespace::ProgramNamespace(int subnet, const QString& tag)
    : m_prefix(QStringLiteral("10.213.%1.").arg(subnet)),
      m_name(QStringLiteral("vsn-%1-%2").arg(tag).arg(getpid())),
      m_hostLink(QStringLiteral("%1h%2").arg(tag).arg(getpid() % 100000)),
      m_peerLink(QStringLiteral("%1p%2").arg(tag).arg(getpid() % 100000)) {}

ProgramNamespace::~ProgramNamespace() {
    if (m_display) {
        m_display->terminate();
        if (!m_display->waitForFinished(5'000)) m_display->kill();
        m_display->waitForFinished(2'000);
    }
    // Results are ignored here: deleting the namespace can already take the veth pair with it, and
    // then the second command fails harmlessly.
    if (!m_made) return;
    run("ip", {"netns", "del", m_name});
    run("ip", {"link", "del", m_hostLink});
}

// Returns an empty string on success, otherwise the error text. A program that cannot be started
// also reports "did not finish", because waitForFinished is false for it.
QString ProgramNamespace::run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10'000)) return program + " did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + " " + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return {};
}

QString ProgramNamespace::make() {
    if (geteuid() != 0) return "creating a network namespace needs root";
    if (QString e = run("ip", {"netns", "add", m_name}); !e.isEmpty()) return e;
    // Set right after the namespace exists, so the destructor also cleans up when a later step
    // fails.
    m_made = true;
    for (const QStringList& step : QList<QStringList>{{"link", "add", m_hostLink, "type", "veth", "peer", "name", m_peerLink},
                                                     {"link", "set", m_peerLink, "netns", m_name},
                                                     {"addr", "add", m_prefix + "1/24", "dev", m_hostLink},
                                                     {"addr", "add", playerAddress() + "/24", "dev", m_hostLink},
                                                     {"link", "set", m_hostLink, "up"}}) {
        if (QString e = run("ip", step); !e.isEmpty()) return e;
    }
    // The peer is renamed inside the namespace, where the name eth0 cannot clash with a host
    // interface. The address step uses the new name and so must follow the rename.
    for (const QStringList& step : QList<QStringList>{{"link", "set", "lo", "up"},
                                                     {"link", "set", m_peerLink, "name", "eth0"},
                                                     {"addr", "add", programAddress() + "/24", "dev", "eth0"},
                                                     {"link", "set", "eth0", "up"}}) {
        if (QString e = run("ip", QStringList{"netns", "exec", m_name, "ip"} + step); !e.isEmpty()) return e;
    }
    return {};
}

QString ProgramNamespace::startDisplay() {
    m_display = std::make_unique<QProcess>();
    // Xvfb picks a free display itself and writes its number to the given descriptor.
    m_display->start("ip", {"netns", "exec", m_name, "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset",
                            "-screen", "0", "1600x1100x24"});
    if (!m_display->waitForStarted(10'000)) return {};
    QByteArray number;
    QElapsedTimer t;
    t.start();
    // The number can arrive in pieces, so only the newline proves it complete: "1" may still
    // become "12". The answer is then ":12", or empty if Xvfb ends or 30 s pass first.
    while (!number.contains('\n') && m_display->state() == QProcess::Running && t.elapsed() < 30'000) {
        m_display->waitForReadyRead(200);
        number += m_display->readAllStandardOutput();
    }
    return number.contains('\n') ? QStringLiteral(":") + QString::fromLatin1(number.trimmed()) : QString();
}

void seedProgramHome(const QTemporaryDir& home, int acceptedVersion, const QString& address, const QString& serial,
                     const QString& name) {
    // Has to match the XDG_DATA_HOME that ProgramRun::start sets, which is the "data" folder of
    // the same home.
    const QString dir = home.filePath("data/Vessany/VessanyHome");
    QDir().mkpath(dir);
    PreferencesPlugin store(dir + "/preferences.json");
    // Version 0 leaves the key unwritten, as an empty serial below leaves out the saved device.
    if (acceptedVersion) store.setValue("privacy_policy_accepted_version", acceptedVersion);
    if (!serial.isEmpty()) {
        PreferencesUtils prefs(store, Clock::system());
        prefs.saveLastConnectedDevice(name, address, 5000, QStringLiteral("VSN-X1"), serial);
    }
}

// True means only that the `ip` command started; a binary that fails to launch shows up later as
// an ended process. A launcher, when given, is put in front of the binary with its own arguments.
bool ProgramRun::start(const QString& binary, const QString& ns, const QTemporaryDir& home, const QString& rules,
                       const QStringList& launcher) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under Xvfb the program draws into the real X server, so the screen can be grabbed.
    if (!display.isEmpty()) env.insert("DISPLAY", display);
    // An inherited DISPLAY also selects xcb; offscreen is used only when neither it nor `display`
    // is set.
    env.insert("QT_QPA_PLATFORM", env.value("DISPLAY").isEmpty() ? "offscreen" : "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("QT_LOGGING_RULES", rules);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Started just before the launch, so the times in lines are milliseconds since then.
    clock.start();
    process.start("ip", QStringList{"netns", "exec", ns} + launcher + QStringList{binary});
    return process.waitForStarted(10'000);
}

void ProgramRun::pump(int ms) {
    // Until the program says something or ends, for at most `ms`.
    (void)QTest::qWaitFor([&] { return process.bytesAvailable() > 0 || process.state() == QProcess::NotRunning; }, ms);
    const QByteArray chunk = process.readAll();
    output += chunk;
    m_partial += chunk;
    int cut;
    // A chunk can end in mid-line: "ab\ncd" adds the line "ab" and keeps "cd" for the next read.
    // The time noted is when the line was cut here, not when it was printed.
    while ((cut = m_partial.indexOf('\n')) >= 0) {
        lines.append({clock.elapsed(), m_partial.left(cut)});
        m_partial.remove(0, cut + 1);
    }
}

// Returns the time of the first matching line, including lines read before the call, so asking
// twice for the same text gives the same answer.
qint64 ProgramRun::waitFor(const QByteArray& text, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        for (const auto& [at, line] : lines)
            if (line.contains(text)) return at;
        // Tested after the search, so lines already read still match once the program has ended.
        if (t.elapsed() > timeoutMs || process.state() != QProcess::Running) return -1;
        pump(100);
    }
}

int ProgramRun::count(const QByteArray& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.second.contains(text) ? 1 : 0;
    return n;
}

// Asks the program to end and keeps pumping for up to 40 s, so what it prints while closing is
// recorded; only then is it killed.
void ProgramRun::stop() {
    process.terminate();
    QElapsedTimer t;
    t.start();
    while (process.state() != QProcess::NotRunning && t.elapsed() < 40'000) pump(50);
    if (process.state() != QProcess::NotRunning) process.kill();
    process.waitForFinished(2'000);
    // Picks up output that arrived with the exit. A last line without a newline stays out of lines
    // but is in output.
    pump(0);
}
