#include "features/remote_screen/domain/remote_screen_profiles.h"
#include <QStringList>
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
    return streamConfig(fittedTo(capture), atomicProtocol ? frameRate : 20, bitRateMbps, qp);
}

QJsonObject RemoteScreenProfile::streamConfig(QSize size, int captureFps, double bitRateMbps, int qp) {
    return QJsonObject{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()},
                       {QStringLiteral("capture_fps"), captureFps},
                       {QStringLiteral("bitrate_bps"), qint64(std::llround(bitRateMbps * 1'000'000))},
                       {QStringLiteral("qp"), std::clamp(qp, 0, 51)}};
}

QString RemoteScreenProfile::formatResolution(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QSize RemoteScreenProfile::parseResolution(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() == 2) {
        bool okW = false;
        bool okH = false;
        const int w = parts[0].toInt(&okW);
        const int h = parts[1].toInt(&okH);
        if (okW && okH) return QSize(w, h);
    }
    return QSize(1792, 896);
}

int RemoteScreenProfile::resolutionLevel(QSize size, const QString& label, QSizeF deviceTouch) {
    if (label == u"极速") return 3;
    if (label == u"高") return 1;
    if (label == u"中") return 2;
    if (label == u"低") return 3;
    if (deviceTouch.width() > 0) {
        const double reference = std::max(deviceTouch.width(), deviceTouch.height());
        const double ratio = std::max(size.width(), size.height()) / reference;
        if (ratio >= 0.95) return 1;
        if (ratio >= 0.6) return 2;
        return 3;
    }
    if (size.width() >= 1792 || size.height() >= 896) return 1;
    if (size.width() >= 1280 || size.height() >= 720) return 2;
    return 3;
}

QList<OrderedJson> RemoteScreenProfile::settingsMessages(QSize size, int level, int frameRate, double bitRateMbps,
                                                         int qp) {
    auto envelope = [](const char* operate) {
        return OrderedJson{{QStringLiteral("type"), QStringLiteral("phoneControllerDeviceScreen")},
                           {QStringLiteral("operate"), QLatin1String(operate)}};
    };
    const qint64 bps = std::llround(bitRateMbps * 1'000'000);
    OrderedJson resolution = envelope("UpdateDeviceResolution");
    resolution.set(QStringLiteral("screen_casting"), level)
        .set(QStringLiteral("width"), size.width())
        .set(QStringLiteral("height"), size.height());
    OrderedJson fps = envelope("UpdateDeviceFrameRate");
    fps.set(QStringLiteral("screen_casting"), frameRate).set(QStringLiteral("capture_fps"), frameRate);
    OrderedJson bitRate = envelope("UpdateDeviceVideoBitrate");
    bitRate.set(QStringLiteral("screen_casting"), bps).set(QStringLiteral("bitrate_bps"), bps);
    OrderedJson quantiser = envelope("UpdateDeviceVideoQp");
    quantiser.set(QStringLiteral("qp"), std::clamp(qp, 0, 51));
    return {resolution, fps, bitRate, quantiser};
}

QStringList RemoteVideoParameters::lines() const {
    if (frame.isEmpty()) return {QStringLiteral("❌ 无视频流，无法获取参数")};
    const auto ratio = [](double w, double h) { return QString::number(w / h, 'f', 3); };
    QStringList out;
    out << QStringLiteral("📺 渲染帧: %1x%2, 宽高比 %3").arg(frame.width()).arg(frame.height()).arg(ratio(frame.width(), frame.height()));
    if (!view.isEmpty())
        out << QStringLiteral("🖼 显示区域: %1x%2, 宽高比 %3")
                   .arg(qRound(view.width()))
                   .arg(qRound(view.height()))
                   .arg(ratio(view.width(), view.height()));
    out << QStringLiteral("⚙️ 当前设置: %1fps, %2 %3, %4 Mbps, QP %5")
               .arg(frameRate)
               .arg(label, resolution)
               .arg(bitRateMbps)
               .arg(qp);
    QString track = QStringLiteral("🎞 视频轨道: %1x%2").arg(frame.width()).arg(frame.height());
    if (actualFrameRate) {
        track += QStringLiteral(", %1fps").arg(*actualFrameRate, 0, 'f', 1);
        const double estimate = frame.width() * double(frame.height()) * *actualFrameRate * 0.1 / 1'000'000;
        track += QStringLiteral(", 估算码率 %1 Mbps").arg(estimate, 0, 'f', 2);
    }
    out << track + QStringLiteral(", enabled: true, label: video");
    if (actualFrameRate)
        out << QStringLiteral("📊 帧率: 设定 %1 / 实际 %2 (差 %3)")
                   .arg(frameRate)
                   .arg(*actualFrameRate, 0, 'f', 1)
                   .arg(*actualFrameRate - frameRate, 0, 'f', 1);
    out << QStringLiteral("📐 分辨率: 设定 %1 / 实际 %2x%3").arg(resolution).arg(frame.width()).arg(frame.height());
    return out;
}
