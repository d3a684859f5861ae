/*
 * Turns the state of one provider into rows, texts and flags for a QML tab, and turns taps there
 * into route signals or provider calls. Data flows one way: the provider's changed signal is
 * passed on as this controller's own, whose first listener rebuilds the two row models, while the
 * remaining getters read the provider afresh when asked. The provider may be absent at any time,
 * so readers check the pointer and fall back to empty values. Asynchronous work is started
 * detached, and a failed quality change comes back as a toast.
 */
#include "features/netease_music/presentation/netease_mine_tab_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/netease_music/application/netease_mine_provider.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QRegularExpression>

using Preference = NetEasePlaybackQualityPreference;

QObject* NetEaseMineTabController::provider() const { return m_provider; }

// Both models are children of the controller and live as long as it does. QML gets them as
// constant properties, so later updates replace the rows inside these objects and leave the
// pointers alone.
NetEaseMineTabController::NetEaseMineTabController(QObject* parent)
    : QObject(parent), m_menu(new StreamingRowModel(this)), m_qualityOptions(new StreamingRowModel(this)) {
    // Connected first, so the rows are current before any view re-reads the tab.
    connect(this, &NetEaseMineTabController::changed, this, &NetEaseMineTabController::publishRows);
    // No signal has fired yet, so this first fill is explicit: without a provider the menu gets
    // its four rows from a default summary and the quality list stays empty.
    publishRows();
}

// Both lists are rebuilt whole, because their texts depend on the locale as well as on the
// provider and either change arrives through the same signal.
void NetEaseMineTabController::publishRows() {
    m_menu->setRows(menuRows());
    m_qualityOptions->setRows(qualityRows());
}

void NetEaseMineTabController::setProvider(QObject* provider) {
    // An object of another type casts to null, so it clears the provider just as passing null
    // does.
    auto* mine = qobject_cast<NetEaseMineProvider*>(provider);
    if (m_provider == mine) return;
    // Without this the previous provider would keep triggering rebuilds here after the switch.
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_provider = mine;
    if (m_provider) connect(m_provider, &NetEaseMineProvider::changed, this, &NetEaseMineTabController::changed);
    // Emitted even when the provider became null, so that rows and bindings drop what the old one
    // showed.
    emit changed();
}

void NetEaseMineTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

// Returns a level from 1 to 7; badgeAssetPath relies on that range for its array index. A positive
// vipLevel wins, so 9 gives 7 whatever the text says. Otherwise the first run of digits in the
// badge text decides: level 0 with "SVIP5" gives 5.
int NetEaseMineTabController::resolveVipLevel(int vipLevel, const QString& badgeText) {
    if (vipLevel > 0) return std::min(vipLevel, 7);
    const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("\\d+")).match(badgeText);
    if (digits.hasMatch()) {
        bool ok = false;
        const int level = digits.captured().toInt(&ok);
        // A number too large for int leaves ok false, and "0" fails the second test; both end at
        // level 1, as does a text without digits.
        if (ok && level > 0) return std::min(level, 7);
    }
    return 1;
}

QString NetEaseMineTabController::badgeAssetPath(int vipLevel, const QString& badgeText) {
    // The words of the badge pictures' file names, as they are spelt there.
    static const char* const kWords[] = {"one", "twe", "three", "fore", "five", "sex", "seven"};
    const int level = resolveVipLevel(vipLevel, badgeText);
    // The longer word is the one tested, since "SVIP" also contains "VIP"; any text without it,
    // even an empty one, counts as plain vip.
    const QString kind = badgeText.toUpper().contains(u"SVIP") ? QStringLiteral("svip") : QStringLiteral("vip");
    // Level 0 with the text "svip4" resolves to level 4, takes kWords[3] and ends in
    // icon_net_svip_fore.png. Correcting the spelling of a word would break the path.
    const QString path = QStringLiteral("assets/images/cloudmusic/icon_net_%1_%2.png").arg(kind, QLatin1String(kWords[level - 1]));
    qCDebug(lcUi).noquote() << QStringLiteral("[NetEaseMineTab] _resolveBadgeAssetPath resolved: isSvip=%1, level=%2, path=%3")
                                   .arg(kind == u"svip" ? u"true"_qs : u"false"_qs)
                                   .arg(level)
                                   .arg(path);
    return path;
}

QString NetEaseMineTabController::qualityIconPath(Preference preference) {
    return QStringLiteral("assets/images/netease_quality/quality_%1.png").arg(NetEasePlaybackQuality::wireValue(preference));
}

// The switch has no default label, so a compiler can warn when a new preference lacks a case. A
// value outside the enum falls through to an empty string.
QString NetEaseMineTabController::qualityName(Preference p, const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    switch (p) {
    case Preference::standard: return s.neteasePlaybackQualityStandard();
    case Preference::exhigh: return s.neteasePlaybackQualityExhigh();
    case Preference::lossless: return s.neteasePlaybackQualityLossless();
    case Preference::hires: return s.neteasePlaybackQualityHires();
    case Preference::jyeffect: return s.neteasePlaybackQualityJyeffect();
    case Preference::sky: return s.neteasePlaybackQualitySky();
    case Preference::dolby: return s.neteasePlaybackQualityDolby();
    case Preference::vivid: return s.neteasePlaybackQualityVivid();
    case Preference::jymaster: return s.neteasePlaybackQualityJymaster();
    }
    return {};
}

// Cases must be kept in step with qualityName, as qualityRows shows the two texts side by side.
QString NetEaseMineTabController::qualityDescription(Preference p, const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    switch (p) {
    case Preference::standard: return s.neteasePlaybackQualityStandardDescription();
    case Preference::exhigh: return s.neteasePlaybackQualityExhighDescription();
    case Preference::lossless: return s.neteasePlaybackQualityLosslessDescription();
    case Preference::hires: return s.neteasePlaybackQualityHiresDescription();
    case Preference::jyeffect: return s.neteasePlaybackQualityJyeffectDescription();
    case Preference::sky: return s.neteasePlaybackQualitySkyDescription();
    case Preference::dolby: return s.neteasePlaybackQualityDolbyDescription();
    case Preference::vivid: return s.neteasePlaybackQualityVividDescription();
    case Preference::jymaster: return s.neteasePlaybackQualityJymasterDescription();
    }
    return {};
}

// Walks the fixed order and keeps what is supported, so the caller's order and duplicates don't
// matter: {standard, lossless, dolby} comes out as dolby, lossless, standard. A preference absent
// from this list would not reach the sheet even if the player supports it.
QList<Preference> NetEaseMineTabController::sheetOrder(const QList<Preference>& supported) {
    QList<Preference> out;
    for (Preference p : {Preference::dolby, Preference::vivid, Preference::jymaster, Preference::sky, Preference::jyeffect,
                         Preference::hires, Preference::lossless, Preference::exhigh, Preference::standard})
        if (supported.contains(p)) out << p;
    return out;
}

// Built anew on each read. The badge's level and kind are filled in even when the badge is hidden;
// the asset path is then left empty, so the view has no picture to load.
StreamingRow NetEaseMineTabController::profile() const {
    const NetEaseMineProfile p = m_provider ? m_provider->profile() : NetEaseMineProfile{};
    StreamingRow row;
    row.title = p.nickname;
    row.cover = p.avatarUrl.trimmed();
    row.subtitle = p.vipExpireText;
    row.record = QVariantMap{
        {QStringLiteral("showVipBadge"), p.showVipBadge},
        {QStringLiteral("badgeText"), p.vipBadgeText},
        {QStringLiteral("badgeLevel"), resolveVipLevel(p.vipLevel, p.vipBadgeText)},
        {QStringLiteral("badgeKind"), p.vipBadgeText.toUpper().contains(u"SVIP") ? u"svip"_qs : u"vip"_qs},
        {QStringLiteral("badgeAsset"), p.showVipBadge ? badgeAssetPath(p.vipLevel, p.vipBadgeText) : QString()}};
    return row;
}

// The order of these rows is a contract with openMenu, which receives a position and not an id.
// Moving a row here means moving its case there.
QList<StreamingRow> NetEaseMineTabController::menuRows() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const NetEaseMineSummary summary = m_provider ? m_provider->summary() : NetEaseMineSummary{};
    const auto row = [](const QString& label, int count, const QString& icon) {
        StreamingRow out;
        out.id = icon;
        out.title = label;
        out.subtitle = QString::number(count);
        return out;
    };
    return {row(s.neteaseMineCreatedPlaylists(), summary.createdPlaylistCount, u"playlistAdd"_qs),
            row(s.neteaseMineCollectedPlaylists(), summary.collectedPlaylistCount, u"playlist"_qs),
            row(s.neteaseMineFollowedArtists(), summary.followedArtistCount, u"artist"_qs),
            row(s.neteaseMineCollectedAlbums(), summary.collectedAlbumCount, u"album"_qs)};
}

QString NetEaseMineTabController::qualityName() const {
    const std::optional<Preference> shown = m_provider ? m_provider->playbackQualityPreference() : std::nullopt;
    // No provider and a provider without a known preference look the same to the user: the
    // localized "unknown".
    return shown ? qualityName(*shown, m_localeName) : NetEaseMusicScreens::textsFor(m_localeName).unknown();
}

// Gives the bare wire value, the same text qualityIconPath puts into its file name, or an empty
// string when no preference is known.
QString NetEaseMineTabController::qualityIcon() const {
    const std::optional<Preference> shown = m_provider ? m_provider->playbackQualityPreference() : std::nullopt;
    return shown ? NetEasePlaybackQuality::wireValue(*shown) : QString();
}

bool NetEaseMineTabController::updatingQuality() const { return m_provider && m_provider->isSavingPlaybackQuality(); }

QList<StreamingRow> NetEaseMineTabController::qualityRows() const {
    if (!m_provider) return {};
    QList<StreamingRow> out;
    for (Preference p : sheetOrder(m_provider->supportedPlaybackQualities())) {
        StreamingRow row;
        row.id = NetEasePlaybackQuality::wireValue(p);
        row.title = qualityName(p, m_localeName);
        row.subtitle = qualityDescription(p, m_localeName);
        // The provider's preference is optional, and an empty optional equals no quality, so no
        // row is marked until the preference is known.
        row.record = QVariantMap{{QStringLiteral("selected"), p == m_provider->playbackQualityPreference()}};
        out << row;
    }
    return out;
}

QString NetEaseMineTabController::errorText() const {
    return m_provider ? m_provider->errorMessage().value_or(QString()) : QString();
}

// Returns before the load has finished; the outcome reaches the tab through the provider's changed
// signal.
void NetEaseMineTabController::refresh() {
    if (m_provider) Async::startDetached(m_provider->loadMineData(), "NetEase mine reload");
}

// Liked and recent songs share one page, told apart by listKind. The count from the summary goes
// along as knownCount, or 0 without a provider.
void NetEaseMineTabController::openLiked() {
    const int count = m_provider ? m_provider->summary().likedSongCount : 0;
    emit openRoute(QStringLiteral("NetEaseMineRecentPlayPage"),
                   {{QStringLiteral("listKind"), QStringLiteral("liked")}, {QStringLiteral("knownCount"), count}});
}

void NetEaseMineTabController::openRecent() {
    const int count = m_provider ? m_provider->summary().recentPlayCount : 0;
    emit openRoute(QStringLiteral("NetEaseMineRecentPlayPage"),
                   {{QStringLiteral("listKind"), QStringLiteral("recent")}, {QStringLiteral("knownCount"), count}});
}

// Positions follow menuRows: index 1, for example, opens the shared playlist page with "collected"
// and the count shown in that row. An index outside 0 to 3 does nothing.
void NetEaseMineTabController::openMenu(int index) {
    const NetEaseMineSummary s = m_provider ? m_provider->summary() : NetEaseMineSummary{};
    switch (index) {
    case 0:
        emit openRoute(QStringLiteral("NetEaseMinePlaylistCollectionPage"),
                       {{QStringLiteral("collectionType"), QStringLiteral("created")}, {QStringLiteral("knownCount"), s.createdPlaylistCount}});
        break;
    case 1:
        emit openRoute(QStringLiteral("NetEaseMinePlaylistCollectionPage"),
                       {{QStringLiteral("collectionType"), QStringLiteral("collected")},
                        {QStringLiteral("knownCount"), s.collectedPlaylistCount}});
        break;
    case 2:
        emit openRoute(QStringLiteral("NetEaseMineArtistCollectionPage"), {{QStringLiteral("knownCount"), s.followedArtistCount}});
        break;
    case 3:
        emit openRoute(QStringLiteral("NetEaseMineAlbumCollectionPage"), {{QStringLiteral("knownCount"), s.collectedAlbumCount}});
        break;
    default: break;
    }
}

void NetEaseMineTabController::chooseQuality(const QString& wire) {
    const auto preference = NetEasePlaybackQuality::fromWireValue(wire);
    // Drops an unknown wire value, and a choice made while an earlier one is still being saved.
    // The provider check also covers setQuality, which uses the pointer unchecked; a QCoro task
    // runs at once up to its first suspension, so nothing can clear it in between.
    if (!preference || !m_provider || m_provider->isSavingPlaybackQuality()) return;
    Async::startDetached(setQuality(*preference), "NetEase default quality");
}

QCoro::Task<> NetEaseMineTabController::setQuality(Preference preference) {
    // The coroutine may outlive the controller while it waits, so the guard has to be taken before
    // the co_await.
    QPointer<NetEaseMineTabController> self(this);
    const bool done = co_await m_provider->setPlaybackQualityPreference(preference);
    // The guard is tested first because emitting and reading m_localeName both need a living
    // object. Success stays silent.
    if (self && !done) emit toast(NetEaseMusicScreens::textsFor(m_localeName).neteasePlaybackQualitySetFailed());
}
#include "moc_netease_mine_tab_controller.cpp"
