/*
 * Drives the QQ Music start page: it checks the login, owns the home provider that holds the
 * loaded data, and turns that data into sections, tiles and chips for the tabs. A change in the
 * provider, the locale or the window width leads to rebuild(), which refills the section tables
 * and the tab views from the provider's current state. Taps come back as a section id and index,
 * are resolved through those tables, and end in a route or a play call. The login check comes
 * first, as useHome() swaps the provider by its result. The filter sheet edits a draft that
 * reaches the provider in confirmSheet().
 */
#include "features/qq_music/presentation/qq_music_page_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QJsonValue>
#include <QLocale>
#include <cmath>

namespace {
const QString kTag = QStringLiteral("[QqMusicPage] ");
void qqPageLog(const QString& line) { qCInfo(lcUi).noquote() << kTag + line; }

QString qqPageCover(const QString& url) { return QqMusicListRules::coverSource(url); }

// The spinner, error, empty or content choice a tab shows.
QString qqPageState(bool spinner, bool error, bool empty) {
    // The order is the priority: a spinner hides an error, and an error hides an empty page.
    // Callers mostly raise the spinner only while nothing is loaded, so a reload keeps the old
    // content on screen.
    if (spinner) return QStringLiteral("loading");
    if (error) return QStringLiteral("error");
    if (empty) return QStringLiteral("empty");
    return QStringLiteral("content");
}

QVariantMap qqArtistRoute(const QqMusicArtist& a) {
    return {{"artist", QVariantMap{{"id", a.id}, {"name", a.name}, {"mid", a.mid}, {"artworkUrl", a.artworkUrl},
                                   {"resourceId", a.resourceId}}},
            {"initiallyFollowed", false}};
}
}  // namespace

// The list tabs share one marks object, so a change of the playing song reaches them through a
// single place. The views are children of this controller and go with it.
QqMusicPageController::QqMusicPageController(QObject* parent)
    : QObject(parent), m_marks(new RegistryRowMarks(this)), m_recommend(new QqMusicTabView(m_marks, this)),
      m_zone(new QqMusicTabView(m_marks, this)), m_playlists(new QqMusicTabView(m_marks, this)),
      m_artists(new QqMusicTabView(m_marks, this)), m_audiobooks(new QqMusicTabView(m_marks, this)),
      m_mine(new QqMusicMineView(this)) {}
QqMusicPageController::~QqMusicPageController() = default;

void QqMusicPageController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    // Without this the former services' player changes would go on resetting this page.
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    // Called for null services too, so the marks are always told about the change.
    QqMusicRows::followPlayer(*m_marks, services);
    if (m_services) {
        // Another player: its own login, and a home state of its own.
        connect(m_services, &QqMusicPageServices::playerChanged, this, [this] {
            qqPageLog(QStringLiteral("player changed: login checked again"));
            // A signed-in home is dropped right away, not when the check answers, so the former
            // player's content does not stay up during the wait.
            useHome(false);
            checkAccess(false);
        });
    }
    emit servicesChanged();
}

void QqMusicPageController::setLocaleName(const QString& name) {
    // An empty name keeps the last locale. The rebuild is needed because texts are translated
    // while the sections are made, not when they are drawn.
    if (name == m_localeName || name.isEmpty()) return;
    m_localeName = name;
    rebuild();
}

void QqMusicPageController::setWindowWidth(double width) {
    // Zero or negative widths are ignored, as the scale and the row heights derive from this
    // value.
    if (qFuzzyCompare(width, m_windowWidth) || width <= 0) return;
    m_windowWidth = width;
    emit scaleChanged();
    // Row heights follow the width; measured once the resize has settled.
    scheduleRebuild();
}

// Merges a burst of calls into one rebuild: a drag that reports twenty widths before the event
// loop turns queues a single call. The flag is cleared before rebuild(), so a change arriving
// during it can queue the next one. With this object as context, the queued call is dropped if the
// controller is destroyed first.
void QqMusicPageController::scheduleRebuild() {
    if (m_rebuildScheduled) return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildScheduled = false;
        rebuild();
    }, Qt::QueuedConnection);
}

QString QqMusicPageController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

QString QqMusicPageController::message(const QString& key, const QVariantList& args) const {
    return MessageCatalogue::lookup(QLocale(m_localeName)).message(key, args);
}

// ---- access ----------------------------------------------------------------------------------

QString QqMusicPageController::loginStatus() const {
    // Until the first check has answered, m_status holds no result to report.
    if (!m_statusKnown) return QStringLiteral("unknown");
    switch (m_status) {
    case QqMusicClient::LoginStatus::unavailable: return QStringLiteral("unavailable");
    case QqMusicClient::LoginStatus::consentRequired: return QStringLiteral("consentRequired");
    case QqMusicClient::LoginStatus::loggedIn: return QStringLiteral("loggedIn");
    case QqMusicClient::LoginStatus::loggedOut: return QStringLiteral("loggedOut");
    // Leaves the switch for the shared return below. With no default case, a compiler can warn
    // when the enum gains a value that is not handled.
    case QqMusicClient::LoginStatus::failed: break;
    }
    return QStringLiteral("failed");
}

QString QqMusicPageController::authMessage() const {
    // Not yet checked and failed share one text; only a logged-in user gets an empty message.
    if (!m_statusKnown) return ui(QStringLiteral("登录状态查询失败，请点击刷新"));
    switch (m_status) {
    case QqMusicClient::LoginStatus::loggedIn: return {};
    case QqMusicClient::LoginStatus::loggedOut:
    case QqMusicClient::LoginStatus::unavailable: return ui(QStringLiteral("请在设备端授权登录"));
    case QqMusicClient::LoginStatus::consentRequired: return ui(QStringLiteral("请先在设备端同意隐私协议"));
    case QqMusicClient::LoginStatus::failed: break;
    }
    return ui(QStringLiteral("登录状态查询失败，请点击刷新"));
}

void QqMusicPageController::start() {
    // Built before the check, so the tabs have something to show while the login is still unknown.
    rebuild();
    checkAccess(false);
}

void QqMusicPageController::checkAccess(bool forceRefresh) {
    Async::startDetached(runCheck(forceRefresh), "QQ Music login check");
}

QCoro::Task<> QqMusicPageController::runCheck(bool forceRefresh) {
    // Looked up anew for each check, since the service behind the page can change with the player.
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    // Each check takes the next number, and only the newest may write the result. If check 4
    // starts while 3 is waiting, 3 returns, sees 4 and leaves; m_checking stays true until 4
    // answers.
    const quint64 generation = ++m_checkGeneration;
    // Overlapping checks find the flag already set and send no second signal.
    if (!m_checking) {
        m_checking = true;
        emit accessChanged();
        emit tabChanged();
    }
    QPointer<QqMusicPageController> self(this);
    // With no client there is nothing to wait for, and the check ends as failed.
    QqMusicClient::LoginStatus status = QqMusicClient::LoginStatus::failed;
    if (client) status = co_await client->checkLogin(forceRefresh);
    // Gone, or a newer check runs: that one answers.
    if (!self || generation != m_checkGeneration) co_return;
    m_status = status;
    m_statusKnown = true;
    m_checking = false;
    qqPageLog(u"login: "_qs + loginStatus());
    // The home is swapped before the signals, so whoever reacts to them already finds the provider
    // that fits the new status.
    useHome(loggedIn());
    emit accessChanged();
    emit tabChanged();
}

QObject* QqMusicPageController::homeObject() const { return m_home.get(); }

void QqMusicPageController::useHome(bool signedIn) {
    // A repeated check with the same result keeps the provider and all it has loaded.
    if (m_home && m_homeSignedIn == signedIn) return;
    QqMusicService* service = m_services ? m_services->service() : nullptr;
    // Deletion waits for the event loop, so calls still running on the old provider can return
    // first. release() also leaves m_home empty, and it stays so when there is no service.
    if (m_home) m_home.release()->deleteLater();
    m_homeSignedIn = signedIn;
    // Created without a QObject parent because m_home is its owner; a parent would delete it a
    // second time.
    if (service) m_home = service->createHomeProvider(nullptr);
    // Connected before the load below starts, so its first change already reaches rebuild().
    if (m_home) connect(m_home.get(), &QqMusicHomeProvider::changed, this, &QqMusicPageController::rebuild);
    emit homeChanged();
    rebuild();
    // Signed out, the provider exists but loads nothing from here.
    if (m_home && signedIn) Async::startDetached(m_home->loadHome(), "QQ Music home");
}

void QqMusicPageController::noteResetVersion(int version) {
    // The first version is only remembered. Seeing 3, 3 and then 4 resets once, at 4: the view key
    // becomes 4 and the first tab is selected.
    const bool changed = m_resetVersion && *m_resetVersion != version;
    m_resetVersion = version;
    if (!changed) return;
    m_viewKey = version;
    setSelectedTab(0);
    emit accessChanged();
}

void QqMusicPageController::setSelectedTab(int tab) {
    // Choosing the current tab again is ignored like an unknown one, so no needless signal goes
    // out.
    if (tab < 0 || tab >= kTabCount || tab == m_selectedTab) return;
    m_selectedTab = tab;
    emit tabChanged();
}

// ---- loads -----------------------------------------------------------------------------------

void QqMusicPageController::firstLoad(int tab) {
    // Loads a tab's data the first time it is needed. Each case asks whether content is there
    // already, so coming back to a loaded tab costs no request, while one whose load brought
    // nothing is tried again.
    if (!m_home || !loggedIn()) return;
    QqMusicHomeProvider& h = *m_home;
    switch (tab) {
    case zoneTab:
        if (!h.zone().hasContent()) Async::startDetached(h.loadZone(), "QQ Music zones");
        break;
    case playlistTab:
        if (h.playlistPage().items.isEmpty()) Async::startDetached(h.loadPlaylists(), "QQ Music playlists");
        break;
    case artistTab:
        if (h.artistPage().items.isEmpty()) Async::startDetached(h.loadArtists(), "QQ Music singers");
        break;
    case audiobookTab:
        if (!h.audiobookPage().hasContent()) Async::startDetached(h.loadAudiobooks(), "QQ Music audiobooks");
        break;
    case mineTab:
        // Profile and quality are tested separately, so if just one of them is missing only that
        // one is loaded.
        if (!h.profile().hasContent()) Async::startDetached(h.loadProfile(), "QQ Music profile");
        if (!h.playbackQuality().hasContent()) Async::startDetached(h.loadPlaybackQuality(), "QQ Music quality");
        break;
    // The recommend tab ends here: useHome() has already started its load.
    default: break;
    }
}

void QqMusicPageController::refresh(int tab) { Async::startDetached(runRefresh(tab), "QQ Music refresh"); }

QCoro::Task<> QqMusicPageController::runRefresh(int tab) {
    QPointer<QqMusicPageController> self(this);
    if (m_home) {
        QqMusicHomeProvider& h = *m_home;
        switch (tab) {
        // The filtered tabs pass their current choice along, so a refresh keeps the user's filter.
        case recommendTab: co_await h.loadHome(true); break;
        case zoneTab: co_await h.loadZone(h.selectedZoneFilterId(), true); break;
        case playlistTab: co_await h.loadPlaylists(h.selectedPlaylistFilterId(), true); break;
        case artistTab: co_await h.loadArtists(h.requestedArtistFilters(), true); break;
        case audiobookTab: co_await h.loadAudiobooks(true); break;
        case mineTab: {
            // Both at once; done when both are.
            QCoro::Task<> profile = h.loadProfile(true);
            // A QCoro task starts running as soon as it is made, so this request is under way
            // before the first co_await below.
            QCoro::Task<> quality = h.loadPlaybackQuality(true);
            co_await profile;
            co_await quality;
            break;
        }
        default: break;
        }
    }
    // Sent for every tab number and also without a home, so whoever waits for the end of a refresh
    // is not left waiting.
    if (self) emit self->refreshFinished(tab);
}

void QqMusicPageController::loadMore(int tab) {
    // Only the playlist and singer tabs load further pages; other tab numbers fall through both
    // tests below.
    if (!m_home) return;
    if (tab == playlistTab) Async::startDetached(m_home->loadPlaylists(std::nullopt, false, true), "QQ Music playlists");
    if (tab == artistTab) Async::startDetached(m_home->loadArtists(std::nullopt, false, true), "QQ Music singers");
}

void QqMusicPageController::selectZoneFilter(const QString& filterId) {
    // Tapping the chip that is already selected starts no load.
    if (!m_home || filterId == m_home->selectedZoneFilterId()) return;
    Async::startDetached(m_home->loadZone(filterId), "QQ Music zone");
}

void QqMusicPageController::selectPlaylistFilter(const QString& filterId) {
    if (!m_home || filterId == m_home->selectedPlaylistFilterId()) return;
    // Sent before the load, as the tiles to come belong to another filter than those the grid is
    // showing.
    emit playlistGridReset();
    Async::startDetached(m_home->loadPlaylists(filterId), "QQ Music playlists");
}

// ---- what the tabs show ----------------------------------------------------------------------

StreamingRow QqMusicPageController::itemRow(const QqMusicItem& item) const {
    return QqMusicRows::cardRow(item, m_localeName);
}

QqMusicSection* QqMusicPageController::songSection(const QString& id, const QString& title,
                                                   const QList<QqMusicItem>& items, bool more, bool appText) {
    // An empty section is not made at all: callers get null and leave it out.
    if (items.isEmpty()) return nullptr;
    // Stored under the section's id so that activate() can find the tapped item again by index;
    // the rows below keep the same order.
    m_sections.insert(id, items);
    m_sectionKinds.insert(id, QStringLiteral("song"));
    QList<StreamingRow> shown;
    for (const QqMusicItem& item : items) shown.append(itemRow(item));
    // Titles are translated only when appText is set. A title holding the user's name passes false
    // and stays as it is.
    return new QqMusicSection({.id = id, .kind = QStringLiteral("song"), .title = appText ? ui(title) : title, .more = more,
                               .height = 202 * scale(),
                               .columnWidth = QqMusicPageRules::songColumnWidth(m_windowWidth, scale())},
                              std::move(shown), m_marks, this);
}

QqMusicSection* QqMusicPageController::squareSection(const QString& id, const QString& title,
                                                     const QList<QqMusicItem>& items, SquareLines lines, bool more) {
    if (items.isEmpty()) return nullptr;
    m_sections.insert(id, items);
    // Any kind but "song" makes activate() open the tapped item instead of playing it within its
    // section.
    m_sectionKinds.insert(id, QStringLiteral("square"));
    return QqMusicSection::squares({.id = id, .title = ui(title), .more = more}, items, lines, scale(), m_localeName,
                                   this);
}

QqMusicSection* QqMusicPageController::mvSection(const QString& id, const QString& title, const QList<QqMusicItem>& items) {
    if (items.isEmpty()) return nullptr;
    m_sections.insert(id, items);
    m_sectionKinds.insert(id, QStringLiteral("mv"));
    // All cards share the height of the tallest. If one measures 20.4 for its title and 20.4 for
    // its second line, it needs 20.4 + 108 + 20.4 = 148.8; another without a second line needs
    // 128.4. The section then gets 149, rounded up so the tallest text is not cut.
    double tallest = 0;
    QList<StreamingRow> shown;
    for (const QqMusicItem& item : items) {
        double h = QqMusicPageRules::measuredTextHeight(item.title, 14, 172, 1) + 108;
        if (!item.secondaryText().isEmpty()) h += QqMusicPageRules::measuredTextHeight(item.secondaryText(), 14, 172, 1);
        tallest = std::max(tallest, h);
        shown.append(itemRow(item));
    }
    return new QqMusicSection({.id = id, .kind = QStringLiteral("mv"), .title = ui(title), .height = std::ceil(tallest)},
                              std::move(shown), nullptr, this);
}

void QqMusicPageController::rebuild() {
    // Emptied first because the build steps only add entries. A section that has lost its items
    // would otherwise still resolve taps to the old ones.
    m_sections.clear();
    m_sectionKinds.clear();
    m_sectionMore.clear();
    buildRecommend();
    buildZone();
    buildPlaylists();
    buildArtists();
    buildAudiobooks();
    buildMine();
    // An open sheet takes its options and texts from the same data, so it is rebuilt along with
    // the tabs.
    if (!m_sheetKind.isEmpty()) buildSheet();
    emit contentChanged();
}

namespace {
QList<QqMusicSection*> qqPageSections(std::initializer_list<QqMusicSection*> made) {
    QList<QqMusicSection*> out;
    for (QqMusicSection* s : made)
        if (s) out.append(s);
    return out;
}

void qqPageChips(StreamingRowModel* model, const QList<QqMusicBrowseFilter>& filters) {
    QList<StreamingRow> rows;
    for (const QqMusicBrowseFilter& f : filters) rows.append(StreamingRow{.id = f.id, .title = f.title});
    // Rows are set only when they differ, so a rebuild that changes nothing here leaves the model
    // and its views alone.
    if (rows != model->rows()) model->setRows(std::move(rows));
}

void qqPageRows(StreamingRowModel* model, QList<StreamingRow> rows) {
    if (rows != model->rows()) model->setRows(std::move(rows));
}
}  // namespace

void QqMusicPageController::buildRecommend() {
    // Without a home the tab is cleared, which also removes what a former provider had put there.
    if (!m_home) return m_recommend->show({}, {});
    const QqMusicHomeData& d = m_home->home();
    // Once the home data is complete, neither a failed nor a running reload replaces it; error and
    // spinner count only before that.
    const bool error = m_home->homeError().has_value() && !d.complete;
    QqMusicTabView::Content c{.state = qqPageState(m_home->isLoadingHome() && !d.complete, error, !d.hasContent()),
                              .error = ui(m_home->homeError().value_or(QString()))};
    if (c.state != u"content") return m_recommend->show(std::move(c), {});
    // The two cards carry the typed record: the banner its caption, the daily card whether it opens.
    const auto card = [this](const QqMusicItem& item, const std::function<void(QqMusicRowRecord&)>& add) {
        StreamingRow row = QqMusicRows::songRow(item, true, m_localeName);
        // value() returns a copy of the record, so the changed copy must be put back into the row
        // to take effect.
        auto record = row.record.value<QqMusicRowRecord>();
        add(record);
        row.record = QVariant::fromValue(record);
        return row;
    };
    if (d.forYouSong)
        c.banner = card(*d.forYouSong, [&](QqMusicRowRecord& r) { r.caption = QqMusicPageRules::forYouCaption(*d.forYouSong); });
    // The daily card is always there. Without a daily song it is made from an empty item, gets no
    // id and is marked as disabled.
    c.daily = card(d.dailySong.value_or(QqMusicItem{}), [&](QqMusicRowRecord& r) { r.enabled = d.dailySong.has_value(); });
    if (!d.dailySong) c.daily.id.clear();
    c.daily.title = ui(QStringLiteral("每日30首"));
    c.daily.subtitle = d.dailySong ? QqMusicPageRules::forYouCaption(*d.dailySong) : ui(QStringLiteral("每日更新"));
    c.daily.cover = d.dailySong ? qqPageCover(d.dailySong->artworkUrl) : QString();
    // The user's name is theirs: only the suffix is a text of the app.
    const QString newTitle = d.userName.isEmpty() ? ui(QStringLiteral("你的新歌推荐")) : d.userName + QStringLiteral("的新歌推荐");
    // Only one of the two lists is used: the similar songs if there are any, else the plain songs
    // under the fixed title. If both are empty the section is left out.
    QqMusicSection* similar =
        !d.similarRecommendations.items.isEmpty()
            ? songSection(QStringLiteral("rec:similar"),
                          d.similarRecommendations.title.isEmpty() ? QStringLiteral("听好歌的也在听") : d.similarRecommendations.title,
                          d.similarRecommendations.items, false)
            : songSection(QStringLiteral("rec:songs"), QStringLiteral("听好歌的也在听"), d.songs, false);
    // These two values become the contentType of the page that openSectionMore() opens.
    m_sectionMore.insert(QStringLiteral("rec:latest"), QStringLiteral("songs"));
    m_sectionMore.insert(QStringLiteral("rec:releases"), QStringLiteral("albums"));
    QList<QqMusicSection*> sections = qqPageSections({
        squareSection(QStringLiteral("rec:treasures"), QStringLiteral("你的歌单宝藏库"), d.treasures, {}, false),
        similar,
        squareSection(QStringLiteral("rec:recommendations"), QStringLiteral("你的专属推荐"), d.recommendations, {}, false),
        squareSection(QStringLiteral("rec:ai"), QStringLiteral("为你精选的AI歌单"), d.aiPlaylists, {.description = true}, false),
        songSection(QStringLiteral("rec:new"), newTitle, d.newSongs, false, false),
        songSection(QStringLiteral("rec:latest"), QStringLiteral("最新单曲"), d.latestSongs, true),
        squareSection(QStringLiteral("rec:releases"), QStringLiteral("最新专辑"), d.newReleases,
                      {.artistAndDescription = true}, true),
    });
    m_recommend->show(std::move(c), std::move(sections));
}

void QqMusicPageController::buildZone() {
    if (!m_home) return m_zone->show({}, {});
    const QqMusicHomeProvider& h = *m_home;
    const QqMusicZoneData& z = h.zone();
    const QString selected = h.selectedZoneFilterId();
    // The chosen filter is not yet the one the data belongs to. With "a" loaded and "b" tapped,
    // the spinner replaces the content of "a" until the data of "b" is in.
    const bool switching = h.isLoadingZone() && !selected.isEmpty() && selected != z.selectedFilterId;
    const bool spinner = (h.isLoadingZone() && !z.hasContent()) || switching;
    QqMusicTabView::Content c{.state = qqPageState(spinner, h.zoneError().has_value(), !z.hasContent()),
                              .error = ui(h.zoneError().value_or(QString())), .selectedId = selected};
    // Set whatever the state is, so the filters stay in place while another zone loads.
    qqPageChips(m_zone->filters(), z.filters);
    QList<QqMusicSection*> sections;
    if (c.state == u"content") {
        int n = 0;
        for (const QqMusicPageRules::ZoneRow& row : QqMusicPageRules::zoneRows(z)) {
            // The number counts rows, not sections shown: if the second of three rows is empty,
            // the ids are zone:0 and zone:2.
            const QString id = QStringLiteral("zone:%1").arg(n++);
            QqMusicSection* s = row.kind == u"song"     ? songSection(id, row.title, row.items, false)
                                : row.kind == u"square" ? squareSection(id, row.title, row.items, {.metadata = true}, false)
                                                        : mvSection(id, row.title, row.items);
            if (s) sections.append(s);
        }
    }
    m_zone->show(std::move(c), std::move(sections));
}

void QqMusicPageController::buildPlaylists() {
    if (!m_home) return m_playlists->show({}, {});
    const QqMusicHomeProvider& h = *m_home;
    const QqMusicPlaylistData& p = h.playlistPage();
    const QString selected = h.selectedPlaylistFilterId();
    const bool switching = h.isLoadingPlaylists() && !selected.isEmpty() && selected != p.selectedFilterId;
    // Loading a further page has items already and the same filter, so it does not bring up the
    // spinner.
    const bool spinner = (h.isLoadingPlaylists() && p.items.isEmpty()) || switching;
    QqMusicTabView::Content c{
        .state = qqPageState(spinner, h.playlistError().has_value() && p.items.isEmpty(), p.items.isEmpty()),
        .error = ui(h.playlistError().value_or(QString())), .hasFilters = !p.filters.isEmpty(), .selectedId = selected};
    // The tiles are not a section, but they are registered like one so that activate() can open
    // them under this id.
    m_sections.insert(QStringLiteral("pl"), p.items);
    m_sectionKinds.insert(QStringLiteral("pl"), QStringLiteral("square"));
    qqPageChips(m_playlists->filters(), h.playlistQuickFilters());
    // Stays empty in any state but content, which takes the former filter's tiles away during a
    // switch.
    QList<StreamingRow> tiles;
    if (c.state == u"content")
        for (const QqMusicItem& item : p.items) tiles.append(itemRow(item));
    qqPageRows(m_playlists->tiles(), std::move(tiles));
    m_playlists->show(std::move(c), {});
}

void QqMusicPageController::buildArtists() {
    if (!m_home) return m_artists->show({}, {});
    const QqMusicHomeProvider& h = *m_home;
    const QqMusicArtistData& a = h.artistPage();
    // Singers have a set of filters instead of one id, so the requested set is compared with the
    // one the loaded page came with.
    const bool switching = h.isLoadingArtists() && !h.requestedArtistFilters().sameSelection(a.filters);
    const bool spinner = (h.isLoadingArtists() && a.items.isEmpty()) || switching;
    QqMusicTabView::Content c{
        .state = qqPageState(spinner, h.artistError().has_value() && a.items.isEmpty(), a.items.isEmpty()),
        .error = ui(h.artistError().value_or(QString()))};
    // Kept in the order of the provider's list, as openArtist() looks the singer up there by tile
    // index.
    QList<StreamingRow> tiles;
    if (c.state == u"content")
        for (const QqMusicArtist& artist : a.items)
            tiles.append(StreamingRow{.id = artist.id, .title = artist.name, .cover = qqPageCover(artist.artworkUrl)});
    qqPageRows(m_artists->tiles(), std::move(tiles));
    m_artists->show(std::move(c), {});
}

void QqMusicPageController::buildAudiobooks() {
    if (!m_home) return m_audiobooks->show({}, {});
    const QqMusicHomeProvider& h = *m_home;
    const QqMusicAudiobookData& d = h.audiobookPage();
    QqMusicTabView::Content c{.state = qqPageState(h.isLoadingAudiobooks() && !d.hasContent(),
                                                   h.audiobookError().has_value() && !d.hasContent(), !d.hasContent()),
                              .error = ui(h.audiobookError().value_or(QString())),
                              .hasFilters = !d.categories.isEmpty()};
    // The first half (rounded up) in the upper row.
    QList<StreamingRow> upper, lower;
    // Seven categories give (7 + 1) / 2 = 4, so positions 0 to 3 go to the upper row and 4 to 6 to
    // the lower.
    const qsizetype half = (d.categories.size() + 1) / 2;
    for (qsizetype i = 0; i < d.categories.size(); ++i) {
        const QqMusicAudiobookCategory& cat = d.categories.at(i);
        // The position counts over both rows, so openCategory() can use it directly. A category
        // without a usable number is shown disabled, and openCategory() refuses it as well.
        const QqMusicChipRecord record{.position = int(i),
                                       .icon = QqMusicPageRules::audiobookCategoryIcon(int(i)),
                                       .enabled = QqMusicPageRules::audiobookCategoryNumber(cat).has_value()};
        (i < half ? upper : lower)
            .append(StreamingRow{.id = QString::number(i), .title = cat.name, .record = QVariant::fromValue(record)});
    }
    qqPageRows(m_audiobooks->filters(), std::move(upper));
    qqPageRows(m_audiobooks->lowerFilters(), std::move(lower));
    QList<QqMusicSection*> sections;
    if (c.state == u"content") {
        if (QqMusicSection* s = songSection(QStringLiteral("ab:rec"), QStringLiteral("你的专属热门节目"), d.recommendations, false))
            sections.append(s);
        for (qsizetype i = 0; i < d.ranks.size(); ++i) {
            const QString id = QStringLiteral("ab:rank:%1").arg(i);
            QqMusicSection* s = squareSection(id, d.ranks.at(i).title, d.ranks.at(i).items, {}, true);
            // Skipped before the entry below is made, so only ranks on screen can be asked for
            // more.
            if (!s) continue;
            // Packs two values into one string: id 12 with title Top becomes "rank:12", a line
            // break, then "Top". openSectionMore() takes it apart again, so both places must agree
            // on the form.
            m_sectionMore.insert(id, u"rank:"_qs + d.ranks.at(i).id + u'\n' + d.ranks.at(i).title);
            sections.append(s);
        }
    }
    m_audiobooks->show(std::move(c), std::move(sections));
}

void QqMusicPageController::buildMine() {
    if (!m_home) return m_mine->show({});
    const QqMusicHomeProvider& h = *m_home;
    const QqMusicProfileData& p = h.profile();
    const QqMusicHomeData& home = h.home();
    // The home data may already know the user's name or picture. That is enough to show the tab
    // while the profile loads or after it has failed.
    const bool user = !home.userName.isEmpty() || !home.userAvatarUrl.isEmpty();
    const bool none = !p.hasContent() && !user;
    const QString name = !p.name.isEmpty() ? p.name : home.userName;
    QqMusicMineView::Content c{.state = qqPageState(h.isLoadingProfile() && none, h.profileError().has_value() && none, false),
                               .error = ui(h.profileError().value_or(QString())),
                               .name = name.isEmpty() ? ui(QStringLiteral("QQ音乐用户")) : name,
                               .avatar = qqPageCover(!p.avatarUrl.isEmpty() ? p.avatarUrl : home.userAvatarUrl)};
    // Without a membership to show, the three fields keep their empty defaults.
    if (const auto m = QqMusicPageRules::membership(p.memberTier, p.memberLevel, p.memberEndTime, m_localeName)) {
        c.membershipKind = m->kind;
        c.membershipLabel = ui(m->label);
        c.membershipCaption = ui(m->caption);
    }
    const QqMusicPlaybackQualityState& q = h.playbackQuality();
    if (q.hasContent()) {
        const QString key = q.currentQualityKey;
        const QString titleKey = QqMusicDisplayRules::qualityTitleKey(key);
        c.qualityKey = key;
        // Qualities with a message of their own get the translated title; for other keys a
        // fallback is made from the key itself.
        c.qualityTitle = titleKey.isEmpty() ? QqMusicDisplayRules::qualityFallbackTitle(key) : message(titleKey);
        c.qualityBadge = QqMusicDisplayRules::qualityBadgeName(key);
    }
    // Busy while the quality is read as well as while it is being switched.
    c.qualityBusy = h.isLoadingPlaybackQuality() || h.isSwitchingPlaybackQuality();
    c.qualityOpenable = !q.options.isEmpty();
    m_mine->show(std::move(c));
}

// ---- taps ------------------------------------------------------------------------------------

void QqMusicPageController::activate(const QString& sectionId, int index) {
    // A copy, so the item and the queue stay valid if a rebuild clears the table meanwhile. An
    // unknown id gives an empty list, which the range check turns away.
    const QList<QqMusicItem> items = m_sections.value(sectionId);
    if (index < 0 || index >= items.size()) return;
    const QqMusicItem& item = items.at(index);
    if (m_sectionKinds.value(sectionId) != u"song") return openItem(item);
    // A song section can also hold audiobooks; these open their page, as they have contents to
    // choose from.
    if (item.resourceType.trimmed().toLower() == u"audiobook") return openItem(item);
    // The whole section becomes the queue, starting at the tapped song. A song that cannot be
    // played ignores the tap.
    if (item.isPlayable()) play(item, items, index);
}

void QqMusicPageController::openItem(const QqMusicItem& item) {
    // Normalised first, so " Album" and "album" lead to the same page.
    const QString kind = item.resourceType.trimmed().toLower();
    if (kind == u"playlist") return openDetail(item, QStringLiteral("playlist"));
    if (kind == u"album" || kind == u"audiobook") return openDetail(item, QStringLiteral("album"));
    if (kind == u"rank") return openDetail(item, QStringLiteral("rank"));
    if (kind == u"artist")
        return emit openRoute(QStringLiteral("QqMusicArtistDetailPage"),
                              qqArtistRoute(QqMusicPageRules::artistFromItem(item)));
    // Any other type is played by itself: an empty queue and index -1 tell playRoute() that there
    // is no list around it.
    play(item, {}, -1);
}

void QqMusicPageController::openDetail(const QqMusicItem& item, const QString& kind) {
    emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                   {{"item", item.raw.toVariantMap()}, {"detailKind", kind}, {"initiallyCollected", false}});
}

void QqMusicPageController::openArtist(int index) {
    if (!m_home) return;
    const QList<QqMusicArtist>& artists = m_home->artistPage().items;
    // The list may have changed since the tile was drawn, so the index is checked against the
    // current one.
    if (index < 0 || index >= artists.size()) return;
    emit openRoute(QStringLiteral("QqMusicArtistDetailPage"), qqArtistRoute(artists.at(index)));
}

void QqMusicPageController::openCategory(int position) {
    if (!m_home) return;
    const QList<QqMusicAudiobookCategory>& categories = m_home->audiobookPage().categories;
    if (position < 0 || position >= categories.size()) return;
    const QqMusicAudiobookCategory& c = categories.at(position);
    const std::optional<qint64> number = QqMusicPageRules::audiobookCategoryNumber(c);
    if (!number) return;
    // The listing page serves categories and ranks alike. listingKind tells them apart, and the id
    // that does not apply is sent as 0.
    emit openRoute(QStringLiteral("QqMusicAudiobookListingPage"),
                   {{"title", c.name}, {"categoryId", *number}, {"subCategoryId", c.subCategoryId.value_or(0)},
                    {"rankId", 0}, {"listingKind", "category"}});
}

void QqMusicPageController::openSectionMore(const QString& sectionId) {
    const QString more = m_sectionMore.value(sectionId);
    if (more == u"songs" || more == u"albums")
        return emit openRoute(QStringLiteral("QqMusicNewContentPage"), {{"contentType", more}});
    if (more.startsWith(u"rank:")) {
        // The part before the line break is "rank:12", and dropping its five leading characters
        // leaves the id 12. The title below is all that follows the first break, so further breaks
        // in it are kept.
        const QString id = more.section(u'\n', 0, 0).mid(5);
        const std::optional<qint64> rank = QqMusicPageRules::audiobookRankNumber(id);
        if (!rank) return;  // a rank the listing cannot ask for
        emit openRoute(QStringLiteral("QqMusicAudiobookListingPage"),
                       {{"title", more.section(u'\n', 1)}, {"rankId", *rank}, {"categoryId", 0},
                        {"subCategoryId", 0}, {"listingKind", "rank"}});
    }
}

void QqMusicPageController::openFeature(const QString& which) {
    if (!m_home) return;
    const QqMusicHomeData& d = m_home->home();
    // The first two cards need their song and do nothing without it. The "million" card opens in
    // any case, with a placeholder item when the AI playlists do not contain it.
    if (which == u"forYou" && d.forYouSong) openDetail(*d.forYouSong, QStringLiteral("personal"));
    else if (which == u"daily" && d.dailySong) openDetail(*d.dailySong, QStringLiteral("daily"));
    else if (which == u"million")
        openDetail(QqMusicPageRules::findMillionFavorites(d.aiPlaylists).value_or(QqMusicPageRules::millionFavoritesPlaceholder()),
                   QStringLiteral("playlist"));
    else if (which == u"rank") emit openRoute(QStringLiteral("QqMusicRankPage"), {});
}

void QqMusicPageController::openMine(const QString& row) {
    // These two share one page, which gets the row name as its kind.
    if (row == u"liked" || row == u"recent")
        return emit openRoute(QStringLiteral("QqMusicSongCollectionPage"), {{"kind", row}});
    static const QHash<QString, QString> pages{{QStringLiteral("followed"), QStringLiteral("QqMusicFollowedArtistsPage")},
                                               {QStringLiteral("purchased"), QStringLiteral("QqMusicPurchasedPage")},
                                               {QStringLiteral("collected"), QStringLiteral("QqMusicCollectedPage")},
                                               {QStringLiteral("playlists"), QStringLiteral("QqMusicMinePlaylistsPage")}};
    // Names not in the table are ignored.
    if (pages.contains(row)) emit openRoute(pages.value(row), {});
}

void QqMusicPageController::openSearch() { emit openRoute(QStringLiteral("QqMusicSearchPage"), {{"opensPages", true}}); }

void QqMusicPageController::play(const QqMusicItem& item, const QList<QqMusicItem>& queue, int index) {
    // Tested before anything is started, so an item with no way to be played is answered with a
    // toast and no coroutine.
    if (QqMusicPageRules::playRoute(item, {.queueSize = int(queue.size()), .selectedIndex = index}) ==
        QqMusicPageRules::PlayRoute::notPlayable) {
        emit toast(QStringLiteral("暂无可用的节目标识"));
        return;
    }
    Async::startDetached(runPlay(item, queue, index), "QQ Music play");
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first wait.
QCoro::Task<> QqMusicPageController::runPlay(QqMusicItem item, QList<QqMusicItem> queue, int index) {
    QqMusicDeviceControl* control = m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
    if (!control) co_return;
    QPointer<QqMusicPageController> self(this);
    const QqMusicPageRules::PlayRoute route =
        QqMusicPageRules::playRoute(item, {.queueSize = int(queue.size()), .selectedIndex = index});
    // On the queue route the device gets the whole list and the index; on any other just the item.
    const QqMusicDeviceControl::Reply reply = route == QqMusicPageRules::PlayRoute::queue
                                                  ? co_await control->playPlaylist(queue, index)
                                                  : co_await control->playSingle(item);
    if (!self) co_return;
    const Outcome<> answer = QqMusicListingRules::playAnswer(reply);
    // Success is silent; only a failure is logged and shown.
    if (answer) co_return;
    qqPageLog(u"play failed: "_qs + answer.message());
    // A refusal carries its own message, which is translated if possible. Other failures get their
    // text from the kind of failure.
    emit self->toast(answer.kind() == OutcomeKind::Refused
                         ? localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), answer.message())
                         : StreamingFailureText::message(answer.failure(), m_localeName));
}

// ---- sheets ----------------------------------------------------------------------------------

void QqMusicPageController::openFilterSheet() {
    if (!m_home || !loggedIn()) return;
    QqMusicHomeProvider& h = *m_home;
    if (m_selectedTab == playlistTab) {
        // With no options loaded there is nothing to choose from: a load is started and the sheet
        // stays closed, so the user has to open it again.
        if (h.playlistPage().filters.isEmpty()) {
            Async::startDetached(h.loadPlaylists(std::nullopt, true), "QQ Music playlists");
            emit toast(ui(QStringLiteral("筛选项正在加载，请稍后再试")));
            return;
        }
        // The draft starts from the filter in use, so the sheet opens with the current choice
        // marked.
        m_sheetPlaylist = h.selectedPlaylistFilterId();
        m_sheetKind = QStringLiteral("playlist");
    } else if (m_selectedTab == artistTab) {
        const QqMusicArtistData& a = h.artistPage();
        if (a.areaOptions.isEmpty() && a.sexOptions.isEmpty() && a.genreOptions.isEmpty()) {
            Async::startDetached(h.loadArtists(std::nullopt, true), "QQ Music singers");
            emit toast(ui(QStringLiteral("筛选项正在加载，请稍后再试")));
            return;
        }
        // Takes the filters last asked for, not those of the loaded page, so a choice still
        // loading is already marked.
        m_sheetArtist = h.requestedArtistFilters();
        m_sheetKind = QStringLiteral("artist");
    } else {
        return;
    }
    buildSheet();
}

// Makes the sheet anew from its kind and draft. It serves for closing as well: an empty kind
// yields no groups and no title, and sheetChanged() tells the view.
void QqMusicPageController::buildSheet() {
    QList<QqMusicSection*> groups;
    const auto chip = [](const QString& value, const QString& title, bool selected) {
        return StreamingRow{.id = value, .title = title, .record = QVariant::fromValue(QqMusicChipRecord{.selected = selected})};
    };
    const auto group = [&](const QString& id, const QString& title, QList<StreamingRow> options) {
        groups.append(new QqMusicSection({.id = id, .title = title}, std::move(options), nullptr, this));
    };
    m_sheetTitle.clear();
    // Losing the home closes the sheet. The branches below use m_home unchecked and rely on this.
    if (!m_home) m_sheetKind.clear();
    if (m_sheetKind == u"playlist") {
        for (const QqMusicPageRules::FilterGroup& g :
             QqMusicPageRules::groupPlaylistFilters(m_home->playlistPage().filters)) {
            QList<StreamingRow> options;
            for (const QqMusicBrowseFilter& f : g.filters) options.append(chip(f.id, ui(f.title), f.id == m_sheetPlaylist));
            // One group has its heading in the message catalogue; the others translate the title
            // they come with.
            group(g.id, g.id == u"playlist-common" ? message(QStringLiteral("qqPlaylistCommonGroup")) : ui(g.title),
                  std::move(options));
        }
        m_sheetTitle = ui(QStringLiteral("歌单筛选"));
    } else if (m_sheetKind == u"artist") {
        const QqMusicArtistData& a = m_home->artistPage();
        const auto options = [&](const QString& id, const QString& title, const QList<QqMusicArtistFilterOption>& list,
                                 const QString& selected) {
            // A filter without options gets no group, so the sheet shows only what can be chosen.
            if (list.isEmpty()) return;
            QList<StreamingRow> rows;
            for (const QqMusicArtistFilterOption& o : list) rows.append(chip(o.value, ui(o.title), o.value == selected));
            group(id, ui(title), std::move(rows));
        };
        options(QStringLiteral("area"), QStringLiteral("地区"), a.areaOptions, m_sheetArtist.area);
        options(QStringLiteral("sex"), QStringLiteral("性别"), a.sexOptions, m_sheetArtist.sex);
        options(QStringLiteral("genre"), QStringLiteral("风格"), a.genreOptions, m_sheetArtist.genre);
        m_sheetTitle = ui(QStringLiteral("歌手筛选"));
    } else {
        m_sheetKind.clear();
    }
    m_sheetGroups.replace(std::move(groups));
    emit sheetChanged();
}

void QqMusicPageController::chooseSheetOption(const QString& group, const QString& value) {
    const QString kind = m_sheetKind;
    // Changes the draft only; nothing is loaded yet. For singers one part is replaced at a time:
    // the places in copyWith() stand for area, sex and genre, and nullopt marks a part left as it
    // was. An unknown group returns without a rebuild.
    if (kind == u"playlist") m_sheetPlaylist = value;
    else if (kind == u"artist" && group == u"area") m_sheetArtist = m_sheetArtist.copyWith(value);
    else if (kind == u"artist" && group == u"sex") m_sheetArtist = m_sheetArtist.copyWith(std::nullopt, value);
    else if (kind == u"artist" && group == u"genre")
        m_sheetArtist = m_sheetArtist.copyWith(std::nullopt, std::nullopt, value);
    else return;
    buildSheet();
}

void QqMusicPageController::resetSheet() {
    if (!m_home) return;
    // The first filter in the list counts as the default. The reset touches the draft alone and
    // still has to be confirmed.
    if (m_sheetKind == u"playlist" && !m_home->playlistPage().filters.isEmpty())
        m_sheetPlaylist = m_home->playlistPage().filters.first().id;
    else if (m_sheetKind == u"artist") m_sheetArtist = QqMusicPageRules::resetArtistFilters(m_home->artistPage(), m_sheetArtist);
    else return;
    buildSheet();
}

void QqMusicPageController::dismissSheet() {
    if (m_sheetKind.isEmpty()) return;
    // Only the kind is cleared. The drafts must survive, as confirmSheet() closes the sheet before
    // its choice is read.
    m_sheetKind.clear();
    buildSheet();
}

void QqMusicPageController::confirmSheet() {
    // Copied first, because dismissSheet() empties the member.
    const QString kind = m_sheetKind;
    dismissSheet();
    Async::startDetached(runSheetChoice(kind), "QQ Music filter");
}

QCoro::Task<> QqMusicPageController::runSheetChoice(QString kind) {
    if (!m_home) co_return;
    QqMusicHomeProvider& h = *m_home;
    if (kind == u"playlist") {
        const QString id = m_sheetPlaylist;
        // Pinned even if the filter is unchanged, while the grid reset and the load below happen
        // only for a different one.
        h.pinPlaylistQuickFilter(id);
        if (id != h.selectedPlaylistFilterId()) {
            emit playlistGridReset();
            co_await h.loadPlaylists(id);
        }
    } else if (kind == u"artist") {
        // Confirming the selection already asked for starts no load.
        if (!m_sheetArtist.sameSelection(h.requestedArtistFilters())) co_await h.loadArtists(m_sheetArtist);
    }
}

#include "moc_qq_music_page_controller.cpp"
