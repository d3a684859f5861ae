/*
 * Turns track, playback and device data into the format badge and the parameter text of the
 * player. Library and app tracks arrive in one variant, and small accessors level out their
 * differences before rates are normalised and sorted into DSD names or quality words. The badge
 * and the parameter text each walk a priority chain in which the first matching case returns, so
 * the order of the checks is part of the behaviour. Service hooks decide which services are worded
 * by sample rate. All state comes in through the arguments.
 */
#include "domain/playback/audio_quality_label_policy.h"
#include "domain/playback/music_source_policy.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QRegularExpression>
#include <cmath>

namespace {
using Track = AudioQualityLabelPolicy::Track;

// get_if gives null for the other alternative. Callers that find no library track dereference the
// app track unchecked, so they rely on the variant holding one of these two.
const MusicModel* asLibraryTrack(const Track& t) { return std::get_if<MusicModel>(&t); }
const ThirdPartyMusicInfo* asAppTrack(const Track& t) { return std::get_if<ThirdPartyMusicInfo>(&t); }

std::optional<QString> trackFormat(const Track& t) {
    if (const auto* m = asLibraryTrack(t)) return m->format;
    return asAppTrack(t)->format;
}
// A missing count becomes 0, which callers read as unknown; the bit depth accessor does the same.
qint64 trackChannels(const Track& t) {
    if (const auto* m = asLibraryTrack(t)) return m->channels.value_or(0);
    return asAppTrack(t)->channels.value_or(0);
}
qint64 trackBitDepth(const Track& t) {
    if (const auto* m = asLibraryTrack(t)) return m->bitDepth.value_or(0);
    return asAppTrack(t)->bitDepth.value_or(0);
}
QString oneDecimalKhz(double khz) { return QString::number(khz, 'f', 1); }
// Folds spelling variants together: " Hi-Res " becomes "hi_res".
QString formatKey(const QString& text) { return text.trimmed().toLower().replace(u'-', u'_'); }
}  // namespace

std::optional<double> AudioQualityLabelPolicy::sampleRateKhz(const Track& track) {
    double rate = 0;
    if (const auto* m = asLibraryTrack(track)) {
        if (!m->sampleRate) return std::nullopt;
        rate = double(*m->sampleRate);
    } else {
        const auto& r = asAppTrack(track)->sampleRateKhz;
        if (!r) return std::nullopt;
        rate = *r;
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates.
    if (!(rate > 0)) return std::nullopt;
    // Values from 10000 up are taken as Hz: 44100 becomes 44.1 and 2822400 becomes 2822.4, while
    // 96 stays 96.
    return rate >= 10000 ? rate / 1000.0 : rate;
}

// Names the DSD level from the rate, using bands that leave room for rounding: 2822.4 is DSD64 and
// 5644.8 is DSD128. Without a positive rate there is no name, even if the hint says DSD.
std::optional<QString> AudioQualityLabelPolicy::dsdFormatString(std::optional<double> khz, const std::optional<QString>& hint) {
    if (!khz || !(*khz > 0)) return std::nullopt;
    const double k = *khz;
    if (k >= 2800 && k <= 2900) return QStringLiteral("DSD64");
    if (k >= 5600 && k <= 5700) return QStringLiteral("DSD128");
    if (k >= 11200 && k <= 11300) return QStringLiteral("DSD256");
    if (k >= 22500 && k <= 22600) return QStringLiteral("DSD512");
    const QString h = hint.value_or(QString()).toLower();
    // The hint matters only outside the bands. A "dsf" track reported at 176.4 is still treated as
    // DSD and gets the lowest level.
    if (h.contains(u"dsd") || h.contains(u"dff") || h.contains(u"dsf")) return QStringLiteral("DSD64");
    return std::nullopt;
}

std::optional<QString> AudioQualityLabelPolicy::sampleRateQualityWordForKhz(std::optional<double> khz) {
    if (!khz || !(*khz > 0)) return std::nullopt;
    // Thresholds run from high to low, since 192 would also pass the test for 96. So 192 gives the
    // top word, 96 the second and 48 the third, and anything under 44.1 gets none.
    if (*khz >= 192) return QStringLiteral("超母带");
    if (*khz >= 96) return QStringLiteral("母带");
    if (*khz >= 44.1) return QStringLiteral("无损");
    return std::nullopt;
}

std::optional<QString> AudioQualityLabelPolicy::sampleRateQualityWord(const Track& track) {
    const auto khz = sampleRateKhz(track);
    if (!khz) return std::nullopt;
    // DSD is left out because its rate, such as 2822.4, would otherwise pass the 192 threshold and
    // get the top PCM word.
    if (dsdFormatString(khz, trackFormat(track))) return std::nullopt;
    return sampleRateQualityWordForKhz(khz);
}

QString AudioQualityLabelPolicy::musicModelSource(const StreamingPlaybackHookSet& hooks, const MusicModel& track) {
    // The first field that resolves to a source wins: the platform, then its URL, then the path.
    for (const QString& v : {track.sourcePlatform, track.platformUrl, track.path}) {
        const QString s = MusicSourcePolicy::playlistSourceFromValue(hooks, v);
        if (!s.isEmpty()) return s;
    }
    return {};
}

bool AudioQualityLabelPolicy::looksLikeRemoteAudioUrl(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t.startsWith(u"http://") || t.startsWith(u"https://");
}

bool AudioQualityLabelPolicy::looksLikeLocalAudioFilePath(const QString& text) {
    // The extension must end the text or be followed by "#" or "?", so "a.flac" and "a.flac#2"
    // match but "a.flac.txt" does not. "aiff?" covers both "aif" and "aiff".
    static const QRegularExpression audioExt(
        QStringLiteral("\\.(flac|wav|ape|mp3|m4a|aac|ogg|opus|wma|alac|aiff?|dsf|dff|cue|iso)(?:$|[#?])"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed().toLower();
    return !t.isEmpty() && audioExt.match(t).hasMatch();
}

// Tells whether a service is behind the track now playing. The track's own source is asked first,
// and the playback state only if that does not match.
bool AudioQualityLabelPolicy::isCurrentServicePlayback(const StreamingPlaybackHookSet& hooks,
                                                       const StreamingPlaybackHooks& service, const Playback& p,
                                                       const MusicModel& track) {
    const QString app = service.package();
    if (musicModelSource(hooks, track) == app) return true;
    // A local file stops here, before the playback fields could tie it to a service. A web address
    // ending in ".flac" is not stopped and goes on to those checks.
    if (looksLikeLocalAudioFilePath(track.path) && !looksLikeRemoteAudioUrl(track.path)) return false;
    for (const auto& v : {p.activePlaybackPackageName, p.controlMetadataKeySource})
        if (MusicSourcePolicy::playlistSourceFromValue(hooks, v) == app) return true;
    return p.thirdPartyMusicInfo && service.ownsTrack(*p.thirdPartyMusicInfo);
}

bool AudioQualityLabelPolicy::shouldUseSampleRateQualityBadge(const StreamingPlaybackHookSet& hooks,
                                                              const MusicModel& track, const Playback& playback) {
    // A track that names its source is settled here: its service decides, and a source without
    // hooks means no. The wider search below runs only for tracks with no recognised source.
    if (const QString own = musicModelSource(hooks, track); !own.isEmpty()) {
        const StreamingPlaybackHooks* service = hooks.forValue(own);
        return service && service->wordsFormatBySampleRate();
    }
    const QString format = formatKey(track.format.value_or(QString()));
    // One service is enough, either because it is playing and words formats by sample rate, or
    // because the format is one of its own quality levels.
    for (const StreamingPlaybackHooks* service : hooks.all())
        if ((service->wordsFormatBySampleRate() && isCurrentServicePlayback(hooks, *service, playback, track)) ||
            service->isOwnQualityLevel(format))
            return true;
    return false;
}

// Rejects texts that look like addresses, paths or query strings, so they can't end up on a badge.
bool AudioQualityLabelPolicy::isNonDisplayableThirdPartyFormat(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t.isEmpty() || t == u"unknown" || t.startsWith(u"http://") || t.startsWith(u"https://") || t.contains(u"://") ||
           t.contains(u'/') || t.contains(u'?') || t.contains(u'&');
}

// Translates a format word for display. Service names are ruled out before the table is searched,
// and a word found in neither is returned exactly as it came.
std::optional<QString> AudioQualityLabelPolicy::thirdPartyFormatDisplayName(const StreamingPlaybackHookSet& hooks,
                                                                            const QString& text) {
    if (isNonDisplayableThirdPartyFormat(text)) return std::nullopt;
    const QString k = formatKey(text);
    // A word that names a service, not a quality, shows nothing.
    for (const StreamingPlaybackHooks* service : hooks.all())
        if (service->isServiceWord(k)) return std::nullopt;
    struct Row {
        // Keys must be in the folded form of formatKey, lower case with "_" for "-", or they never
        // match.
        QStringList keys;
        const char* shown;  // null: nothing shown
    };
    static const QList<Row> rows{
        {{"pcm"}, "PCM"},
        {{"hires", "hi_res", "hires2", "hi_res2"}, "Hi-Res"},
        {{"dsd", "super"}, "DSD"},
        {{"flac"}, "FLAC"},
        {{"alac"}, "ALAC"},
        {{"aac"}, "AAC"},
        {{"mp3"}, "MP3"},
        {{"wav"}, "WAV"},
        {{"lossless"}, "无损"},
        {{"exhigh"}, "高品质"},
        {{"standard"}, "标准"},
        {{"jymaster", "master", "tape_192khz", "super_master", "超清母带", "超母带"}, "超母带"},
        {{"tape_96khz", "母带", "jyeffect"}, "母带"},
        {{"dolby_atmos", "atmos"}, "杜比全景声"},
        {{"spatial_audio", "spatial"}, "空间音频"},
        {{"stream", "unknown"}, nullptr},
    };
    for (const auto& row : rows)
        if (row.keys.contains(k)) return row.shown ? std::optional<QString>(QString::fromUtf8(row.shown)) : std::nullopt;
    return text;
}

std::optional<QString> AudioQualityLabelPolicy::thirdPartyContainerFormatDisplayName(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString k = formatKey(*text);
    if (k.isEmpty() || k == u"unknown") return std::nullopt;
    // A leading dot is dropped, so ".flac" and "FLAC" both give "FLAC". Words outside the list
    // give no value.
    if (k.startsWith(u'.')) k.remove(0, 1);
    static const QStringList containers{"flac", "alac", "aac", "mp3", "wav", "m4a", "ape", "dsf", "dff"};
    return containers.contains(k) ? std::optional<QString>(k.toUpper()) : std::nullopt;
}

// True for exactly the states that give an MQA or OFS label in currentMusicFormatLabel; a missing
// status is inactive.
bool AudioQualityLabelPolicy::isMqaActive(const std::optional<MqaPlaybackStatus>& s) {
    return s && ((s->lightState >= 1 && s->lightState <= 3) || s->detectionState == 2 || s->detectionState == 3);
}

// Picks the badge text in order of precedence: AirPlay, MQA status, converted DSD output, sample
// rate wording, then the track's format word.
std::optional<QString> AudioQualityLabelPolicy::currentMusicFormatLabel(const StreamingPlaybackHookSet& hooks,
                                                                        const MusicModel& track, const DeviceAudio& device,
                                                                        const Playback& playback) {
    if (playback.isAirPlaySource) return QStringLiteral("PCM");
    if (const auto& mqa = playback.mqaStatus) {
        // The light state goes before the detection state, because it tells three labels apart.
        // Light 2 with detection 2 shows "MQA.", not "MQA".
        if (mqa->lightState == 1) return QStringLiteral("MQA");
        if (mqa->lightState == 2) return QStringLiteral("MQA.");
        if (mqa->lightState == 3) return QStringLiteral("OFS");
        if (mqa->detectionState == 2 || mqa->detectionState == 3) return QStringLiteral("MQA");
    }
    // DSD sent through a limited digital output is worded by its converted rate, so 176.4 gets the
    // second word and 192 the top one.
    if (const auto word = sampleRateQualityWordForKhz(dsdDigitalOutputSampleRateKhz(track, device))) return word;
    // If the rate yields no word, as for DSD or an unknown rate, control falls through to the
    // format text.
    if (shouldUseSampleRateQualityBadge(hooks, track, playback))
        if (const auto word = sampleRateQualityWord(track)) return word;
    const QString format = track.format.value_or(QString()).trimmed();
    if (format.isEmpty()) return std::nullopt;
    const QString upper = format.toUpper();
    // An MQA or OFS format text alone gives no badge; those labels come only from the playback
    // status above.
    if (upper == u"MQA" || upper == u"MQA." || upper == u"OFS") return std::nullopt;
    return thirdPartyFormatDisplayName(hooks, format);
}

bool AudioQualityLabelPolicy::usesGoldQualityStyle(const Track& track) {
    const auto khz = sampleRateKhz(track);
    // Uses the lowest threshold of the quality words, but DSD rates pass too, since they are not
    // filtered out here.
    return khz && *khz >= 44.1;
}

// Names the outputs for which DSD is described by a converted rate. On other routes
// dsdDigitalOutputSampleRateKhz gives no value.
bool AudioQualityLabelPolicy::isLimitedDigitalDsdOutput(const QString& route) {
    const QString r = route.trimmed().toUpper();
    return r == u"COAXIAL_FIBER" || r == u"HDMI_AUDIO";
}

// Works out the DSD mode in effect. Volume settings can force mode 1 before the device's own mode
// text is read.
std::optional<int> AudioQualityLabelPolicy::effectiveDsdOutputMode(const DeviceAudio& device) {
    if (device.digitalSignalOutputVolumeControl) {
        // When this setting is reported, anything but true forces mode 1, and the fixed volume
        // setting is not looked at.
        if (*device.digitalSignalOutputVolumeControl != std::optional<bool>(true)) return 1;
    } else if (device.digitalFixedVolumeEnabled == std::optional<bool>(false)) {
        return 1;
    }
    if (!device.dsdOutputMode) return std::nullopt;
    bool ok = false;
    const int mode = device.dsdOutputMode->trimmed().toInt(&ok);
    // Text that isn't a whole number gives no mode, which the rate choice treats like any mode
    // other than 2.
    return ok ? std::optional<int>(mode) : std::nullopt;
}

std::optional<double> AudioQualityLabelPolicy::dsdDigitalOutputSampleRateKhz(const Track& track, const DeviceAudio& device) {
    if (!isLimitedDigitalDsdOutput(device.currentAudioOutput)) return std::nullopt;
    const auto dsd = dsdFormatString(sampleRateKhz(track), trackFormat(track));
    if (!dsd) return std::nullopt;
    // Only DSD64 in mode 2 gives 176.4. DSD128 in mode 2, or DSD64 in mode 1, gives 192.
    if (effectiveDsdOutputMode(device) == 2 && *dsd == u"DSD64") return 176.4;
    return 192.0;
}

std::optional<QString> AudioQualityLabelPolicy::dsdDigitalOutputText(const Track& track, const DeviceAudio& device) {
    const auto khz = dsdDigitalOutputSampleRateKhz(track, device);
    if (!khz) return std::nullopt;
    // An unknown channel count is shown as stereo.
    const qint64 ch = trackChannels(track) >= 1 ? trackChannels(track) : 2;
    const QString base = oneDecimalKhz(*khz) + QStringLiteral("kHz ") + QString::number(ch) + QStringLiteral("CH");
    // The exact comparison works because the rate is the same literal returned above, not a
    // computed value. The results read "176.4kHz 2CH" or "192.0kHz 2CH 16bit".
    return *khz == 176.4 ? base : base + QStringLiteral(" 16bit");
}

QString AudioQualityLabelPolicy::formatOutputSampleRate(qint64 hz) {
    if (hz < 1000) return QString::number(hz) + QStringLiteral("Hz");
    const double khz = double(hz) / 1000.0;
    // Whole kHz values have no decimal: 48000 gives "48kHz", 44100 gives "44.1kHz" and 800 gives
    // "800Hz".
    return (hz % 1000 == 0 ? QString::number(hz / 1000) : oneDecimalKhz(khz)) + QStringLiteral("kHz");
}

// Finds the source's bit depth, not the output's. It is read from the track or from the
// now-playing report, depending on the playback kind.
std::optional<qint64> AudioQualityLabelPolicy::displayedSourceBitDepth(const Track& track, const Playback& p) {
    std::optional<qint64> candidate;
    // A track without a depth yields 0 here, which the check below treats as unknown. Remote
    // playback that isn't active leaves the candidate unset.
    if (p.isLocalSource || !p.httpNowPlayingV2Enabled) candidate = trackBitDepth(track);
    else if (p.hasActivePlayback) candidate = p.nowPlayingSourceBitDepth;
    if (candidate && *candidate > 0) return candidate;
    if (!p.isAirPlaySource) return std::nullopt;
    // AirPlay falls back to 16 bits, but only once a rate or a channel count shows that there is a
    // stream to describe.
    if (sampleRateKhz(track)) return 16;
    if (std::max<qint64>(trackChannels(track), 0) < 1 && p.outputSampleRate < 1 && p.outputChannels < 1) return std::nullopt;
    return 16;
}

// Describes the track itself and leaves out unknown parts. The order differs by kind: an app track
// reads "44.1kHz 16bit 2ch", a library track "44.1kHz 2ch 16bit".
QString AudioQualityLabelPolicy::audioInfoText(const Track& track, const Playback& p) {
    QStringList parts;
    const auto bits = displayedSourceBitDepth(track, p);
    const qint64 ch = trackChannels(track);
    if (const auto* info = asAppTrack(track)) {
        if (info->sampleRateKhz && *info->sampleRateKhz > 0)
            parts << dsdFormatString(info->sampleRateKhz, info->format).value_or(oneDecimalKhz(*info->sampleRateKhz) + QStringLiteral("kHz"));
        if (bits && *bits > 0) parts << QString::number(*bits) + QStringLiteral("bit");
        if (ch > 0) parts << QString::number(ch) + QStringLiteral("ch");
    } else {
        if (const auto khz = sampleRateKhz(track))
            parts << dsdFormatString(khz, trackFormat(track)).value_or(oneDecimalKhz(*khz) + QStringLiteral("kHz"));
        if (ch > 0) parts << QString::number(ch) + QStringLiteral("ch");
        if (bits && *bits > 0) parts << QString::number(*bits) + QStringLiteral("bit");
    }
    return parts.join(u' ');
}

// Describes what the hardware puts out. Without an output rate there is no text at all, even if
// other values are known.
QString AudioQualityLabelPolicy::hardwareOutputAudioInfoText(const Playback& p, const Track& track) {
    if (p.outputSampleRate < 1) return {};
    const bool dsd = p.outputFormat == u"DSD";
    QStringList parts;
    // The rate comes in Hz: 2822400 divided by 1000 is 2822.4, hence DSD64. The "DSD" hint gives a
    // rate outside the bands a name too.
    parts << (dsd ? dsdFormatString(p.outputSampleRate / 1000.0, QStringLiteral("DSD")).value_or(QString())
                  : formatOutputSampleRate(p.outputSampleRate));
    if (p.outputChannels > 0) parts << QString::number(p.outputChannels) + QStringLiteral("CH");
    if (!dsd) {
        qint64 bits = p.outputBitDepth;
        // For AirPlay or a named app the source's depth replaces the hardware's, and the part is
        // dropped if the source's is unknown.
        if (!p.isLocalSource && (p.isAirPlaySource || !p.activePlaybackPackageName.isEmpty()))
            bits = displayedSourceBitDepth(track, p).value_or(0);
        if (bits > 0) parts << QString::number(bits) + QStringLiteral("bit");
    }
    // PCM goes unmentioned, while another format is added at the end, as in "DSD64 2CH DSD".
    if (!p.outputFormat.isEmpty() && p.outputFormat != u"PCM") parts << p.outputFormat;
    return parts.join(u' ');
}

// Chooses the parameter text for the player: active processing first, then MQA, then converted
// DSD, and last the plain track or device description.
QString AudioQualityLabelPolicy::outputAwareAudioInfoText(const Track& track, const DeviceAudio& device, const Playback& p) {
    // The track's channel count is preferred, and the output's stands in when it is unknown.
    const qint64 ch = trackChannels(track) >= 1 ? trackChannels(track) : p.outputChannels;
    if (const auto& proc = p.audioProcessing) {
        const bool toDsd = proc->type == u"pcm_to_dsd";
        QStringList parts;
        // Conversion to DSD is labelled DSD128 whatever rate is reported, giving for example
        // "DSD128 2CH 1bit".
        parts << (toDsd ? QStringLiteral("DSD128") : formatOutputSampleRate(proc->outputSampleRateHz.value_or(0)));
        if (ch > 0) parts << QString::number(ch) + QStringLiteral("CH");
        if (proc->type == u"pcm_upsampling")
            if (const auto bits = displayedSourceBitDepth(track, p); bits && *bits > 0)
                parts << QString::number(*bits) + QStringLiteral("bit");
        if (toDsd) parts << QStringLiteral("1bit");
        return parts.join(u' ');
    }
    // Without an output rate an active MQA status is passed over and the later cases apply.
    if (isMqaActive(p.mqaStatus) && p.outputSampleRate > 0) {
        QStringList parts{formatOutputSampleRate(p.outputSampleRate)};
        if (ch > 0) parts << QString::number(ch) + QStringLiteral("CH");
        if (const auto bits = displayedSourceBitDepth(track, p); bits && *bits > 0)
            parts << QString::number(*bits) + QStringLiteral("bit");
        return parts.join(u' ');
    }
    // Must come before the plain texts, which would show the DSD source's level and not the
    // converted rate.
    if (const auto dsdText = dsdDigitalOutputText(track, device)) return *dsdText;
    const QString base = audioInfoText(track, p);
    const QString deviceText = hardwareOutputAudioInfoText(p, track);
    if (!p.isLocalSource && (p.isAirPlaySource || !p.activePlaybackPackageName.trimmed().isEmpty()) && !deviceText.isEmpty())
        return deviceText;
    return base.isEmpty() ? deviceText : base;
}

QString AudioQualityLabelPolicy::upsamplingBadgeLabel(const AudioProcessingState& state) {
    if (state.type == u"pcm_to_dsd") return QStringLiteral("SDM");
    // A factor of 4 gives "SRC 4×".
    return QStringLiteral("SRC ") + QString::number(state.factor.value_or(0)) + QStringLiteral("×");
}

QStringList AudioQualityLabelPolicy::parameterBadges(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Splits a parameter text at blanks into one badge per part: "44.1kHz 2ch 16bit" gives three,
    // and blank text gives an empty list.
    return text.trimmed().split(blanks, Qt::SkipEmptyParts);
}
