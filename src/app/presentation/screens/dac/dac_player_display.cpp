/*
 * Turns one snapshot of DAC state, device, current track and streaming record into what the player
 * page shows. decide() first asks allowsStreamingFallback() whether the DAC's own names point to a
 * physical input, and that answer gates the app's data. The logo found next helps to settle
 * whether the streaming record goes before or after the DAC's own text. Title, artist and artwork
 * then each take the first non-empty candidate of an ordered list, while the format data comes
 * from either the DAC or the record. Nothing is kept between calls except constant tables.
 */
#include "presentation/screens/dac/dac_player_display.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QHash>
#include <QRegularExpression>

namespace {
using DacDisplayText = std::optional<QString>;

// Absent text becomes an empty string, so callers can search it without a null check.
QString dacDisplayLowered(const DacDisplayText& t) { return t.value_or(QString()).trimmed().toLower(); }

// The first candidate with something in it after trimming, trimmed.
QString dacDisplayFirstNonEmpty(std::initializer_list<DacDisplayText> candidates) {
    for (const DacDisplayText& c : candidates)
        if (c && !c->trimmed().isEmpty()) return c->trimmed();
    return {};
}

// Switches a candidate off by making it absent, which dacDisplayFirstNonEmpty() skips; this keeps
// the whole order of preference in one list.
DacDisplayText dacDisplayWhen(bool condition, const DacDisplayText& value) { return condition ? value : std::nullopt; }

// The streaming record's artwork that can be fetched as it stands.
DacDisplayText dacDisplayRemoteArtwork(const std::optional<ThirdPartyMusicInfo>& streaming) {
    if (!streaming) return std::nullopt;
    // The full artwork is tried before the thumbnail. A value without a web prefix, such as a
    // relative path, is passed over and the next one tried.
    for (const DacDisplayText& url : {streaming->artworkUrl, streaming->artworkThumbnailUrl}) {
        const QString t = url.value_or(QString()).trimmed();
        if (t.startsWith(u"http://") || t.startsWith(u"https://")) return t;
    }
    return std::nullopt;
}

// Only an absent value gets the placeholder; a present but empty string is logged as nothing.
QString dacDisplayOrEmpty(const DacDisplayText& t) { return t ? *t : QStringLiteral("<空>"); }
}  // namespace

bool DacPlayerDisplay::allowsStreamingFallback(const DacDisplayText& providerName, const DacDisplayText& sourceLabel) {
    QStringList parts;
    for (const DacDisplayText& t : {providerName, sourceLabel})
        if (const QString l = dacDisplayLowered(t); !l.isEmpty()) parts << l;
    const QString joined = parts.join(u' ');
    // With neither name reported, nothing points to a physical input, so the app's data may fill
    // in.
    if (joined.isEmpty()) return true;
    // These short codes must stand alone as words: "bt audio" matches, but the "bt" inside
    // "subtle" does not.
    static const QRegularExpression bluetoothWord(QStringLiteral("(^|[^a-z0-9])(bt|bmr)([^a-z0-9]|$)"));
    if (bluetoothWord.match(joined).hasMatch()) return false;
    // Matched as substrings, so "opt" covers "optical" and "coax" covers "coaxial". A word added
    // here also hits inside longer names, so it must not occur in the name of a streaming service.
    static const QStringList physical{"usb",  "uac", "bluetooth", "蓝牙", "coax",  "同轴", "opt",
                                      "光纤", "spdif", "iis",     "i2s",  "hdmi",  "aux",  "line",
                                      "线路", "rca",  "phono",     "唱机", "aes",   "bnc"};
    for (const QString& word : physical)
        if (joined.contains(word)) return false;
    return true;
}

QString DacPlayerDisplay::providerLogo(const QList<DacDisplayText>& sources) {
    // The order of the sources decides before the order of the services: a first source naming
    // TIDAL wins over a later one naming Spotify.
    for (const DacDisplayText& source : sources) {
        const QString s = dacDisplayLowered(source);
        if (s.contains(u"spotify")) return QStringLiteral("dac_spotify.svg");
        if (s.contains(u"tidal") || s.contains(u"aspiro")) return QStringLiteral("dac_tidal.svg");
    }
    return {};
}

QString DacPlayerDisplay::headerText(const QList<DacDisplayText>& sources, const DacDisplayText& providerName) {
    // AirPlay in any source replaces the provider's name; otherwise that name is shown trimmed, in
    // its own case, and may be empty.
    for (const DacDisplayText& source : sources)
        if (dacDisplayLowered(source).contains(u"airplay")) return QStringLiteral("AirPlay");
    return providerName.value_or(QString()).trimmed();
}

QString DacPlayerDisplay::formatBadge(const DacDisplayText& format, const UiTextContext& texts) {
    const QString trimmed = format.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return {};
    static const QHash<QString, QString> known{
        {"flac", "FLAC"}, {"alac", "ALAC"}, {"wav", "WAV"},       {"aac", "AAC"},       {"mp3", "MP3"},
        {"dsd", "DSD"},   {"dsf", "DSF"},   {"dff", "DFF"},       {"pcm", "PCM"},       {"hires", "Hi-Res"},
        {"hi_res", "Hi-Res"}};
    // The services' own quality words, in the user's language.
    static const QHash<QString, QString> words{{"jyeffect", "母带"}, {"jymaster", "超母带"}, {"master", "超母带"},
                                               {"lossless", "无损"}, {"exhigh", "高品质"},   {"standard", "标准"}};
    // Lookups ignore case: "FLAC" and "flac" share a key. Fixed codes come first and are not
    // translated, then the quality words, which are.
    const QString key = trimmed.toLower();
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    if (const auto it = words.constFind(key); it != words.constEnd()) return localizeHardcodedUiText(texts, *it);
    const QString shown = localizeHardcodedUiText(texts, trimmed);
    // Text the localizer leaves unchanged counts as an unknown code and is upper-cased, so "opus"
    // becomes "OPUS"; translated text keeps its case.
    return shown == trimmed ? trimmed.toUpper() : shown;
}

DacPlayerDisplay DacPlayerDisplay::decide(const Inputs& in, const UiTextContext& texts) {
    const DacPlaybackState& s = in.state;
    DacPlayerDisplay d;
    d.fallbackAllowed = allowsStreamingFallback(s.providerName, s.sourceLabel);
    // Emptied when the fallback is not allowed, so the uses of record below need no check of their
    // own.
    const std::optional<ThirdPartyMusicInfo> record = d.fallbackAllowed ? in.streaming : std::nullopt;
    // The DAC's own names come first, so they choose the logo before the app's package and record
    // get a say.
    QList<DacDisplayText> sources{s.providerName, s.sourceLabel};
    if (d.fallbackAllowed)
        sources << in.activePackage << (record ? record->metadataKeySource : std::nullopt)
                << (record ? record->source : std::nullopt);
    d.logo = providerLogo(sources);
    d.header = headerText(sources, s.providerName);
    // Needs both a record with a title and a recognised service. It reads the input record
    // directly, so it can be true even when the fallback is not allowed.
    d.preferRealtime = in.streaming && !in.streaming->title.value_or(QString()).trimmed().isEmpty() && !d.logo.isEmpty();

    // With the fallback allowed exactly one of these two is true, otherwise neither, so the
    // record's text enters each list at one place at most.
    const bool first = d.fallbackAllowed && d.preferRealtime;
    const bool later = d.fallbackAllowed && !d.preferRealtime;
    const DacDisplayText recordTitle = record ? record->title : std::nullopt;
    const DacDisplayText recordArtist = record ? record->artist : std::nullopt;
    const bool withTrack = d.fallbackAllowed && in.currentTrack;
    // The closing "DAC" keeps the title from ever being empty. If the DAC reports a blank title,
    // no service is recognised and the record says "Song A", the blank is skipped and "Song A" is
    // shown.
    d.title = dacDisplayFirstNonEmpty({dacDisplayWhen(first, recordTitle), s.displayTitle(), dacDisplayWhen(later, recordTitle),
                             withTrack ? DacDisplayText(in.currentTrack->displayTitle()) : std::nullopt,
                             in.device ? DacDisplayText(in.device->name) : std::nullopt, QStringLiteral("DAC")});
    // Ends with the model names and has no fixed last word, so unlike the title the artist can be
    // empty.
    d.artist = dacDisplayFirstNonEmpty({dacDisplayWhen(first, recordArtist), s.displayArtist(), dacDisplayWhen(later, recordArtist),
                              withTrack ? DacDisplayText(in.currentTrack->displayArtist()) : std::nullopt,
                              s.identity ? DacDisplayText(s.identity->modelName) : std::nullopt,
                              in.device ? DacDisplayText(in.device->attributes.value(QStringLiteral("dacModelName"))) : std::nullopt,
                              in.device ? in.device->model : std::nullopt});
    // The live artwork is the app's record's whether or not it may stand in.
    const DacDisplayText live = dacDisplayRemoteArtwork(in.streaming);
    // With only a DAC connected there is no player to serve a library cover: only a full address shows.
    const DacDisplayText trackCover = withTrack ? MusicCoverUrlBuilder::build(in.currentTrack->coverArt, QString()) : std::nullopt;
    // Both conditions on the live artwork include fallbackAllowed, so for a physical input only
    // the DAC's own artwork is left.
    d.artworkUrl = dacDisplayFirstNonEmpty({dacDisplayWhen(first, live), s.artworkUrl, dacDisplayWhen(later, live), trackCover});

    // Stale audio info counts as none. Badge and format text then switch to the record together,
    // so they never mix the two sources.
    const std::optional<DacAudioFormatInfo> info =
        s.audioInfo && !s.audioInfo->stale ? s.audioInfo : std::nullopt;
    const QString recordBadge = formatBadge(record ? record->format : std::nullopt, texts);
    const QString recordFormat = record ? record->formattedAudioInfo().trimmed() : QString();
    d.badge = info ? info->format : recordBadge;
    d.formatText = info ? info->compactLabel() : recordFormat;
    d.hasQualityInfo = info || !recordBadge.isEmpty() || !recordFormat.isEmpty();

    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    // The controller compares this whole line to detect a changed decision. A value that moves
    // during playback, such as the position, would make it log again and again.
    d.decision = QStringLiteral("输入源=") + dacDisplayOrEmpty(s.sourceLabel) + QStringLiteral(",内容提供方=") +
                 dacDisplayOrEmpty(s.providerName) + QStringLiteral(",顶部Logo=") +
                 (d.logo.isEmpty() ? QStringLiteral("<空>") : QStringLiteral("assets/images/svg/") + d.logo) +
                 QStringLiteral(",顶部文字=") + (d.header.isEmpty() ? QStringLiteral("<空>") : d.header) +
                 QStringLiteral(",允许串流回退=") + flag(d.fallbackAllowed) + QStringLiteral(",优先实时串流=") +
                 flag(d.preferRealtime) + QStringLiteral(",DAC标题=") + dacDisplayOrEmpty(s.displayTitle()) +
                 QStringLiteral(",串流标题=") + dacDisplayOrEmpty(recordTitle) + QStringLiteral(",最终标题=") + d.title +
                 QStringLiteral(",最终歌手=") + (d.artist.isEmpty() ? QStringLiteral("<空>") : d.artist) +
                 QStringLiteral(",DAC音频=") + (s.audioInfo ? s.audioInfo->compactLabel() : QStringLiteral("<空>")) +
                 QStringLiteral(",DAC音频过期=") + flag(!s.audioInfo || s.audioInfo->stale) + QStringLiteral(",串流音频=") +
                 (record ? record->formattedAudioInfo() : QStringLiteral("<空>"));
    return d;
}
