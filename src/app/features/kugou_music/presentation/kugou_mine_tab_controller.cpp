#include "features/kugou_music/presentation/kugou_mine_tab_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include <QColor>
#include <QtMath>
#include <algorithm>

namespace {
const QString kMineTag = QStringLiteral("[KugouMine] ");
constexpr double kFanAngles[] = {-0.16, 0.08, -0.06, 0.1, -0.08};
QString kugouMineColor(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexArgb); }
}  // namespace

KugouMineTabController::KugouMineTabController(QObject* parent) : QObject(parent) {
    connect(this, &KugouMineTabController::changed, this, &KugouMineTabController::syncPlaylists);
}

KugouMineTabController::~KugouMineTabController() {
    m_gone = true;
    if (m_ownProvider) m_ownProvider->dispose();
}

void KugouMineTabController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

void KugouMineTabController::setProvider(KugouMusicHomeProvider* provider) {
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_provider = provider;
    if (m_provider) connect(m_provider, &KugouMusicHomeProvider::changed, this, [this] {
        emit changed();
        checkExpired();
    });
    emit changed();
}

void KugouMineTabController::ensureProvider() {
    if (m_provider || !m_links || !m_links->service()) return;
    m_ownProvider = m_links->service()->createHomeProvider();
    if (m_ownProvider) setProvider(m_ownProvider.get());
}

QString KugouMineTabController::userName() const {
    const QString name = m_provider ? m_provider->state().userName.trimmed() : QString();
    return name.isEmpty() ? KugouMusicHomeProvider::kAnonymousName : name;
}

bool KugouMineTabController::signedOut() const {
    if (!m_provider) return false;
    const auto& state = m_provider->state();
    // Before the first answer the account is unknown, not absent.
    return !state.mineLoggedIn && (state.hasMineSnapshot || !state.isMineLoading);
}

QString KugouMineTabController::avatarSource() const {
    const QString url = m_provider ? m_provider->state().avatarUrl : QString();
    return url.startsWith(u"http://") || url.startsWith(u"https://") ? url : kPlaceholderAvatar;
}

int KugouMineTabController::favoriteSongCount() const { return m_provider ? int(m_provider->state().favoriteSongCount) : 0; }
int KugouMineTabController::selfCount() const { return m_provider ? int(m_provider->state().selfPlaylistCount) : 0; }
int KugouMineTabController::favoriteCount() const { return m_provider ? int(m_provider->state().favoritePlaylistCount) : 0; }
int KugouMineTabController::singerCount() const { return m_provider ? int(m_provider->state().favoriteSingerCount) : 0; }
int KugouMineTabController::albumCount() const { return m_provider ? int(m_provider->state().favoriteAlbumCount) : 0; }
int KugouMineTabController::recentCount() const { return m_provider ? int(m_provider->state().recentPlayedCount) : 0; }

bool KugouMineTabController::collectedMode() const {
    return m_provider && m_provider->state().minePlaylistMode == KugouMusicHomeProvider::MinePlaylistMode::Favorite;
}

QString KugouMineTabController::errorText() const {
    return m_provider ? m_provider->state().mineError.value_or(QString()) : QString();
}

void KugouMineTabController::syncPlaylists() {
    if (m_gone) return;  // the provider's last words while the tab ends
    QList<StreamingRow> rows;
    if (m_provider) {
        const auto& list = collectedMode() ? m_provider->state().favoritePlaylists : m_provider->state().selfPlaylists;
        for (const KugouCollectionItem& item : list) {
            StreamingRow row;
            row.id = item.playlistId.value_or(QString());
            row.title = item.title;
            row.cover = item.coverUrl;
            row.record = QVariantMap{{"songCount", qMax<qint64>(0, item.songCount)},
                                     {"generated", item.songCount > 0},
                                     {"artLabel", item.artLabel.value_or(QString())},
                                     {"startColor", kugouMineColor(item.startColor)},
                                     {"endColor", kugouMineColor(item.endColor)},
                                     {"textColor", kugouMineColor(item.foregroundColor)}};
            rows << row;
        }
    }
    m_playlists.setRows(std::move(rows));
}

QStringList KugouMineTabController::covers() const {
    QStringList out;
    if (!m_provider) return out;
    for (const QString& c : m_provider->state().favoriteSongCovers)
        out << (c.startsWith(u"http://") || c.startsWith(u"https://") ? c : kPlaceholderAvatar);
    return out;
}

double KugouMineTabController::cardHeight(double width, int songCount) { return width * (songCount < 1 ? 160.0 : 320.0) / 660.0; }

QList<KugouMineTabController::FanCover> KugouMineTabController::fanCovers(int songCount, int coverCount, double w, double h) {
    const int m = std::min(std::clamp(songCount, 0, 5), std::max(0, coverCount));
    QList<FanCover> out;
    if (m == 0) return out;
    const double d = 0.54 * h;
    double step = 0.56 * d;
    double start = std::max(w - (d + (m - 1) * step) - 0.08 * w, 0.34 * w);
    if (m == 5) {
        step = (w - 24 - d) / 4;
        start = 12;
    }
    for (int i = 0; i < m; ++i) out << FanCover{i, start + i * step, h * 1.05 - d, d, kFanAngles[i]};
    return out;
}

QVariantList KugouMineTabController::fan(double cardWidth, double cardHeightValue) const {
    const QStringList sources = covers();
    QVariantList out;
    for (const FanCover& c : fanCovers(favoriteSongCount(), int(sources.size()), cardWidth, cardHeightValue))
        out << QVariantMap{{"index", c.index}, {"x", c.x}, {"y", c.y}, {"side", c.side},
                           {"rotation", qRadiansToDegrees(c.rotation)}, {"source", sources.value(c.index)}};
    return out;
}

void KugouMineTabController::showTab() {
    ensureProvider();
    if (m_provider) Async::startDetached(m_provider->loadMineData(true, false, true), "kugou mine load");
}

void KugouMineTabController::refresh() {
    if (m_provider) Async::startDetached(m_provider->loadMineData(true, true, true), "kugou mine refresh");
}

void KugouMineTabController::retry() {
    if (m_provider) Async::startDetached(m_provider->loadMineData(true, false, true), "kugou mine retry");
}

void KugouMineTabController::setCollectedMode(bool collected) {
    if (m_provider) m_provider->setMinePlaylistMode(collected);
}

void KugouMineTabController::checkExpired() {
    const int counter = m_provider ? m_provider->state().mineAuthExpiredCount : 0;
    if (counter == 0 || counter == m_handledExpired || m_loginFlow || m_expiredCheckQueued) return;
    m_handledExpired = counter;
    m_expiredCheckQueued = true;
    // After the current frame, as the tab would after its build.
    QMetaObject::invokeMethod(this, [this] {
        m_expiredCheckQueued = false;
        if (m_gone || m_loginFlow) return;
        m_loginFlow = true;
        emit changed();
        emit loginRequested(true);
    }, Qt::QueuedConnection);
}

void KugouMineTabController::switchAccount() {
    if (m_loginFlow || m_gone) return;
    m_loginFlow = true;
    emit changed();
    Async::startDetached(runSwitch(), "kugou switch account");
}

void KugouMineTabController::signIn() {
    if (m_loginFlow || m_gone) return;
    m_loginFlow = true;
    emit changed();
    emit loginRequested(false);
}

QCoro::Task<> KugouMineTabController::runSwitch() {
    QPointer<KugouMineTabController> self(this);
    KugouAuthService* auth = m_links && m_links->service() ? m_links->service()->auth() : nullptr;
    const Outcome<> out = auth ? co_await auth->logoutSharedAuth() : Outcome<>(Failure{OutcomeKind::Unsupported, QString()});
    if (!self) co_return;
    if (!out) {
        qCWarning(lcUi).noquote() << kMineTag + QStringLiteral("logout failed: ") + out.message();
        self->m_loginFlow = false;
        emit self->changed();
        const QString text = out.message().trimmed();
        emit self->toast(text.isEmpty() ? QStringLiteral("退出当前账号失败") : text);
        co_return;
    }
    // Signed out at once: nothing of the old account stays to be opened, whatever the login page ends in.
    if (self->m_provider) self->m_provider->clearMineAfterSignOut();
    if (self->m_gone) {
        self->m_loginFlow = false;
        co_return;
    }
    self->m_switching = true;
    emit self->loginRequested(false);
}

void KugouMineTabController::loginFinished(bool signedIn) {
    if (!m_loginFlow) return;
    const bool afterSwitch = m_switching;
    m_switching = false;
    m_loginFlow = false;
    // A raise met while a login that then succeeded was open is settled by that login.
    if (signedIn && m_provider) m_handledExpired = m_provider->state().mineAuthExpiredCount;
    emit changed();
    if (m_gone) return;
    if (signedIn) {
        if (m_provider) Async::startDetached(m_provider->refreshMineAfterAuthChanged(), "kugou mine after login");
        return;
    }
    if (afterSwitch) emit leaveSectionRequested();
    else checkExpired();
}

void KugouMineTabController::openPlaylist(int index) {
    if (!m_provider) return;
    const bool collected = collectedMode();
    const auto& list = collected ? m_provider->state().favoritePlaylists : m_provider->state().selfPlaylists;
    if (index < 0 || index >= list.size()) return;
    const KugouCollectionItem& item = list.at(index);
    const QString id = item.playlistId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        emit toast(item.title + QStringLiteral(" 待接入"));
        return;
    }
    emit openRouteRequested(QStringLiteral("KugouPlaylistDetailPage"),
                            {{"playlistId", id},
                             {"playlistExtraId", item.playlistExtraId.value_or(QString())},
                             {"playlistTitle", item.title},
                             {"coverUrl", item.coverUrl},
                             {"intro", item.intro.value_or(QString())},
                             {"source", collected ? QStringLiteral("favorite") : QStringLiteral("selfBuilt")},
                             {"songCount", item.songCount}});
}

void KugouMineTabController::openAccount() {
    const QString name = m_provider ? m_provider->state().userName : KugouMusicHomeProvider::kAnonymousName;
    const QString avatar = m_provider ? m_provider->state().avatarUrl : QString();
    const QString userId = m_links && m_links->service() ? m_links->service()->runtimeUserId() : QString();
    emit openRouteRequested(QStringLiteral("KugouMineAccountPage"), {{"userName", name}, {"avatarUrl", avatar}, {"userId", userId}});
}

void KugouMineTabController::openEntry(const QString& route) {
    QVariantMap props;
    if (route == u"KugouMinePlaylistsPage") {
        props = {{"initialMode", collectedMode() ? QStringLiteral("favorite") : QStringLiteral("self")},
                 {"selfTotal", selfCount()},
                 {"favoriteTotal", favoriteCount()}};
    } else if (route == u"KugouRecentPlaybackPage") {
        props = {{"initialTotal", recentCount()}};
    } else if (route == u"KugouMineFavoriteSingersPage") {
        props = {{"initialTotal", singerCount()}};
    } else if (route == u"KugouMineFavoriteAlbumsPage") {
        props = {{"initialTotal", albumCount()}};
    } else if (route != u"KugouMineFavoriteSongsPage") {
        return;
    }
    emit openRouteRequested(route, props);
}

void KugouMineTabController::routeClosed(const QString& route) {
    if (m_gone || !m_provider) return;
    // Back from the account page the player's login is read again too.
    const bool sync = route == u"KugouMineAccountPage";
    Async::startDetached(m_provider->loadMineData(true, false, sync), "kugou mine after page");
}
#include "moc_kugou_mine_tab_controller.cpp"
