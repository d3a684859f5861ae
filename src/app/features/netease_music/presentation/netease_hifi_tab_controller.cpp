/*
 * Fetches the zone's modules, sorts them into sections and feeds the page's row models. load()
 * starts a detached coroutine whose answer NetEaseHifiSections::map turns into m_state;
 * sectionsChanged then republishes the section lanes and guessChanged the sub-tab's cards. Taps go
 * the other way: a section id and an index are looked up in the same m_state and become a route, a
 * play command or a request for the song sheet. Since lists, titles and play categories derive
 * from m_state, it has to be replaced before those signals go out.
 */
#include "features/netease_music/presentation/netease_hifi_tab_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/presentation/netease_recommend_tab_controller.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "core/log/log_categories.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <algorithm>

namespace {
// Position-code fragments of the "for you" sub-tabs, by priority.
constexpr const char16_t* kGuessFragments[] = {u"hiresmusicpos", u"skmusicpos", u"jymastermusicpos", u"jyeffectmusicpos"};

// Removes the module it returns, so one module can't fill two sections. The outer loop walks the
// modules, so an earlier module wins over an earlier keyword. Empty keywords are skipped because
// contains() would match them against any title.
std::optional<NetEaseOpenApiHifiModule> takeByTitle(QList<NetEaseOpenApiHifiModule>& modules, const QStringList& keywords) {
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const QString title = modules.at(i).title.toLower();
        for (const QString& k : keywords)
            if (!k.isEmpty() && title.contains(k.toLower())) return modules.takeAt(i);
    }
    return std::nullopt;
}
std::optional<NetEaseOpenApiHifiModule> pollFirst(QList<NetEaseOpenApiHifiModule>& modules) {
    if (modules.isEmpty()) return std::nullopt;
    return modules.takeFirst();
}
QString hifiKindOf(const QJsonObject& card) { return card.value(u"resourceType").toString().trimmed().toLower(); }
// Compares whole JSON values: two cards with the same id but one differing field count as
// different cards.
bool containsCard(const QList<QJsonObject>& cards, const QJsonObject& card) { return cards.contains(card); }
}  // namespace

// The index is clamped on reading, so one past the end gives the last tab. The early return also
// keeps clamp from being handed an upper bound of -1.
QList<QJsonObject> NetEaseHifiSections::currentGuessCards() const {
    if (guessTabs.isEmpty()) return {};
    return guessTabs.at(std::clamp(selectedGuessIndex, 0, int(guessTabs.size()) - 1)).cards;
}

// Of the sub-tabs only the selected one counts. That is enough after map(), because
// resolveSelectedGuessIndex moves off an empty tab when another one has cards.
bool NetEaseHifiSections::hasData() const {
    return !hiResCards.isEmpty() || !masterCards.isEmpty() || !currentGuessCards().isEmpty() || !albumCards.isEmpty() ||
           !testDiscCards.isEmpty();
}

// The result is a position in kGuessFragments, and map() uses the same number to index
// priorityTitles, so both arrays and the loop's 4 must change together. A code containing
// "skmusicpos" gives 1; a blank or unknown code gives nothing.
std::optional<int> NetEaseHifiSections::guessPriority(const QString& positionCode) {
    const QString code = positionCode.trimmed().toLower();
    if (code.isEmpty()) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (code.contains(QStringView(kGuessFragments[i]))) return i;
    return std::nullopt;
}

// Cuts at whichever of '-' and '_' comes first: "Vocal_Jazz-1" has them at 5 and 10 and becomes
// "Vocal". A title that starts with a separator (cut is 0) or has none (cut is -1) is kept whole.
QString NetEaseHifiSections::guessTabTitle(const QString& moduleTitle) {
    const QString t = moduleTitle.trimmed();
    if (t.isEmpty()) return {};
    const qsizetype dash = t.indexOf(u'-'), under = t.indexOf(u'_');
    qsizetype cut = dash < 0 ? under : (under < 0 ? dash : std::min(dash, under));
    return cut > 0 ? t.left(cut).trimmed() : t;
}

// Keywords are tested in the order artist, song, recommend, so "Song recommendations" becomes the
// songs tab. The position decides only when no keyword matches: 1 gives artists, 2 songs, anything
// else recommend.
QString NetEaseHifiSections::groupTabTitle(const QString& groupTitle, int position, const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    const QString t = groupTitle.trimmed().toLower();
    if (t.contains(u"artist") || groupTitle.contains(u"艺人")) return s.artistsLabel();
    if (t.contains(u"song") || t.contains(u"track") || groupTitle.contains(u"歌曲")) return s.songsTab();
    if (t.contains(u"recommend") || t.contains(u"rec") || groupTitle.contains(u"推荐")) return s.neteaseTabRecommend();
    return position == 1 ? s.artistsLabel() : position == 2 ? s.songsTab() : s.neteaseTabRecommend();
}

// Keeps the earlier choice if that tab still has cards, otherwise takes the first tab that has
// some. With two tabs left, a previous index of 3 is first clamped to 1. No tabs at all gives 0,
// which currentGuessCards() copes with.
int NetEaseHifiSections::resolveSelectedGuessIndex(const QList<GuessTab>& tabs, int previous) {
    if (tabs.isEmpty()) return 0;
    const int clamped = std::clamp(previous, 0, int(tabs.size()) - 1);
    if (!tabs.at(clamped).cards.isEmpty()) return clamped;
    for (int i = 0; i < tabs.size(); ++i)
        if (!tabs.at(i).cards.isEmpty()) return i;
    return 0;
}

// The picks below share one shrinking list, so their order decides who gets the leftovers. With
// titles "Master", "A" and "Hi-Res", the hi-res and master sections take their own modules by
// title, the guess section falls back to "A", and albums and test discs stay empty. Modules
// without cards are left out first, so none of them can use up a section.
NetEaseHifiSections NetEaseHifiSections::map(const QList<NetEaseOpenApiHifiModule>& modules, int previousIndex,
                                             const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    QList<NetEaseOpenApiHifiModule> rest;
    for (const auto& m : modules)
        if (!m.cards.isEmpty()) rest << m;
    // A title match wins; failing that, the first module still left fills the section, so a module
    // with an unfamiliar title can still be shown.
    const auto pick = [&rest](const QStringList& keywords) {
        auto found = takeByTitle(rest, keywords);
        return found ? found : pollFirst(rest);
    };
    NetEaseHifiSections out;
    const auto hiRes = pick({u"hi-res"_qs, u"hi res"_qs, u"hires"_qs, u"高解析"_qs, s.neteaseHifiHiResExclusive()});
    const auto master = pick({u"master"_qs, u"母带"_qs, s.neteaseQualityMaster()});
    auto guess = takeByTitle(rest, {u"guess"_qs, s.neteaseHifiGuessSection(), u"for you"_qs});
    // With no title match, a module with several groups is preferred, since its groups can serve
    // as sub-tabs further down. It is copied before the erase, which invalidates the iterator.
    if (!guess) {
        const auto many = std::find_if(rest.begin(), rest.end(), [](const auto& m) { return m.groups.size() > 1; });
        if (many != rest.end()) {
            guess = *many;
            rest.erase(many);
        } else {
            guess = pollFirst(rest);
        }
    }
    const auto album = pick({u"album"_qs, u"专辑"_qs, s.neteaseHifiAlbumRecommendations()});
    const auto test = pick({u"test"_qs, u"试音"_qs, s.neteaseHifiTestDisc()});
    if (hiRes) out.hiResCards = hiRes->cards, out.hiResTitle = hiRes->title;
    if (master) out.masterCards = master->cards, out.masterTitle = master->title;
    if (guess) out.guessTitle = guess->title;
    if (album) out.albumCards = album->cards, out.albumTitle = album->title;
    if (test) out.testDiscCards = test->cards, out.testDiscTitle = test->title;

    // Sub-tabs from every module with a priority code, each priority once.
    QList<std::pair<int, NetEaseOpenApiHifiModule>> matches;
    // This walks the full input and not rest, so a module already shown as the hi-res or master
    // section can supply a sub-tab as well. When two modules share a priority, the first one in
    // the input is kept.
    for (const auto& m : modules) {
        if (m.cards.isEmpty()) continue;
        const auto priority = guessPriority(m.positionCode.value_or(QString()));
        if (!priority) continue;
        if (std::any_of(matches.begin(), matches.end(), [&](const auto& e) { return e.first == *priority; })) continue;
        matches.append({*priority, m});
    }
    // Tabs follow priority and not arrival: modules that come in with priorities 2, 0, 1 are shown
    // as 0, 1, 2.
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const QString priorityTitles[4] = {s.neteaseHifiHiResTab(), s.neteaseQualityImmersive(), s.neteaseQualityMaster(),
                                       s.neteaseQualityHiFi()};
    for (const auto& [priority, m] : matches) out.guessTabs.append({priorityTitles[priority], m.cards});
    // Only when no module gave a priority tab do the guess module's own groups become tabs, three
    // at most. A module without groups is treated as one "recommend" group holding all its cards.
    // i counts empty groups too, so if group 0 is empty, group 1 comes first yet is still named as
    // position 1.
    if (out.guessTabs.isEmpty() && guess) {
        QList<NetEaseOpenApiHifiResourceGroup> groups = guess->groups;
        if (groups.isEmpty()) groups.append({QStringLiteral("recommend"), guess->cards});
        for (int i = 0; i < groups.size() && out.guessTabs.size() < 3; ++i)
            if (!groups.at(i).cards.isEmpty())
                out.guessTabs.append({groupTabTitle(groups.at(i).title, i, localeName), groups.at(i).cards});
    }
    out.selectedGuessIndex = resolveSelectedGuessIndex(out.guessTabs, previousIndex);
    return out;
}

NetEaseHiFiTabController::NetEaseHiFiTabController(QObject* parent)
    : QObject(parent), m_guessCards(new StreamingRowModel(this)) {
    m_load = new StreamingLoadState(this);
    // Connected first, so the rows are current before any view re-reads the tab.
    connect(this, &NetEaseHiFiTabController::sectionsChanged, this, [this] { m_lanes.publish(sectionList()); });
    // Connected in the constructor, ahead of any outside listener. Qt calls slots in connection
    // order, so the rows and guessRevision are up to date when a binding reads them.
    connect(this, &NetEaseHiFiTabController::guessChanged, this, &NetEaseHiFiTabController::publishGuess);
}

// The revision moves only when setRows returns true, so guessChanged on its own doesn't make it
// rise.
void NetEaseHiFiTabController::publishGuess() {
    if (m_guessCards->setRows(NetEaseHubLanes::cardRows(cardViews(m_state.currentGuessCards()))))
        ++m_guessRevision;
}
NetEaseHiFiTabController::~NetEaseHiFiTabController() = default;

void NetEaseHiFiTabController::setScreens(NetEaseMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    // The reader was built on the previous screens' client, so it is dropped and the next load()
    // builds another. Nothing is fetched here.
    m_modules.reset();
    emit changed();
}

// Sets which zone the next load() reads. It neither fetches nor republishes the lanes, so a switch
// has to be followed by load().
void NetEaseHiFiTabController::setDolby(bool dolby) {
    if (m_dolby == dolby) return;
    m_dolby = dolby;
    emit changed();
}

// Section titles and the cards' fallback lines are put into the rows when these are published.
// Both signals are therefore raised to rebuild the rows from the same m_state, without a new read.
void NetEaseHiFiTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
    emit sectionsChanged();
    emit guessChanged();
}

double NetEaseHiFiTabController::guessColumnWidth(double width, int columns) {
    return NetEaseRecommendTabController::heartColumnWidth(width, columns);
}

// A reload over content already on show keeps that content and shows no spinner.
bool NetEaseHiFiTabController::showSpinner() const { return m_load->loading() && !m_state.hasData(); }

// Each call raises the generation, which makes any load still waiting stale. The reader is created
// on the first load that finds a client; until then loadModules ends as a failed load.
void NetEaseHiFiTabController::load() {
    if (!m_modules && m_screens && m_screens->client()) m_modules = std::make_unique<NetEaseHifiModules>(*m_screens->client());
    Async::startDetached(loadModules(++m_generation), "NetEase hi-fi zone load");
}

QCoro::Task<> NetEaseHiFiTabController::loadModules(quint64 generation) {
    // The tab may be destroyed while the read is awaited. After the co_await, self has to be
    // tested before any member is touched, which is why it stands ahead of the generation in that
    // condition.
    QPointer<NetEaseHiFiTabController> self(this);
    m_load->begin();
    m_message.clear();
    emit changed();
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    // Starting out as a failure lets a missing reader take the same path as a failed read.
    NetEaseHifiModules::Modules modules = NetEaseHifiModules::Modules::failure(OutcomeKind::Failed);
    if (m_modules) modules = co_await (m_dolby ? m_modules->dolbyModules() : m_modules->hifiModules());
    // Only the load asked for last may answer.
    if (!self || generation != m_generation) co_return;
    // Reached only by the current generation. A stale load has returned above without settling, so
    // it can't end the loading state of the newer one.
    m_load->settle(modules, 1);
    // m_state isn't touched on failure, and the message is set only when there are no cards to
    // show.
    if (!modules) {
        if (!m_state.hasData()) m_message = s.loadFailed();
        emit changed();
        co_return;
    }
    // The old index is passed in so the chosen sub-tab survives a reload if it still has cards.
    // The assignment comes before the signals because their slots build the rows from m_state.
    m_state = NetEaseHifiSections::map(*modules, m_state.selectedGuessIndex, m_localeName);
    m_message = m_state.hasData() ? QString() : (m_dolby ? s.neteaseDolbyEmptyContent() : s.neteaseNoDisplayContent());
    emit changed();
    emit sectionsChanged();
    emit guessChanged();
}

// The ids are those sectionList() hands out. "guess" means the selected sub-tab, so an index from
// the page counts within that tab. An unknown id gives an empty list, which the callers' range
// checks turn into a tap that does nothing.
QList<QJsonObject> NetEaseHiFiTabController::sectionCards(const QString& id) const {
    if (id == u"hires") return m_state.hiResCards;
    if (id == u"master") return m_state.masterCards;
    if (id == u"guess") return m_state.currentGuessCards();
    if (id == u"albums") return m_state.albumCards;
    if (id == u"test") return m_state.testDiscCards;
    return {};
}

// The Dolby zone shows the module's own title and uses the localized text only when that title is
// blank. The hi-fi zone ignores module titles and uses the localized text.
QString NetEaseHiFiTabController::sectionTitle(const QString& id) const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const auto dolby = [](const QString& title, const QString& fallback) {
        return title.trimmed().isEmpty() ? fallback : title.trimmed();
    };
    if (id == u"hires") return m_dolby ? dolby(m_state.hiResTitle, s.neteaseDolbyFeatured()) : s.neteaseHifiHiResExclusive();
    if (id == u"master") return m_dolby ? dolby(m_state.masterTitle, s.neteaseDolbyPlaylists()) : s.neteaseQualityMaster();
    if (id == u"guess") return m_dolby ? dolby(m_state.guessTitle, s.neteaseDolbyFeatured()) : s.neteaseHifiGuessSection();
    if (id == u"albums")
        return m_dolby ? dolby(m_state.albumTitle, s.neteaseDolbyAlbums()) : s.neteaseHifiAlbumRecommendations();
    return m_dolby ? dolby(m_state.testDiscTitle, s.neteaseDolbyMusic()) : s.neteaseHifiTestDisc();
}

QVariantList NetEaseHiFiTabController::cardViews(const QList<QJsonObject>& cards) const {
    const QString fallback = NetEaseMusicScreens::textsFor(m_localeName).neteaseHifiGuessSection();
    QVariantList views;
    for (const QJsonObject& c : cards) {
        const QString artist = c.value(u"artist").toString().trimmed();
        QString line = artist;
        // The line is the first non-blank of artist, subtitle and category, then the guess
        // section's title. albumLine prefers the subtitle instead: artist "A" with subtitle "B"
        // gives line "A" and albumLine "B".
        for (const char16_t* key : {u"subtitle", u"category"})
            if (line.isEmpty()) line = c.value(QStringView(key)).toString().trimmed();
        const QString sub = c.value(u"subtitle").toString().trimmed();
        views << QVariantMap{{QStringLiteral("id"), c.value(u"id").toString()},
                             {QStringLiteral("title"), c.value(u"title").toString()},
                             {QStringLiteral("coverUrl"), c.value(u"coverUrl").toString()},
                             {QStringLiteral("songId"), NetEaseMusicHub::cardOf(c).resolvedSongId()},
                             {QStringLiteral("vip"), c.value(u"vipPlayFlag").toBool()},
                             {QStringLiteral("line"), line.isEmpty() ? fallback : line},
                             {QStringLiteral("albumLine"), sub.isEmpty() ? artist : sub}};
    }
    return views;
}

// The list below fixes the order on the page, and sections without cards are left out. The guess
// section's cards are looked up only to decide whether it shows; its row carries an empty list,
// because publishGuess() supplies them separately.
QVariantList NetEaseHiFiTabController::sectionList() const {
    const QList<std::pair<QString, QString>> order{{u"hires"_qs, u"squares"_qs}, {u"master"_qs, u"squares"_qs},
                                                   {u"guess"_qs, u"guess"_qs},   {u"albums"_qs, u"albums"_qs},
                                                   {u"test"_qs, u"squares"_qs}};
    QVariantList out;
    for (const auto& [id, kind] : order) {
        const QList<QJsonObject> cards = sectionCards(id);
        if (cards.isEmpty()) continue;
        out << QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("kind"), kind},
                           {QStringLiteral("title"), sectionTitle(id)},
                           {QStringLiteral("more"), id == u"hires"},
                           {QStringLiteral("cards"), id == u"guess" ? QVariantList() : cardViews(cards)}};
    }
    return out;
}

QStringList NetEaseHiFiTabController::guessTabTitles() const {
    QStringList out;
    for (const auto& tab : m_state.guessTabs) out << tab.title;
    return out;
}

// Refusing indexes outside guessTabs keeps the selection valid, and refusing the current one
// avoids needless republishing.
void NetEaseHiFiTabController::selectGuessTab(int index) {
    if (index < 0 || index >= m_state.guessTabs.size() || index == m_state.selectedGuessIndex) return;
    m_state.selectedGuessIndex = index;
    emit guessChanged();
}

// One of the four known codes on the card itself wins. Otherwise the section holding the card
// decides, with hi-res and master asked before the sub-tab, so a card found in both hi-res and the
// sub-tab gives "hires". An empty result makes playSong() play the song on its own.
QString NetEaseHiFiTabController::songSourceCategory(const QJsonObject& card) const {
    if (m_dolby) return {};
    const QString own = card.value(u"category").toString().trimmed();
    if (own == u"hires" || own == u"surround_sound" || own == u"master_quality" || own == u"high_def_audio") return own;
    if (containsCard(m_state.hiResCards, card)) return QStringLiteral("hires");
    if (containsCard(m_state.masterCards, card)) return QStringLiteral("master_quality");
    // A match here means the selected sub-tab has cards, so guessTabs isn't empty and the clamp's
    // upper bound is at least 0.
    if (containsCard(m_state.currentGuessCards(), card)) {
        switch (std::clamp(m_state.selectedGuessIndex, 0, int(m_state.guessTabs.size()) - 1)) {
        case 1: return QStringLiteral("surround_sound");
        case 2: return QStringLiteral("master_quality");
        case 3: return QStringLiteral("high_def_audio");
        default: return QStringLiteral("hires");
        }
    }
    return {};
}

// The first list that holds the card becomes the play queue, and the selected sub-tab is asked
// first. Album cards aren't searched, so a song found only there gets an empty list and is played
// singly.
QList<QJsonObject> NetEaseHiFiTabController::visibleSongList(const QJsonObject& card) const {
    for (const QList<QJsonObject>& list : {m_state.currentGuessCards(), m_state.hiResCards, m_state.masterCards,
                                           m_state.testDiscCards})
        if (containsCard(list, card)) return list;
    return {};
}

// The card's resourceType picks the action. A card of another kind is still played if it has an
// extSongId: an empty type with extSongId "12" plays, while the same card without it does nothing.
void NetEaseHiFiTabController::tapCard(const QString& sectionId, int index) {
    const QList<QJsonObject> cards = sectionCards(sectionId);
    if (index < 0 || index >= cards.size()) return;
    const QJsonObject card = cards.at(index);
    const QString kind = hifiKindOf(card);
    const QVariantMap c{{QStringLiteral("card"), card.toVariantMap()}};
    if (kind == u"artist") emit openRoute(QStringLiteral("NetEaseArtistDetailPage"), c);
    else if (kind == u"album")
        emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                       {{QStringLiteral("card"), card.toVariantMap()}, {QStringLiteral("isDailyRecommendEntry"), false}});
    else if (kind == u"playlist" || kind == u"toplist" || kind == u"radar")
        emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"), c);
    else if (kind == u"song" || kind == u"songs" || kind == u"track" || kind == u"tracks" ||
             !card.value(u"extSongId").toString().trimmed().isEmpty())
        Async::startDetached(playSong(card), "NetEase hi-fi song play");
}

// The card is taken by value because this coroutine can outlive the local in tapCard(). Category
// and list are read from m_state before the first co_await, so they match the sections as they
// were when tapped.
QCoro::Task<> NetEaseHiFiTabController::playSong(QJsonObject card) {
    QPointer<NetEaseHiFiTabController> self(this);
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    const NetEaseQueueCard song = NetEaseMusicHub::cardOf(card);
    const QString title = card.value(u"title").toString();
    qCInfo(lcUi).noquote() << QStringLiteral("[NetEaseHiFiTab] guess song tap -> title=%1, resourceType=%2, cardId=%3, extSongId=%4, resolvedSongId=%5")
                                  .arg(title, card.value(u"resourceType").toString(), song.id, song.songId,
                                       song.resolvedSongId());
    if (song.resolvedSongId().isEmpty() || !control) {
        qCInfo(lcUi).noquote() << QStringLiteral("[NetEaseHiFiTab] skip play: empty songId for title=") + title;
        emit toast(s.neteaseSongIdMissingCannotPlay());
        co_return;
    }
    const QString category = songSourceCategory(card);
    const QList<QJsonObject> list = visibleSongList(card);
    Outcome<> played;
    // A snapshot play needs both a category and a list. Dolby songs have no category, so they take
    // the first branch.
    if (category.isEmpty() || list.isEmpty()) {
        played = co_await control->playSingleFromCard(song);  // the legacy single play
    } else {
        QList<NetEaseQueueCard> cards;
        // The whole list is converted, not just the tapped card, so the player receives the song
        // together with its neighbours.
        for (const QJsonObject& c : list) cards << NetEaseMusicHub::cardOf(c);
        const QString heading = category == u"hires"            ? s.neteaseHifiHiResExclusive()
                                : category == u"surround_sound" ? s.neteaseQualityImmersive()
                                : category == u"master_quality" ? s.neteaseQualityMaster()
                                : category == u"high_def_audio" ? s.neteaseQualityHiFi()
                                                                : s.neteaseHifiGuessSection();
        played = co_await control->playHifiSongFromSnapshot(song, cards, category, heading);
    }
    // The tab may have gone while the command was awaited, and emitting needs a live object. On
    // failure the command's own message is preferred to the general text.
    if (!self) co_return;
    emit toast(played ? s.neteasePlayCommandSent()
                      : (played.message().isEmpty() ? s.neteaseSinglePlayFailed() : played.message()));
}

void NetEaseHiFiTabController::openSongMore(const QString& sectionId, int index) {
    const QList<QJsonObject> cards = sectionCards(sectionId);
    if (index < 0 || index >= cards.size()) return;
    const QJsonObject card = cards.at(index);
    QString artist = card.value(u"artist").toString().trimmed();
    if (artist.isEmpty()) artist = card.value(u"subtitle").toString().trimmed();
    // extSongId is preferred to the card's id: id "7" with extSongId "12" hands over "12". The
    // subtitle can stand in for the artist above, and then it also turns canViewArtist on.
    const QString ext = card.value(u"extSongId").toString();
    emit songActionsRequested({{QStringLiteral("title"), card.value(u"title").toString()},
                               {QStringLiteral("subtitle"), artist},
                               {QStringLiteral("coverUrl"), card.value(u"coverUrl").toString()},
                               {QStringLiteral("songId"), ext.isEmpty() ? card.value(u"id").toString() : ext},
                               {QStringLiteral("canViewArtist"), !artist.isEmpty()}});
}
#include "moc_netease_hifi_tab_controller.cpp"
