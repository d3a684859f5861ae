#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Opens the desktop's network settings: GNOME's or KDE's settings on the
// network page in their own desktops, else NetworkManager's connection
// editor wherever it is installed.
class APP_EXPORT NetworkSettingsOpener {
public:
    struct Command {
        QString program;  // full path
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };
    // Full path of a program on PATH, empty when absent.
    using ProgramFinder = std::function<QString(const QString& name)>;
    using Starter = std::function<bool(const Command&)>;

    // `currentDesktop` as in XDG_CURRENT_DESKTOP (a colon-separated list).
    static std::optional<Command> choose(const QString& currentDesktop, const ProgramFinder& find);
    // Chooses for this session and starts the program detached; false when
    // there is nothing to open or it did not start.
    static bool open();
    // Whether this session has a network settings program to open.
    static bool available();
    static bool open(const QString& currentDesktop, const ProgramFinder& find, const Starter& start);
};
