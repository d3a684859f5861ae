/*
 * Layers the caller's variables and then fixed settings over the system environment, starts the
 * program and polls its output for a marker. A program still running at the end is left to the
 * caller.
 */
#include "app_process.h"
#include <QDeadlineTimer>
#include <QTemporaryDir>

QByteArray startAppUntilFirstFrame(QProcess& app, const QString& binary, const QTemporaryDir& home,
                                   const QHash<QString, QString>& variables) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        if (it.value().isNull())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    // These come after the caller's variables, so they win over the same names there.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(binary, {});
    if (!app.waitForStarted(10000)) return app.errorString().toUtf8();
    QByteArray output;
    QDeadlineTimer deadline(20000);
    // The whole output is searched each time, so a marker split between two reads is still found.
    while (!output.contains("[Main] first frame") && !deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(200);
        output += app.readAll();
    }
    return output;
}
