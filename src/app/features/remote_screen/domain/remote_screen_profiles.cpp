#include "features/remote_screen/domain/remote_screen_profiles.h"
#include <algorithm>
#include <cmath>

const QList<RemoteScreenProfile>& RemoteScreenProfile::all() {
    static const QList<RemoteScreenProfile> rows{
        {QStringLiteral("fast"), 864, 480, 20, 2.0, 32},
        {QStringLiteral("standard"), 1280, 720, 30, 4.5, 30},
        {QStringLiteral("high"), 1792, 896, 30, 6.0, 28},
    };
    return rows;
}

const RemoteScreenProfile& RemoteScreenProfile::byId(const QString& id) {
    const auto& rows = all();
    for (const auto& row : rows)
        if (row.id == id) return row;
    return rows.at(1);
}

QSize RemoteScreenProfile::fittedTo(QSizeF capture) const {
    const double a = capture.width() > 0 && capture.height() > 0 ? capture.width() / capture.height() : 2.0;
    double w = captureWidth;
    double h = captureHeight;
    const double longest = std::max(w, h);
    const double p = w / h;
    if (std::abs(a - p) > 0.05) {
        if (a > p) w = std::round(h * a);
        else h = std::round(w / a);
    }
    if (w < h && h > longest) {
        w = std::round(longest * a);
        h = longest;
    } else if (w >= h && w > longest) {
        h = std::round(longest / a);
        w = longest;
    }
    return QSize(int(w) / 2 * 2, int(h) / 2 * 2);
}

QJsonObject RemoteScreenProfile::startConfig(QSizeF capture, bool atomicProtocol) const {
    const QSize size = fittedTo(capture);
    return QJsonObject{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()},
                       {QStringLiteral("capture_fps"), atomicProtocol ? frameRate : 20},
                       {QStringLiteral("bitrate_bps"), qint64(std::llround(bitRateMbps * 1'000'000))},
                       {QStringLiteral("qp"), std::clamp(qp, 0, 51)}};
}
