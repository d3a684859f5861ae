#include "features/remote_screen/domain/offer_sdp_rules.h"
#include "core/log/log_categories.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace OfferSdpRules {
namespace {

QStringList sdpLines(const QString& sdp) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    return sdp.split(lineBreak);
}

const QString kRtpmap = QStringLiteral("a=rtpmap:");
const QString kFmtp = QStringLiteral("a=fmtp:");

}  // namespace

std::optional<QString> normalizeVideoCodec(const QString& text) {
    const QString upper = text.trimmed().toUpper();
    if (upper == QLatin1String("H264") || upper == QLatin1String("H265")) return upper;
    return std::nullopt;
}

std::optional<QString> normalizeVideoCodec(const std::optional<QString>& text) {
    return text ? normalizeVideoCodec(*text) : std::nullopt;
}

QString preferredCodecFromOffer(const QString& sdp, const std::optional<QString>& forced) {
    const QStringList lines = sdpLines(sdp);
    QHash<QString, QString> codecByPayload;
    for (const QString& line : lines) {
        if (!line.startsWith(kRtpmap)) continue;
        const int space = line.indexOf(QLatin1Char(' '));
        if (space < 1) continue;
        const QString payload = line.mid(kRtpmap.size(), space - kRtpmap.size());
        const QString encoding = line.mid(space + 1).toUpper();
        if (encoding.startsWith(QLatin1String("H265/")) || encoding.startsWith(QLatin1String("HEVC/")))
            codecByPayload.insert(payload, QStringLiteral("H265"));
        else if (encoding.startsWith(QLatin1String("H264/")))
            codecByPayload.insert(payload, QStringLiteral("H264"));
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("m=video "))) continue;
        const QStringList fields = line.split(blanks);
        for (qsizetype i = 3; i < fields.size(); ++i) {
            const auto it = codecByPayload.constFind(fields.at(i));
            if (it != codecByPayload.constEnd()) return *it;
        }
    }
    return forced.value_or(QStringLiteral("H264"));
}

QString codecFromSignaling(const QJsonObject& message, const QString& current, const std::optional<QString>& forced) {
    auto textOf = [](const QJsonValue& v) -> std::optional<QString> {
        if (v.isString()) return v.toString();
        return std::nullopt;
    };
    if (auto codec = normalizeVideoCodec(textOf(message.value(QLatin1String("preferred_video_codec"))))) return *codec;
    const QJsonValue config = message.value(QLatin1String("effective_config"));
    if (config.isObject()) {
        if (auto codec = normalizeVideoCodec(textOf(config.toObject().value(QLatin1String("preferred_video_codec")))))
            return *codec;
    }
    const QString sdp = message.value(QLatin1String("sdp")).toString();
    if (!sdp.isEmpty()) return preferredCodecFromOffer(sdp, forced);
    return current;
}

QString ensureSpropParameterSets(const QString& sdp) {
    QStringList lines = sdpLines(sdp);
    QSet<QString> h264Payloads;
    for (const QString& line : lines) {
        if (!line.startsWith(kRtpmap)) continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 2 || !parts.at(1).toUpper().startsWith(QLatin1String("H264/"))) continue;
        h264Payloads.insert(parts.at(0).mid(kRtpmap.size()));
    }
    if (h264Payloads.isEmpty()) return sdp;

    // A trailing line break leaves an empty last piece that is not a line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool inVideo = false;
    int repaired = 0;
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("m="))) inVideo = line.startsWith(QLatin1String("m=video"));
        if (!inVideo || !line.startsWith(kFmtp)) continue;
        const int space = line.indexOf(QLatin1Char(' '));
        if (space <= 0) continue;
        if (!h264Payloads.contains(line.mid(kFmtp.size(), space - kFmtp.size()))) continue;
        bool spropAdded = false;
        line = line.left(space + 1) + normalizeH264Fmtp(line.mid(space + 1), &spropAdded);
        if (spropAdded) ++repaired;
    }
    // Once per offer, however many lines it repairs.
    if (repaired > 0)
        qCInfo(lcRealtime) << "[RemoteWebRTC] missing sprop-parameter-sets on" << repaired
                           << "H.264 format lines, using fallback value";
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString normalizeH264Fmtp(const QString& parameters, bool* spropAdded) {
    QList<QPair<QString, QString>> entries;
    auto put = [&](const QString& key, const QString& value) {
        for (auto& entry : entries) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        entries.append({key, value});
    };
    auto valueOf = [&](const QString& key) -> QString {
        for (const auto& entry : entries)
            if (entry.first == key) return entry.second;
        return {};
    };
    for (const QString& raw : parameters.split(QLatin1Char(';'))) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty()) continue;
        const int eq = piece.indexOf(QLatin1Char('='));
        if (eq < 0)
            put(piece, QString());
        else
            put(piece.left(eq).trimmed(), piece.mid(eq + 1).trimmed());
    }
    const QString profile = QStringLiteral("profile-level-id");
    const QString sprop = QStringLiteral("sprop-parameter-sets");
    if (valueOf(profile).isEmpty()) put(profile, QLatin1String(kDefaultProfileLevelId));
    if (valueOf(sprop).isEmpty()) {
        put(sprop, QLatin1String(kDefaultSpropParameterSets));
        if (spropAdded) *spropAdded = true;
    }
    QStringList out;
    for (const auto& [key, value] : entries) out.append(value.isEmpty() ? key : key + QLatin1Char('=') + value);
    return out.join(QLatin1Char(';'));
}

}  // namespace OfferSdpRules
