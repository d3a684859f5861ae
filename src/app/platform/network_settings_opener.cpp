/*
 * Picks a network settings program that suits the desktop and starts it. choose() walks a fixed
 * list in order and takes the first entry that both fits the desktop and is found by the finder;
 * open() passes that command to the starter and logs the outcome. The overloads without parameters
 * supply the session's desktop variable, the PATH search and a detached process.
 */
#include "platform/network_settings_opener.h"
#include "core/log/log_categories.h"
#include <QProcess>
#include <QStandardPaths>

namespace {
struct Candidate {
    QStringList desktops;  // empty: any desktop
    QString program;
    QStringList arguments;
};

// Order is priority. The entry without desktops fits everywhere, so it must stay last or it would
// win over the desktops' own programs.
const QList<Candidate>& candidates() {
    static const QList<Candidate> list{
        {{QStringLiteral("GNOME"), QStringLiteral("Unity")}, QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
        {{QStringLiteral("KDE")}, QStringLiteral("systemsettings"), {QStringLiteral("kcm_networkmanagement")}},
        {{QStringLiteral("KDE")}, QStringLiteral("systemsettings5"), {QStringLiteral("kcm_networkmanagement")}},
        {{}, QStringLiteral("nm-connection-editor"), {}},
    };
    return list;
}
}  // namespace

std::optional<NetworkSettingsOpener::Command> NetworkSettingsOpener::choose(const QString& currentDesktop,
                                                                            const ProgramFinder& find) {
    QStringList desktops;
    // Both sides are compared in upper case: "ubuntu:GNOME" becomes UBUNTU and GNOME, and the
    // second matches the first candidate.
    for (const QString& name : currentDesktop.split(u':', Qt::SkipEmptyParts)) desktops << name.trimmed().toUpper();
    for (const Candidate& candidate : candidates()) {
        const bool fits = candidate.desktops.isEmpty() ||
                          std::any_of(candidate.desktops.begin(), candidate.desktops.end(),
                                      [&](const QString& d) { return desktops.contains(d.toUpper()); });
        if (!fits) continue;
        const QString path = find(candidate.program);
        // A fitting program that is not installed only moves the search on: KDE tries
        // systemsettings, then systemsettings5, then the connection editor.
        if (!path.isEmpty()) return Command{path, candidate.arguments};
    }
    return std::nullopt;
}

bool NetworkSettingsOpener::open(const QString& currentDesktop, const ProgramFinder& find, const Starter& start) {
    const std::optional<Command> command = choose(currentDesktop, find);
    if (!command) {
        qCInfo(lcPlatform).noquote() << "[NetworkSettingsOpener] no network settings program for" << currentDesktop;
        return false;
    }
    const bool started = start(*command);
    qCInfo(lcPlatform).noquote() << "[NetworkSettingsOpener]" << (started ? "opened" : "could not start")
                                 << command->program << command->arguments.join(u' ');
    return started;
}

// Runs the same choice as open() on each call, without starting anything.
bool NetworkSettingsOpener::available() {
    return choose(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                  [](const QString& name) { return QStandardPaths::findExecutable(name); })
        .has_value();
}

bool NetworkSettingsOpener::open() {
    return open(
        qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
        [](const QString& name) { return QStandardPaths::findExecutable(name); },
        [](const Command& command) { return QProcess::startDetached(command.program, command.arguments); });
}
