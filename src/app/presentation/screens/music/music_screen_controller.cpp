/*
 * Turns the playback state of a MusicProvider into the values the now-playing page binds to. Most
 * setters store an input and run refresh(), which settles the music source first, then builds the
 * song information, then resolves the cover, and emits trackChanged once if the song information
 * or the cover differs. The source has its own signal, sourceChanged, and the getters behind it
 * work out icon, label and route at the moment they are read. Window size and insets take a
 * separate path: they emit layoutChanged, and layout() computes the whole map anew. Inline artwork
 * arrives later than the rest, through a future whose result is written into the cover source. The
 * streaming overlay is a small state machine of three flags that shares nothing with the track
 * data.
 */
#include "presentation/screens/music/music_screen_controller.h"
#include "core/log/log_categories.h"
#include "core/media/artwork_data_decoder.h"
#include "platform/memory_release.h"
#include "providers/now_playing_visual_provider.h"
#include "domain/playback/ai_encyclopedia_entry_policy.h"
#include "domain/favorites/favorite_action_policy.h"
#include "domain/playback/playback_quality_icon.h"
#include "domain/playback/playlist_backed_track_policy.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "domain/playback/player_dismiss_decision.h"
#include "domain/streaming/third_party_audio_quality.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/screens/music/music_screen_layout.h"
#include "presentation/screens/music/player_audio_metadata_refresher.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QUrl>

namespace {
// Our drawn pictures are SVG whatever the asset's name says.
QString musicScreenAssetUrl(QString asset) {
    // An empty name must stay empty: with the prefix added it would become a URL that the page
    // takes for a picture.
    if (asset.isEmpty()) return {};
    const qsizetype dot = asset.lastIndexOf(u'.');
    // Swaps the extension, so "icons/a.png" gives "qrc:/Vessany/icons/a.svg". A name without a
    // dot, or with its last dot at position 0, is kept as it is and gets no extension.
    if (dot > 0) asset = asset.left(dot) + QStringLiteral(".svg");
    return QStringLiteral("qrc:/Vessany/") + asset;
}

// Folds a missing value and one of blanks alone into the empty string, so callers need a single
// isEmpty() test.
QString musicScreenTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }

// Covers that only the device itself can open are never fetched.
bool isDeviceOnlyCover(const QString& url) {
    const QString lower = url.trimmed().toLower();
    if (lower.startsWith(u"external://cover/")) return true;
    const QUrl parsed(url, QUrl::StrictMode);
    // Text that strict parsing rejects can still hold the device's cover path, so it is searched
    // as plain text. The pattern is lower case because the text was lowered above.
    if (!parsed.isValid()) return lower.contains(u"/music/cover?path=external%3a%2f%2fcover");
    // Other schemes and bare inline data are not device covers; they go on to the caller as usable
    // artwork.
    if (parsed.scheme() != u"http" && parsed.scheme() != u"https") return false;
    if (parsed.path() != u"/music/cover") return false;
    const QString query = parsed.query(QUrl::FullyEncoded).toLower();
    const QString path = QUrl::fromPercentEncoding(parsed.query(QUrl::FullyEncoded).toUtf8()).toLower();
    return path.contains(u"path=external://cover/") || query.contains(u"path=external%3a%2f%2fcover") ||
           query.contains(u"path=external://cover");
}
}  // namespace

MusicScreenController::MusicScreenController(QObject* parent) : QObject(parent) {}

// The closed page's large pictures go back to the system, not only to the allocator.
MusicScreenController::~MusicScreenController() {
    // Goes through the setter so that the hold taken on the large artwork is given back. This has
    // to come before the memory release below, which can return just what has been freed by then.
    // If the provider is already gone, the QPointer is null and the setter returns at once.
    setVisual(nullptr);
    releaseFreedMemorySoon();
}

NowPlayingVisualProvider* MusicScreenController::visual() const { return m_visual; }

void MusicScreenController::setVisual(NowPlayingVisualProvider* visual) {
    // Holds and releases must stay paired, one hold for the provider in use. Setting the same
    // provider again therefore does nothing, and a change releases the old one before holding the
    // new one. No refresh() follows, since the cover source does not depend on this provider.
    if (m_visual == visual) return;
    if (m_visual) m_visual->releaseLargeArtwork();
    m_visual = visual;
    if (m_visual) m_visual->holdLargeArtwork();
    emit collaboratorsChanged();
}

void MusicScreenController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Without this the old provider would go on triggering refresh() after it was replaced.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &MusicScreenController::refresh);
    emit collaboratorsChanged();
    // With a null provider this empties the song information and the cover, while updateSource()
    // returns early and the last known source stays.
    refresh();
}

void MusicScreenController::setActions(PlayerSongActions* actions) {
    if (m_actions == actions) return;
    m_actions = actions;
    // The cached paths were answers from the previous actions object, and remembered misses would
    // keep the new one from being asked. Must happen before refresh(), which reads the cache.
    m_localCoverPathCache.clear();
    emit collaboratorsChanged();
    refresh();
    emit sourceChanged();  // the icon and entry come from the services the actions know
}

void MusicScreenController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    // The link supplies the base address for device covers and the encyclopedia's device key. No
    // signal of the link is connected here, so an address that changes inside the same link is
    // picked up at the next refresh().
    m_link = link;
    emit collaboratorsChanged();
    refresh();
}

void MusicScreenController::setLocale(LocaleProvider* locale) {
    if (m_locale == locale) return;
    if (m_locale) disconnect(m_locale, nullptr, this, nullptr);
    m_locale = locale;
    if (m_locale) {
        connect(m_locale, &LocaleProvider::localeChanged, this, &MusicScreenController::refresh);
        // Signal to signal, because updateSource() compares kind, package and entry, and none of
        // them changes with the language; the labels computed on reading would otherwise stay in
        // the old one.
        connect(m_locale, &LocaleProvider::localeChanged, this, &MusicScreenController::sourceChanged);  // its names
    }
    emit collaboratorsChanged();
    emit sourceChanged();
    refresh();
}

void MusicScreenController::setDeviceAudio(const AudioQualityLabelPolicy::DeviceAudio& device) {
    // No comparison with the old value is needed here or in the similar setters below: refresh()
    // compares the finished result and stays silent if nothing visible changed.
    m_device = device;
    refresh();
}

QString MusicScreenController::qualityButtonKey() const {
    // Stays empty without a service, so no key is made of the suffix alone.
    if (m_info.buttonService.isEmpty()) return {};
    return m_info.buttonService + QStringLiteral("-music-player-quality-button");
}

void MusicScreenController::setAskedQuality(const QString& trackIdentity, const std::optional<QString>& quality) {
    // The identity is kept beside the quality because the answer may come after the song has
    // changed; buildSongInfo() compares it with the current song before using the quality.
    m_askedQualityIdentity = trackIdentity;
    m_askedQuality = quality;
    refresh();
}

void MusicScreenController::setCurrentAudioInput(const std::optional<QString>& input) {
    // Matters to the CD ripping flag alone, and there just when the track reports no source of its
    // own.
    m_currentAudioInput = input;
    refresh();
}

void MusicScreenController::setPlaylistItems(const QList<CurrentPlaylistItem>& items) {
    m_playlistItems = items;
    refresh();
}

std::optional<ThirdPartyMusicInfo> MusicScreenController::effectiveThirdPartyInfo() const {
    if (!m_music) return std::nullopt;
    // The play queue can replace what the device reported. Song texts, favourite and quality use
    // this result, whereas the source, the cover, the CD ripping flag and playbackFacts() read the
    // unaltered state; keep the two apart when adding a field.
    return PlaylistBackedTrackPolicy::effectiveTrack(m_music->state().app.thirdPartyMusicInfo, m_playlistItems);
}

QVariantMap MusicScreenController::aiEncyclopediaArguments() const {
    using A = AiEncyclopediaEntryPolicy;
    if (!m_music) return {};
    const auto& track = m_music->state().track.currentMusic;
    const auto info = effectiveThirdPartyInfo();
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_locale ? m_locale->localeName() : QStringLiteral("zh_CN")));
    // Stays without a value when there is no library track, which differs from a track with a
    // blank artist: that one gets the localized word for an unknown artist.
    std::optional<QString> localArtist;
    if (track) {
        const QString artist = musicScreenTrimmed(track->artist);
        localArtist = localizeMusicArtist(context, artist.isEmpty() ? QStringLiteral("未知艺术家") : artist);
    }
    // Without a link the URL is empty, so the device key below gets no host and port 0. Port 0
    // also stands for an address that names no port.
    const QUrl base(m_link ? m_link->deviceBaseUrl() : QString());
    const auto& hooks = m_music->playbackHooks();
    return {{"title", A::songTitle(hooks, track, info).value_or(QString())},
            {"artist", A::artistName(hooks, localArtist, track, info).value_or(QString())},
            {"trackIdentity", A::trackIdentity(hooks, track, info)},
            {"deviceKey", A::deviceKey(std::nullopt, std::nullopt,
                                       base.host().isEmpty() ? std::nullopt : std::optional<QString>(base.host()),
                                       base.port(0))},
            {"language", A::language(std::nullopt)}};
}

void MusicScreenController::setViewWidth(double width) {
    // The comparison is relative, so rounding noise from the window does not trigger a new layout.
    if (qFuzzyCompare(width, m_width)) return;
    m_width = width;
    emit layoutChanged();
}

void MusicScreenController::setViewHeight(double height) {
    if (qFuzzyCompare(height, m_height)) return;
    m_height = height;
    emit layoutChanged();
}

void MusicScreenController::setTopInset(double inset) {
    // Insets are often 0, where a relative comparison has no tolerance: 0 against 1e-14 counts as
    // different. Shifted by one it becomes 1 against 1.00000000000001, which counts as equal, and
    // no signal is sent.
    if (qFuzzyCompare(inset + 1, m_topInset + 1)) return;
    m_topInset = inset;
    emit layoutChanged();
}

void MusicScreenController::setBottomInset(double inset) {
    if (qFuzzyCompare(inset + 1, m_bottomInset + 1)) return;
    m_bottomInset = inset;
    emit layoutChanged();
}

QVariantMap MusicScreenController::layout() const {
    // Built from the four stored inputs on each read, so nothing is cached that could go stale; a
    // setter for a new input must emit layoutChanged for the page to read the map again.
    const MusicScreenLayout l(m_width, m_height, m_topInset, m_bottomInset);
    // Scales the flexible portrait gaps together: with a factor of 0.5, a gap that measures 34
    // between cover and title becomes 17. Entries without the factor keep their size.
    const double f = l.portraitGapFactor();
    const QRectF landscapeCover = l.landscapeCoverRect();
    // The key names are the contract with the page, which looks them up as text. In landscape,
    // content exactly as high as the space does not scroll, and the bottom space is at least 24:
    // an inset of 0 gives 24, one of 34 gives 34.
    return {
        {"scale", l.scale()},
        {"sectionScale", l.sectionScale()},
        {"widthScale", l.widthScale()},
        {"landscape", l.isLandscapeTablet()},
        {"unit", l.landscapeUnit()},
        {"horizontalPadding", l.horizontalPadding()},
        {"topBarInset", l.topBarHorizontalSpacing()},
        {"playerTopPadding", l.playerTopPadding()},
        {"sectionSideInset", l.sectionSideInset()},
        {"coverSize", l.isLandscapeTablet() ? landscapeCover.width() : l.albumCoverSize()},
        {"coverRadius", l.gap(4)},
        {"gapFactor", f},
        {"topSpace", l.gap(24)},
        {"coverToTitle", l.gap(34) * f},
        {"songInfoHeight", l.songInfoSectionHeight()},
        {"songTitleHeight", l.songTitleHeight()},
        {"songTitleFontSize", l.songTitleFontSize()},
        {"songArtistHeight", l.songArtistHeight()},
        {"songArtistFontSize", l.songArtistFontSize()},
        {"songActionWidth", l.songActionButtonWidth()},
        {"favoriteIconScale", l.favoriteIconScale()},
        {"moreIconSide", l.moreIconSide()},
        {"audioRowHeight", l.audioParametersRowHeight()},
        {"visualScale", l.songInfoVisualScale()},
        {"titleToArtist", l.gap(3)},
        {"artistToAudio", l.gap(13.5)},
        {"gap4", l.gap(4)},
        {"gap6", l.gap(6)},
        {"gap8", l.gap(8)},
        {"audioToProgress", l.audioParametersToProgressSpacingFor(f)},
        {"progressHeight", l.progressSectionHeight()},
        {"progressToControls", l.gap(16) * f},
        {"playButtonSize", l.playButtonSize()},
        {"controlSlotSize", l.controlButtonSlotSize()},
        {"controlButtonSize", l.controlButtonSize()},
        {"controlRowPadding", l.controlRowInnerHorizontalPadding()},
        {"controlsToVolume", l.gap(32) * f},
        {"volumeHeight", l.volumeSectionHeight()},
        {"volumeToAudioIo", l.gap(28) * f},
        {"audioIoHeight", l.audioIoSectionHeight()},
        {"slack", l.portraitSlack()},
        {"bottomSpace", l.portraitBottomSpace()},
        {"scrolls", l.portraitScrolls()},
        {"landscapeLeftWidth", l.landscapeLeftColumnWidth()},
        {"landscapeSpacing", l.landscapeSpacing()},
        {"landscapeControlsTop", l.landscapeControlsTop()},
        {"landscapeScrolls", !(l.landscapeContentHeight() >= l.landscapeTotalHeight())},
        {"landscapeShowsPreview", l.landscapeShowsLyricPreview()},
        {"landscapePreviewHeight", 108 * l.landscapeUnit()},
        {"landscapeBottom", std::max(m_bottomInset, 24.0)},
    };
}

QString MusicScreenController::gate(const QString& text) const {
    // Without a locale provider texts are treated as for zh_CN, the same fallback the other text
    // methods here use.
    const QString name = m_locale ? m_locale->localeName() : QStringLiteral("zh_CN");
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(name)), text);
}

QString MusicScreenController::uiText(const QString& text) const { return gate(text); }

AudioQualityLabelPolicy::Playback MusicScreenController::playbackFacts() const {
    AudioQualityLabelPolicy::Playback p;
    // Without a provider the facts keep their default values.
    if (!m_music) return p;
    p.isAirPlaySource = m_music->reads().isAirPlaySource();
    p.isLocalSource = m_music->reads().isLocalSource();
    p.httpNowPlayingV2Enabled = m_music->httpNowPlayingV2Enabled();
    p.hasActivePlayback = m_music->hasActivePlayback();
    p.nowPlayingSourceBitDepth = m_music->state().contract.nowPlayingSourceBitDepth;
    p.activePlaybackPackageName = m_music->activePlaybackPackageText();
    p.controlMetadataKeySource = m_music->reads().controlMetadataKeySource();
    // The reported info, not the one backed by the play queue.
    p.thirdPartyMusicInfo = m_music->state().app.thirdPartyMusicInfo;
    p.outputSampleRate = m_music->outputSampleRate();
    p.outputChannels = m_music->outputChannels();
    p.outputBitDepth = m_music->outputBitDepth();
    p.outputFormat = m_music->outputFormat();
    p.audioProcessing = m_music->state().contract.audioProcessing;
    p.mqaStatus = m_music->state().contract.mqaStatus;
    return p;
}

MusicScreenController::SongInfo MusicScreenController::buildSongInfo() const {
    using L = AudioQualityLabelPolicy;
    SongInfo out;
    if (!m_music) return out;
    out.playing = m_music->isPlaying();
    const auto& track = m_music->state().track.currentMusic;
    const auto info = effectiveThirdPartyInfo();
    const L::Playback p = playbackFacts();
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_locale ? m_locale->localeName() : QStringLiteral("zh_CN")));

    // Decides between the two variants when both a library track and app info exist. From a source
    // that is not local, app info wins. From a local source it wins just when it carries quality
    // facts: a known quality or format word, or a positive bit rate, sample rate, channel count or
    // bit depth. Info with a title alone thus leaves the library track in place, while 44.1 kHz in
    // it switches to the app variant.
    bool useApp = false;
    if (info) {
        const auto word = [this](const std::optional<QString>& s) {
            return L::thirdPartyFormatDisplayName(m_music->playbackHooks(), s.value_or(QString())).has_value();
        };
        useApp = word(info->qualityLabel) || word(info->format) || info->bitRateKbps.value_or(0) > 0 ||
                 info->sampleRateKhz.value_or(0) > 0 || info->channels.value_or(0) > 0 || info->bitDepth.value_or(0) > 0 ||
                 !p.isLocalSource;
    }
    // Neither kind of track: the variant stays "none", and of the other fields just the playing
    // state is set.
    if (!useApp && !track && !info) return out;
    if (!useApp && track) {
        out.variant = QStringLiteral("library");
        out.title = track->displayTitle();
        const QString artist = musicScreenTrimmed(track->artist);
        out.artistPageName = artist.isEmpty() ? QStringLiteral("未知艺术家") : artist;
        out.artist = localizeMusicArtist(context, out.artistPageName);
        out.artistOpensPage = p.isLocalSource;
        out.artistPhoto = musicScreenTrimmed(track->singerPhoto);
        // A missing favourite mark counts as not a favourite.
        out.favorite = track->isFavorite.value_or(0) == 1;
        if (p.httpNowPlayingV2Enabled) {
            const auto& caps = m_music->state().contract.nowPlayingCapabilities;
            // Asks about the next tap, not the present state: a favourite needs the right to be
            // removed, any other song the right to be added. Without reported capabilities the
            // button is off.
            out.favoriteEnabled = caps && (out.favorite ? caps->canUnfavorite : caps->canFavorite);
        } else {
            out.favoriteEnabled = p.isLocalSource;
        }
        out.moreVisible = true;
        out.moreEnabled = p.isLocalSource && !p.isAirPlaySource;
        if (const auto word = L::currentMusicFormatLabel(m_music->playbackHooks(), *track, m_device, p)) out.formatWord = gate(*word);
        out.formatWordGold = L::usesGoldQualityStyle(*track);
        out.badges = L::parameterBadges(L::outputAwareAudioInfoText(*track, m_device, p));
        // The picture stands before the badges, so without badges it is left out.
        if (!out.badges.isEmpty())
            out.qualityIcon = musicScreenAssetUrl(playbackQualityIcon(m_music->playbackHooks(), p.isAirPlaySource, &*track));
    } else {
        // Info has a value throughout this branch: useApp is set just when it exists, and the case
        // of neither track nor info has returned above.
        out.variant = QStringLiteral("app");
        out.title = info->title.value_or(context.catalogueOrEnglish().defaultUnknownSong());
        QString artist = musicScreenTrimmed(info->artist);
        // A blank artist falls back to the album artist, and then to the localized default.
        if (artist.isEmpty()) artist = musicScreenTrimmed(info->albumArtist);
        out.artist = artist.isEmpty() ? context.catalogueOrEnglish().defaultUnknownArtist() : artist;
        out.favorite = info->collect.value_or(false);
        out.favoriteEnabled = FavoriteActionPolicy::isEnabled(m_music->playbackHooks(), p.activePlaybackPackageName, m_music->state().contract.nowPlayingCapabilities,
                                                              out.favorite, p.httpNowPlayingV2Enabled, p.isLocalSource, &*info);
        // A service that sets its songs' favourites itself does not wait for the player's say.
        if (!out.favoriteEnabled && m_actions && m_actions->setsOwnFavorite(*info)) out.favoriteEnabled = true;
        const StreamingPlaybackHooks* service = m_music->playbackHooks().forTrack(*info);
        // Null when there are no actions or no service quality for this song; the badge, the
        // quality button and its sheet then stay empty.
        StreamingQuality* serviceQuality = m_actions ? m_actions->streamingQuality(*info) : nullptr;
        // A clip is labelled with its container format instead of its quality. That word is shown
        // as it is, without localization, and the quality picture is left out.
        const bool clip = serviceQuality && serviceQuality->showsContainerWord(*info);
        out.moreVisible = !(service && service->hidesSongMore());
        out.moreEnabled = p.isLocalSource && !p.isAirPlaySource;
        const auto quality = ThirdPartyAudioQuality::resolve(m_music->playbackHooks(), *info, p.outputSampleRate, p.isAirPlaySource);
        const auto word = clip ? L::thirdPartyContainerFormatDisplayName(info->format)
                               : L::thirdPartyFormatDisplayName(m_music->playbackHooks(), quality.label);
        if (word) out.formatWord = clip ? *word : gate(*word);
        // A key the shared table does not know is named by its service, never shown raw.
        if (word && !clip && serviceQuality && *word == quality.label) {
            if (const auto own = serviceQuality->qualityWord(*info, *word)) out.formatWord = gate(*own);
        }
        out.formatWordGold = quality.icon != ThirdPartyQualityIcon::standard;
        out.badges = L::parameterBadges(L::outputAwareAudioInfoText(*info, m_device, p));
        const QString rawWord = word.value_or(QString());
        if (serviceQuality) {
            out.buttonService = serviceQuality->sheetName();
            out.sheetRoute = serviceQuality->sheetRoute();
            // An asked quality counts only for the song it was asked for.
            const QString identity = serviceQuality->currentSongIdentity(*info);
            // The test for an empty identity is needed because the stored identity starts out
            // empty too: two empty strings would match and give an unidentified song a quality
            // asked for another.
            const QString asked = !identity.isEmpty() && identity == m_askedQualityIdentity
                                      ? m_askedQuality.value_or(QString())
                                      : QString();
            if (const auto badge = serviceQuality->badge(*info, rawWord, asked)) {
                out.badgeType = badge->name;
                out.badgeLabel = gate(badge->label);
                out.badgeView = serviceQuality->badgeView();
            }
        }
        // Named just when there is a badge, while the button service above is set for any song
        // with a service quality.
        if (!out.badgeType.isEmpty()) out.badgeService = out.buttonService;
        // The service badge stands in for the word's plain badge.
        if (out.formatWord.isEmpty()) {
            out.badgeService.clear();
            out.badgeType.clear();
            out.badgeLabel.clear();
            out.badgeView.clear();
        }
        out.auditionWord = clip && !out.formatWord.isEmpty();
        if (!out.badges.isEmpty() && !clip && out.badgeType.isEmpty())
            out.qualityIcon = musicScreenAssetUrl(quality.iconAsset());
    }
    {
        const auto& raw = m_music->state().app.thirdPartyMusicInfo;
        const QString source = raw ? musicScreenTrimmed(raw->actualSource()) : QString();
        // A source the track reports settles the question alone. Otherwise an audio input must be
        // known, and either it or the current source has to be CD. m_source is already up to date
        // here because refresh() runs updateSource() first.
        if (source.isEmpty())
            out.cdRipping = m_currentAudioInput.has_value() &&
                            (m_source == MusicSourceType::cd ||
                             MusicSourcePolicy::fromAudioInput(m_currentAudioInput) == MusicSourceType::cd);
        else
            out.cdRipping = MusicSourcePolicy::fromString(source) == MusicSourceType::cd;
    }
    // The MQA mark goes with the format word, so an active status without a word does not show.
    out.mqaActive = L::isMqaActive(p.mqaStatus) && !out.formatWord.isEmpty();
    if (p.audioProcessing) {
        out.upsamplingLabel = L::upsamplingBadgeLabel(*p.audioProcessing);
        out.upsamplingToDsd = p.audioProcessing->type == u"pcm_to_dsd";
    }
    return out;
}

void MusicScreenController::refresh() {
    // First, because buildSongInfo() reads m_source for the CD ripping flag.
    updateSource();
    const SongInfo next = buildSongInfo();
    const QString cover = resolveCoverSource();
    // SongInfo compares all its members by default, so a new field takes part without a change
    // here.
    const bool changed = !(next == m_info) || cover != m_coverSource;
    // Both values are stored before the signal, since its receivers read them straight away
    // through the getters.
    m_info = next;
    m_coverSource = cover;
    if (changed) emit trackChanged();
}

void MusicScreenController::updateSource() {
    if (!m_music) return;
    const auto& info = m_music->state().app.thirdPartyMusicInfo;
    QString s;
    // The control package has precedence when that protocol is on; if it is blank, the active
    // package and the track's own source decide.
    if (m_music->httpNowPlayingV2Enabled()) s = m_music->state().contract.nowPlayingControlPackage.trimmed();
    if (s.isEmpty())
        s = MusicSourcePolicy::activeSourceForDisplay(m_music->state().app.activePlaybackPackageName,
                                                      info ? info->actualSource() : std::nullopt)
                .value_or(QString());
    // Starts from the present values, so a state that names no source keeps the last icon. With
    // app info but an empty source, for example, kind and package stay; with a library track and
    // no app info they become local.
    MusicSourceType kind = m_source;
    std::optional<QString> package = m_sourcePackage;
    if (!s.isEmpty()) {
        kind = MusicSourcePolicy::fromString(s);
        package = kind == MusicSourceType::thirdParty ? std::optional<QString>(s) : std::nullopt;
    } else if (!info && m_music->state().track.currentMusic) {
        kind = MusicSourceType::local;
        package = std::nullopt;
    }
    // Compared as well as kind and package, because the entry also depends on the services, which
    // can change while the source stays the same.
    const QString entry = sourceEntries().forSource(kind, package);
    if (kind == m_source && package == m_sourcePackage && entry == m_sourceEntry) return;
    m_source = kind;
    m_sourcePackage = package;
    m_sourceEntry = entry;
    emit sourceChanged();
}

StreamingSourceEntries MusicScreenController::sourceEntries() const {
    // Made anew for each call, so it follows the current actions; without them it gets a null
    // service list.
    return StreamingSourceEntries(m_actions ? m_actions->streamingServices() : nullptr);
}

QString MusicScreenController::sourceIconAsset() const { return sourceEntries().sourceIconAsset(m_source, m_sourcePackage); }

QString MusicScreenController::sourceIconUrl() const { return sourceEntries().sourceIconUrl(m_source, m_sourcePackage); }

QString MusicScreenController::sourceEntryKey() const { return sourceEntries().key(m_sourceEntry); }

QString MusicScreenController::sourceEntryLabel() const {
    return m_sourceEntry.isEmpty() ? QString() : gate(sourceEntries().label(m_sourceEntry));
}

QString MusicScreenController::sourceLabel() const {
    // A service entry names itself first. Failing that, the policy gives either a catalogue key,
    // which is looked up, or a ready text.
    if (!m_sourceEntry.isEmpty()) return sourceEntryLabel();
    const UiTextContext context = UiTextContext::forLocale(QLocale(m_locale ? m_locale->localeName() : QStringLiteral("zh_CN")));
    const bool chinese = context.languageCode() == u"zh";
    const MusicSourcePolicy::SourceName name = MusicSourcePolicy::sourceName(m_source, m_sourcePackage, chinese);
    if (!name.key.isEmpty()) return context.catalogueOrEnglish().message(name.key);
    return chinese ? gate(name.text) : name.text;  // Traditional Chinese where the window reads it
}

QString MusicScreenController::sourceEntryRoute() const { return sourceEntries().routeName(m_sourceEntry); }

QString MusicScreenController::resolveCoverSource() {
    if (!m_music) return {};
    const auto& info = m_music->state().app.thirdPartyMusicInfo;
    const auto& track = m_music->state().track.currentMusic;
    // A local file comes before any artwork the app info offers. After it come app artwork, the
    // cover path known to the actions, and last the address built from the track's cover art.
    if (track && !musicScreenTrimmed(track->localPath).isEmpty())
        return QUrl::fromLocalFile(musicScreenTrimmed(track->localPath)).toString();
    QString artwork;
    if (info) {
        // The full picture is tried before the thumbnail. A cover only the device can open is
        // passed over, so the thumbnail or the track's own cover still gets its turn.
        for (const auto& candidate : {info->artworkUrl, info->artworkThumbnailUrl}) {
            const QString url = musicScreenTrimmed(candidate);
            if (!url.isEmpty() && !isDeviceOnlyCover(url)) {
                artwork = url;
                break;
            }
        }
    }
    if (artwork.isEmpty() && track && musicScreenTrimmed(track->coverArt).isEmpty() && !track->name.isEmpty() && m_actions) {
        const QString key = track->name + u'_' + track->path;
        // Tests for the key, not for a path, because a miss is cached too. A song without a cover
        // is therefore looked up once and not again at each refresh(), until setActions() clears
        // the cache.
        if (!m_localCoverPathCache.contains(key))
            m_localCoverPathCache.insert(key, m_actions->localCoverPath(track->name, track->path));
        const QString path = m_localCoverPathCache.value(key).value_or(QString());
        if (!path.isEmpty()) return QUrl::fromLocalFile(path).toString();
        return {};
    }
    if (artwork.isEmpty() && track) {
        const QString base = m_link ? m_link->deviceBaseUrl() : QString();
        // Needs the device address for the build; if no address results, the page gets no cover.
        if (const auto url = MusicCoverUrlBuilder::build(track->coverArt, base))
            return ArtworkImageProvider::imageSource(*url);
        return {};
    }
    if (artwork.isEmpty()) return {};
    // Covers https as well. Whatever does not start this way is taken for inline data below.
    if (artwork.startsWith(u"http")) return ArtworkImageProvider::imageSource(artwork);
    // Inline base64 artwork: decoded off the GUI thread under the decoder's limits.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(artwork.toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
    // The key is the first 20 hex digits of the data's hash, so the same picture is recognised at
    // each refresh() and decoded once. The stored source is still empty while decoding runs, and
    // stays empty after a failure; the same data is then not tried again until other inline
    // artwork has come between.
    if (key == m_inlineArtworkKey) return m_inlineArtworkSource;
    // Set before decoding starts, because the finished handler compares its own key with this one.
    // The source is cleared so that the previous picture is not shown for the new key.
    m_inlineArtworkKey = key;
    m_inlineArtworkSource.clear();
    decodeInlineArtwork(key, artwork);
    return {};
}

void MusicScreenController::decodeInlineArtwork(const QString& key, const QString& data) {
    // Each start gets its own number and the handler keeps a copy. If picture A is started as 1
    // and B as 2, A's result finds 2 on arrival and is dropped, whichever finishes first.
    const quint64 generation = ++m_artworkGeneration;
    // Owned by the controller, so a page closed during decoding takes the watcher with it and the
    // handler does not run.
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key, generation] {
        // Deletion waits for the event loop, so the result can still be read below, and the early
        // returns need no clean-up of their own.
        watcher->deleteLater();
        if (generation != m_artworkGeneration || key != m_inlineArtworkKey) return;  // a newer track took over
        const auto image = watcher->result();
        if (!image) {
            qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 解析第三方封面失败");
            return;
        }
        // Kept under the current key, so the next refresh() gets this same source from
        // resolveCoverSource() and does not decode again.
        m_inlineArtworkSource = NowPlayingArtworkImageProvider::store(key, *image);
        m_coverSource = m_inlineArtworkSource;
        emit trackChanged();
    });
    // Set after the connection, so that a decode that finishes quickly is still reported.
    watcher->setFuture(ArtworkDataDecoder::decode(data));
}

bool MusicScreenController::canBeginDismiss(bool alreadyDragging) const {
    // The page sets the slider flag through its property while the volume is being dragged, so
    // that the decision can tell that gesture from a dismissal.
    return PlayerDismissDecision::canBegin(alreadyDragging, m_volumeSliderInteracting);
}

bool MusicScreenController::shouldDismiss(double dismissProgress, double velocity, bool lyricsMode) const {
    return PlayerDismissDecision::shouldDismiss(dismissProgress, velocity, lyricsMode);
}

bool MusicScreenController::beginStreamingOverlay() {
    // False tells the caller that an overlay is already being opened. The usual order is begin,
    // reveal, finish, and each step ignores a call that does not fit the current state.
    if (m_openingOverlay) return false;
    m_openingOverlay = true;
    // Drops a restore left over from an earlier overlay; otherwise a route change during this
    // opening would bring the player back too soon.
    m_restoreWhenCurrent = false;
    emit overlayChanged();
    return true;
}

void MusicScreenController::revealStreamingPage() {
    // Counts just between begin and finish, and once; a late or repeated call sends no signal.
    if (!m_openingOverlay || m_revealed) return;
    m_revealed = true;
    emit overlayChanged();
}

void MusicScreenController::finishStreamingOverlay(bool playerRouteIsCurrent) {
    if (!m_openingOverlay) return;
    m_openingOverlay = false;
    // If the player is on top again, it is shown at once. After begin, reveal and finish(false) it
    // stays hidden with a restore pending. If the page was not revealed, there is nothing to undo
    // but the opening flag.
    if (m_revealed && playerRouteIsCurrent) m_revealed = false;
    // Another route lies above the player: show it again once it is on top.
    else if (m_revealed) m_restoreWhenCurrent = true;
    emit overlayChanged();
}

void MusicScreenController::playerRouteCurrentChanged(bool isCurrent) {
    // Completes the restore that finishStreamingOverlay() left pending. Route changes without one
    // are ignored, so ordinary navigation does not touch the overlay.
    if (!isCurrent || !m_restoreWhenCurrent) return;
    m_restoreWhenCurrent = false;
    m_revealed = false;
    emit overlayChanged();
}
#include "moc_music_screen_controller.cpp"
