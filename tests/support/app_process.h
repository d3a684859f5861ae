#pragma once
#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>

class QTemporaryDir;

// Starts the real program offscreen with its HOME and XDG folders inside
// `home`, and reads its output until the first frame is reported, the
// program ends or 20 s pass. Returns everything it printed so far. `variables` are set in its
// environment (a null value unsets one).
QByteArray startAppUntilFirstFrame(QProcess& app, const QString& binary, const QTemporaryDir& home,
                                   const QHash<QString, QString>& variables = {});
