/*
 * Checks which settings program is chosen for a desktop name and a set of installed programs, and
 * that opening starts that choice. Program lookup and process start are both passed in as
 * functions, so the results do not depend on what this machine has installed. The last test sits
 * one level up, where a page's call hands back the opener's answer.
 */
#include "platform/network_settings_opener.h"
#include "platform/system_ui_stand_in.h"
#include <QTest>

using Command = NetworkSettingsOpener::Command;
// Lets an optional command be a test data column, as QTest stores columns through the meta-type
// system.
Q_DECLARE_METATYPE(std::optional<NetworkSettingsOpener::Command>)

namespace {
NetworkSettingsOpener::ProgramFinder installed(const QStringList& programs) {
    // The list is captured by value, so the finder may outlive the temporary it was made from. An
    // empty string means not installed.
    return [programs](const QString& name) { return programs.contains(name) ? "/usr/bin/" + name : QString(); };
}
}  // namespace

class TestNetworkSettingsOpener : public QObject {
    Q_OBJECT
private slots:
    void choosesTheDesktopsOwnSettings() {
        QFETCH(QString, desktop);
        QFETCH(QStringList, programs);
        QFETCH(std::optional<Command>, expected);
        QCOMPARE(NetworkSettingsOpener::choose(desktop, installed(programs)), expected);
    }
    void choosesTheDesktopsOwnSettings_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<std::optional<Command>>("expected");
        const QStringList all{"gnome-control-center", "systemsettings", "nm-connection-editor"};
        const Command gnome{"/usr/bin/gnome-control-center", {"network"}};
        const Command kde{"/usr/bin/systemsettings", {"kcm_networkmanagement"}};
        const Command editor{"/usr/bin/nm-connection-editor", {}};
        QTest::newRow("GNOME") << "GNOME" << all << std::optional(gnome);
        // The desktop name may be a colon-separated list, with GNOME as one entry.
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << all << std::optional(gnome);
        QTest::newRow("KDE") << "KDE" << all << std::optional(kde);
        // Here just the name ending in 5 is installed, so it must be tried as well, with the same
        // argument.
        QTest::newRow("older Plasma") << "KDE" << QStringList{"systemsettings5"}
                                      << std::optional(Command{"/usr/bin/systemsettings5", {"kcm_networkmanagement"}});
        QTest::newRow("Xfce takes the editor") << "XFCE" << all << std::optional(editor);
        QTest::newRow("GNOME without its settings") << "GNOME" << QStringList{"nm-connection-editor"}
                                                    << std::optional(editor);
        // The program is there, but the desktop name is empty, so it is not taken; without the
        // editor nothing is left.
        QTest::newRow("KDE's settings outside KDE") << "" << QStringList{"systemsettings"} << std::optional<Command>();
        QTest::newRow("nothing installed") << "GNOME" << QStringList{} << std::optional<Command>();
    }

    void opensOnlyWhatWasChosen() {
        QList<Command> started;
        const auto start = [&started](bool result) {
            // Records the command before giving the result, so a failed start is recorded too.
            return [&started, result](const Command& c) {
                started << c;
                return result;
            };
        };
        QVERIFY(NetworkSettingsOpener::open("GNOME", installed({"gnome-control-center"}), start(true)));
        QVERIFY(!NetworkSettingsOpener::open("GNOME", installed({"gnome-control-center"}), start(false)));
        QVERIFY(!NetworkSettingsOpener::open("GNOME", installed({}), start(true)));
        // Three calls, two records: with nothing installed the starter is not reached.
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.first().arguments, QStringList{"network"});
    }

    // The settings button of the pages answers what the opener answers.
    void theSettingsCallAnswersTheOpener() {
        SystemUiStandIn systemUi(nullptr);
        int opened = 0;
        // True for the first call and false after it, so a remembered answer would fail the second
        // check.
        systemUi.setSettingsOpener([&opened] { return ++opened == 1; });
        QVERIFY(systemUi.openAppSettings());
        QVERIFY(!systemUi.openAppSettings());
        QCOMPARE(systemUi.calls(), QStringList({"openAppSettings", "openAppSettings"}));
    }
};

QTEST_GUILESS_MAIN(TestNetworkSettingsOpener)
#include "tst_network_settings_opener.moc"
