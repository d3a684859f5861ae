#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

// The stream profiles a user picks from, sized for the player's own screen.
struct APP_EXPORT RemoteScreenProfile {
    QString id;
    int captureWidth = 0;
    int captureHeight = 0;
    int frameRate = 0;
    double bitRateMbps = 0;
    int qp = 0;

    static const QList<RemoteScreenProfile>& all();
    // The row named `id`, else "standard".
    static const RemoteScreenProfile& byId(const QString& id);

    // The capture size for a player whose screen is `capture` (unknown: 2:1),
    // the longer side kept, both sides even.
    QSize fittedTo(QSizeF capture) const;
    // What a start asks of the player; a player without the newer protocol
    // captures at 20 fps whatever the row says.
    QJsonObject startConfig(QSizeF capture, bool atomicProtocol) const;
};
