#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The stream profiles a user picks from, sized for the player's own screen.
struct APP_EXPORT RemoteScreenProfile {
    QString id;
    int captureWidth = 0;
    int captureHeight = 0;
    int frameRate = 0;
    double bitRateMbps = 0;
    int qp = 0;

    // The card shows the id itself, untranslated.
    QString label() const { return id; }

    static const QList<RemoteScreenProfile>& all();
    // The row named `id`, else "standard".
    static const RemoteScreenProfile& byId(const QString& id);

    // The capture size for a player whose screen is `capture` (unknown: 2:1),
    // the longer side kept, both sides even.
    QSize fittedTo(QSizeF capture) const;
    // What a start asks of the player; a player without the newer protocol
    // captures at 20 fps whatever the row says.
    QJsonObject startConfig(QSizeF capture, bool atomicProtocol) const;
    // The stream settings a start carries; QP is held to 0–51.
    static QJsonObject streamConfig(QSize size, int captureFps, double bitRateMbps, int qp);

    // "1280x720"; a text that is not exactly two whole numbers around "x"
    // reads as 1792×896.
    static QString formatResolution(QSize size);
    static QSize parseResolution(const QString& text);
    // The player's quality level of a capture size: 1 (high) to 3 (low), by
    // the older word labels first, then against the player's touch size when
    // known, else against the nominal profile sizes.
    static int resolutionLevel(QSize size, const QString& label, QSizeF deviceTouch);

    // The four settings messages of a player without the newer protocol, in
    // the order they are sent: resolution, frame rate, bit rate, QP.
    static QList<OrderedJson> settingsMessages(QSize size, int level, int frameRate, double bitRateMbps, int qp);
};

// The diagnostic dump of what is asked of the stream against what arrives,
// logged to compare a settings change's effect.
struct APP_EXPORT RemoteVideoParameters {
    QSize frame;     // the renderer's frame; empty: no stream
    QSizeF view;     // the video area on screen; empty until laid out
    int frameRate = 0;
    QString label;
    QString resolution;  // "1280x720"
    double bitRateMbps = 0;
    int qp = 0;
    std::optional<double> actualFrameRate;

    QStringList lines() const;
};
