#include "data/services/dac/dac_notification_batch.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include <QHash>
#include <QUrl>

namespace {
const QString kDacModeNode = QStringLiteral("netremote.sys.mode");

bool dacTextNode(const QString& node, DacPlaybackState& s, std::optional<QString>** field) {
    static const QHash<QString, std::optional<QString> DacPlaybackState::*> fields{
        {QStringLiteral("netremote.play.info.name"), &DacPlaybackState::title},
        {QStringLiteral("netremote.play.info.text"), &DacPlaybackState::text},
        {QStringLiteral("netremote.play.info.artist"), &DacPlaybackState::artist},
        {QStringLiteral("netremote.play.info.album"), &DacPlaybackState::album},
        {QStringLiteral("netremote.play.info.description"), &DacPlaybackState::description},
        {QStringLiteral("netremote.play.info.providername"), &DacPlaybackState::providerName}};
    const auto it = fields.constFind(node);
    if (it == fields.constEnd()) return false;
    *field = &(s.*(it.value()));
    return true;
}
}  // namespace

std::optional<qint64> DacNotificationBatch::readInteger(const QVariant& value) {
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) return value.toLongLong();
    if (value.typeId() == QMetaType::QString) return DacNetRemoteXml::readInteger(value.toString().trimmed());
    return std::nullopt;
}

std::optional<QString> DacNotificationBatch::readText(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString t = value.toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional(t);
}

std::optional<QString> DacNotificationBatch::resolveArtworkUrl(const QString& text, const std::optional<QString>& baseUrl) {
    const QString t = text.trimmed();
    if (t.startsWith(u'/') && !t.startsWith(QLatin1String("//"))) {
        if (!baseUrl) return std::nullopt;
        return *baseUrl + t;
    }
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() != u"http" && url.scheme() != u"https") return std::nullopt;
    return t;
}

QList<DacNetRemoteNotify> DacNotificationBatch::modeFirst(const QList<DacNetRemoteNotify>& batch) {
    QList<DacNetRemoteNotify> out;
    for (const auto& n : batch)
        if (n.node == kDacModeNode) out << n;
    for (const auto& n : batch)
        if (n.node != kDacModeNode) out << n;
    return out;
}

DacNotificationBatch::Effects DacNotificationBatch::apply(DacPlaybackState& s, Context& c,
                                                          const QList<DacNetRemoteNotify>& batch) {
    Effects e;
    for (const DacNetRemoteNotify& n : modeFirst(batch)) {
        std::optional<QString>* textField = nullptr;
        if (n.node == kDacModeNode) {
            auto value = readInteger(n.value);
            if (value && (*value < 0 || *value == kNoSource)) value.reset();
            if (c.pendingSource && value != c.pendingSource) {
                qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC输入源通知已忽略 原因=与当前设置请求不一致 通知编号=%1 等待编号=%2")
                                                    .arg(value ? QString::number(*value) : QStringLiteral("<空>"))
                                                    .arg(*c.pendingSource);
                continue;
            }
            e.batchSource = value;
            e.sourceNotified = true;
            c.pendingSource.reset();
            const std::optional<QString> label = value && c.sourceLabel ? c.sourceLabel(*value) : std::nullopt;
            if (value != s.sourceId) {
                ++c.sourceRevision;
                s = s.withoutTrack();
                e.sourceChanged = true;
                if (label && (label->contains(QLatin1String("bluetooth"), Qt::CaseInsensitive) || label->contains(QStringView(u"蓝牙"))))
                    e.bluetoothChanged = true;
            } else if (label == s.sourceLabel) {
                continue;
            }
            s.sourceId = value;
            s.sourceLabel = label;
            e.changed = true;
        } else if (n.node == u"netremote.sys.audio.mute") {
            s.muted = readInteger(n.value) == 1;
            e.changed = true;
        } else if (n.node == u"netremote.play.status") {
            s.playStatus = readInteger(n.value);
            e.changed = e.playbackChanged = true;
        } else if (n.node == u"netremote.play.caps") {
            s.caps = readInteger(n.value);
            e.changed = true;
        } else if (n.node == u"netremote.play.position") {
            s.positionMs = readInteger(n.value);
            e.changed = true;
        } else if (n.node == u"netremote.play.info.duration") {
            const auto v = readInteger(n.value);
            s.durationMs = v ? std::optional(DacPlaybackState::durationFromNode(*v)) : std::nullopt;
            e.changed = true;
        } else if (dacTextNode(n.node, s, &textField)) {
            if (const auto t = readText(n.value)) *textField = t;
            e.changed = true;
            if (n.node == u"netremote.play.info.name") e.playbackChanged = true;
        } else if (n.node == u"netremote.play.info.graphicuri") {
            const auto t = readText(n.value);
            const auto url = t ? resolveArtworkUrl(*t, c.baseUrl) : std::nullopt;
            if (url) {
                s.artworkUrl = url;
                e.changed = true;
            }
        } else if (n.node == u"netremote.bluetooth.connecteddeviceslistversion" ||
                   n.node == u"netremote.bluetooth.bmr.connectstatus" || n.node == u"netremote.bluetooth.discoverablestate") {
            e.bluetoothChanged = true;
        } else if (DacTunnelMessage::matchesNode(n.node)) {
            const auto message = DacTunnelMessage::fromRaw(n.value);
            if (!message) continue;
            const Context::Report report =
                c.tunnelReport ? c.tunnelReport(*message, s.sourceId, e.batchSource) : Context::Report::notification;
            if (report == Context::Report::drop) continue;
            const bool fromQuery = report == Context::Report::answer;
            switch (message->type()) {
            case DacTunnelCommandType::volume: {
                const auto v = message->volumeProtocolValue();
                if (!v || !c.acceptVolume || !c.acceptVolume(*v, fromQuery)) break;
                e.tunnelVolumeRaw = v;
                if (s.volumeRaw != v) {
                    s.volumeRaw = v;
                    e.changed = true;
                }
                break;
            }
            case DacTunnelCommandType::identity:
                if (const auto id = message->identity()) {
                    e.identity = id;
                    s.identity = id;
                    e.changed = true;
                }
                break;
            case DacTunnelCommandType::outputPort:
                if (const auto port = message->outputPort(); port && c.acceptOutput && c.acceptOutput(fromQuery)) {
                    e.confirmedOutputPort = port;
                    s.outputPort = port;
                    e.changed = true;
                }
                break;
            case DacTunnelCommandType::audioFormat: {
                const auto info = message->audioInfo();
                // Only reports under a known source, with no switch under way, describe what plays.
                if (!info || !s.sourceId || c.pendingSource) break;
                e.cachedAudioInfo = info;
                if (s.audioInfo != info) {
                    s.audioInfo = info;
                    e.changed = true;
                }
                break;
            }
            case DacTunnelCommandType::unknown: break;
            }
        }
    }
    return e;
}
