/*
 * Turns the Kugou home provider's state into rows, view names and actions for the category tab,
 * the curated album tab and its filter sheet. The shared base relays the provider's change signal
 * as its own, and the category and filter controllers and the curated row rebuild their models
 * from the state whenever it fires. User actions go the other way: loads run as detached tasks,
 * while pages to open and texts to show leave as signals. The filter sheet edits a private copy of
 * the selection, which opened fills and confirm hands back.
 */
#include "features/kugou_music/presentation/kugou_browse_tab_controllers.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "features/kugou_music/presentation/kugou_section_cards.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include <QPointer>

void KugouSectionTabBase::setSection(KugouMusicPageController* section) {
    if (m_section == section) return;
    // Both the old provider's and the old section's connections go before the pointer changes;
    // otherwise a section left behind would still drive this tab.
    disconnect(m_changed);
    if (m_section) disconnect(m_section, nullptr, this, nullptr);
    m_section = section;
    // Runs on each section state change because the provider behind the section may have come,
    // gone or been replaced. The previous connection is dropped first, so one provider change is
    // never relayed twice.
    auto hook = [this] {
        disconnect(m_changed);
        if (KugouMusicHomeProvider* p = provider())
            m_changed = connect(p, &KugouMusicHomeProvider::changed, this, &KugouSectionTabBase::changed);
        emit changed();
    };
    if (m_section) connect(m_section, &KugouMusicPageController::sectionStateChanged, this, hook);
    // Run once by hand so that the rows match the new section at once. With a null section it
    // still emits changed, which lets the models empty themselves.
    hook();
    emit sectionChanged();
}

const KugouMusicHomeProvider::State& KugouSectionTabBase::state() const {
    static const KugouMusicHomeProvider::State empty;
    return provider() ? provider()->state() : empty;
}

// --- categories ---

QString KugouCategoryTabController::view() const {
    const auto& s = state();
    // The order of the tests decides: categories already held win over loading and failure, so a
    // reload keeps the grid on screen. A missing provider counts as loading, and an error of
    // blanks alone falls through to "empty".
    if (!s.categories.isEmpty()) return QStringLiteral("grid");
    if (s.isCategoryLoading || !provider()) return QStringLiteral("loading");
    if (s.categoryError && !s.categoryError->trimmed().isEmpty()) return QStringLiteral("error");
    return QStringLiteral("empty");
}

KugouCategoryTabController::KugouCategoryTabController(QObject* parent) : KugouSectionTabBase(parent) {
    const auto sync = [this] {
        QList<StreamingRow> rows;
        for (const KugouCategoryItem& c : state().categories) rows << KugouSectionCards::rowOf(KugouSectionCards::categoryOf(c));
        m_categories.setRows(std::move(rows));
    };
    // Connected in the constructor, so the rows are rebuilt before slots that connect later hear
    // of the same change.
    connect(this, &KugouSectionTabBase::changed, this, sync);
    sync();
}

QString KugouCategoryTabController::errorText() const { return state().categoryError.value_or(QString()).trimmed(); }

void KugouCategoryTabController::reload() {
    if (KugouMusicHomeProvider* p = provider()) Async::startDetached(p->loadCategoryList(true), "kugou categories reload");
}

void KugouCategoryTabController::open(int index) {
    const auto& list = state().categories;
    // The index comes from QML and the list may have changed since the card was drawn, so a stale
    // index is ignored.
    if (index < 0 || index >= list.size()) return;
    const KugouCategoryItem& c = list.at(index);
    emit openRoute(QStringLiteral("KugouCategoryDetailPage"),
                   {{"categoryId", c.id}, {"categoryName", c.title}, {"categoryImagePath", c.imagePath}});
}

QVariantMap KugouCategoryTabController::spacing(double width) {
    const auto g = KugouSectionRules::categoryGrid(width);
    return {{"side", g.side}, {"top", g.top}, {"row", g.row}, {"column", g.column}};
}

// --- curated albums ---

QVariantMap KugouCuratedTabController::gridGeometry(double width, double textScale) {
    const auto g = KugouSectionRules::curatedGrid(width, textScale);
    return {{"columns", g.columns}, {"cellWidth", g.cellWidth}, {"cellHeight", g.cellHeight},
            {"cardWidth", g.cardWidth}, {"cardHeight", g.cardHeight}};
}

QString KugouCuratedTabController::view() const {
    StreamingListPage* page = grid();
    // Either source is enough: the provider's row may be filled while the grid has no page yet,
    // and the other way round.
    const bool content = !state().perfectionAlbums.isEmpty() || (page && page->rows()->rowCount() > 0);
    return content ? QStringLiteral("content") : QStringLiteral("state");
}

KugouCuratedTabController::KugouCuratedTabController(QObject* parent) : KugouSectionTabBase(parent) {
    const auto sync = [this] {
        QList<StreamingRow> rows;
        for (const KugouCollectionItem& i : state().perfectionAlbums) rows << KugouSectionCards::rowOf(KugouSectionCards::cardOf(i));
        m_rowAlbums.setRows(std::move(rows));
    };
    connect(this, &KugouSectionTabBase::changed, this, sync);
    // The grid's first page coming or going turns the view.
    connect(this, &KugouSectionTabBase::sectionChanged, this, [this] {
        // The grid belongs to the section, so its load state is hooked anew with each section.
        // Relaying it as changed makes view be read again when the grid's row count turns from
        // zero.
        disconnect(m_gridChanged);
        if (StreamingListPage* page = grid())
            m_gridChanged = connect(page->state(), &StreamingLoadState::changed, this, &KugouSectionTabBase::changed);
    });
    sync();
}

QString KugouCuratedTabController::filterLabel() const { return provider() ? provider()->featuredAlbumFilterLabel() : QString(); }
bool KugouCuratedTabController::filterActive() const { return provider() && provider()->hasFeaturedAlbumFilters(); }

void KugouCuratedTabController::openAlbum(const KugouCollectionItem& item) {
    // The album page's properties are optional: without them the user gets a message and no route
    // is opened.
    if (const auto props = KugouSectionCards::albumPage(item, item.albumId.value_or(QString())))
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"), *props);
    else
        emit message(QStringLiteral("专辑信息缺失，暂时无法打开"));
}

void KugouCuratedTabController::openRowAlbum(int index) {
    const auto& list = state().perfectionAlbums;
    if (index >= 0 && index < list.size()) openAlbum(list.at(index));
}

void KugouCuratedTabController::openGridAlbum(int index) {
    StreamingListPage* page = grid();
    const StreamingRow* row = page ? page->rows()->rowAt(index) : nullptr;
    if (!row) return;
    // The opening holds a route or a hint. The route wins, and when both are empty nothing
    // happens.
    const KugouPageActions::Opening opening = KugouPageActions::albumPage(*row);
    if (!opening.route.isEmpty()) emit openRoute(opening.route, opening.properties);
    else if (!opening.hint.isEmpty()) emit message(opening.hint);
}

void KugouCuratedTabController::playRowAlbum(int index) {
    const auto& list = state().perfectionAlbums;
    if (index < 0 || index >= list.size()) return;
    const KugouCollectionItem item = list.at(index);
    const QString id = item.albumId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        emit message(QStringLiteral("专辑信息缺失，暂时无法播放"));
        return;
    }
    // A missing or blank singer name falls back to the subtitle for the card's artist line.
    const QString artist = item.singerName && !item.singerName->trimmed().isEmpty() ? *item.singerName : item.subtitle;
    const KugouDeviceCard card = KugouDeviceCard::album(id, item.title, artist, item.coverUrl);
    const KugouDeviceSource source{QStringLiteral("album"), id, item.title, {}};
    KugouMusicDeviceControlService* device = section() && section()->service() ? section()->service()->deviceControl() : nullptr;
    // The callback captures its card, source and texts by value, so it doesn't lean on the
    // provider's list, which a reload can replace.
    KugouSectionCards::play(device, this,
                            [card, source, title = item.title, cover = item.coverUrl](KugouMusicDeviceControlService& d) {
                                return d.playCollection(card, title, cover, source);
                            },
                            QStringLiteral("专辑播放失败"), KugouSectionCards::sayer(this));
}

void KugouCuratedTabController::refresh() {
    KugouMusicHomeProvider* p = provider();
    StreamingListPage* page = grid();
    // A second pull while one is under way is ignored, so m_refreshes is either 0 or 1.
    if (!p || !page || m_refreshes > 0) return;
    // The pull ends with the home's row; the grid shows its own first page's load.
    m_refreshes = 1;
    emit changed();
    // The lambda captures nothing and takes its state as parameters on purpose: parameters are
    // kept in the coroutine's frame, while captures would die with the lambda object when refresh
    // returns. The QPointer covers a tab destroyed before the load ends.
    auto run = [](QPointer<KugouCuratedTabController> self, QCoro::Task<> load) -> QCoro::Task<> {
        co_await std::move(load);
        if (self && --self->m_refreshes >= 0) emit self->changed();
    };
    Async::startDetached(run(this, p->loadHomeRecommend(true)), "kugou curated refresh home");
    page->reload();
}

// --- the filter sheet ---

QList<KugouFeaturedAlbumTagGroupDto> KugouCuratedFilterController::shownGroups() const {
    // Groups without tags are left out here once, so the view name, the rows and both toggles
    // agree on which groups exist.
    QList<KugouFeaturedAlbumTagGroupDto> out;
    for (const auto& g : state().featuredAlbumTagGroups)
        if (!g.tags.isEmpty()) out << g;
    return out;
}

QString KugouCuratedFilterController::view() const {
    const auto groups = shownGroups();
    if (!groups.isEmpty()) return QStringLiteral("groups");
    return state().isFeaturedAlbumTagsLoading ? QStringLiteral("loading") : QStringLiteral("empty");
}

bool KugouCuratedFilterController::expanded(const KugouFeaturedAlbumTagGroupDto& group) const {
    // A flag, once given, is never worked out again while the sheet is open.
    auto it = m_expanded.find(group.typeId);
    // The default depends on the selection at the first look, so picking a tag later doesn't fold
    // or unfold its group. The lookup stores its result, which is why the map is mutable.
    if (it == m_expanded.end()) it = m_expanded.insert(group.typeId, KugouSectionRules::shouldDefaultExpand(group, m_selection));
    return *it;
}

KugouCuratedFilterController::KugouCuratedFilterController(QObject* parent) : KugouSectionTabBase(parent) {
    connect(this, &KugouSectionTabBase::changed, this, &KugouCuratedFilterController::syncGroups);
}

void KugouCuratedFilterController::syncGroups() {
    QList<StreamingRow> rows;
    for (const auto& g : shownGroups()) {
        const bool open = expanded(g);
        const bool toggle = g.tags.size() > KugouSectionRules::kCollapsedTagCount;
        const QStringList chosen = KugouSectionRules::selectedOf(m_selection, g.typeId);
        QVariantList chips;
        // With a limit of six, a closed group of nine tags yields six chips and a toggle; a group
        // of exactly six yields them all and no toggle.
        for (int i = 0; i < g.tags.size() && (open || !toggle || i < KugouSectionRules::kCollapsedTagCount); ++i) {
            const auto& t = g.tags.at(i);
            // The chip keeps the tag's id as it came, while the selected test compares the trimmed
            // one.
            chips << QVariantMap{{"id", t.tagId},
                                 {"name", t.tagName.trimmed().isEmpty() ? QStringLiteral("-") : t.tagName.trimmed()},
                                 {"selected", chosen.contains(t.tagId.trimmed())}};
        }
        StreamingRow row;
        row.id = g.typeId;
        row.title = g.tagType.trimmed().isEmpty() ? g.typeId : g.tagType;
        row.record = QVariantMap{{"hasToggle", toggle}, {"expanded", open}, {"chips", chips}};
        rows << row;
    }
    m_groups.setRows(std::move(rows));
}

bool KugouCuratedFilterController::canConfirm() const { return view() != u"loading"; }

bool KugouCuratedFilterController::canReset() const {
    if (!canConfirm()) return false;
    // An entry with an empty tag list is no choice, so a selection that merely has entries is not
    // yet something to reset.
    for (const auto& entry : m_selection)
        if (!entry.second.isEmpty()) return true;
    return false;
}

void KugouCuratedFilterController::opened() {
    // The selection has to be in place and the old flags gone before changed fires, because that
    // signal rebuilds the rows and works out each group's default from the selection.
    m_selection = provider() ? provider()->featuredAlbumFilters() : KugouTagSelection{};
    m_expanded.clear();
    emit changed();
    if (KugouMusicHomeProvider* p = provider(); p && p->state().featuredAlbumTagGroups.isEmpty())
        QMetaObject::invokeMethod(this, [this] {
            // Queued, so the load starts on a later turn of the event loop. The provider is read
            // again there as the section may have changed meanwhile, and the call is dropped if
            // this object is gone.
            if (KugouMusicHomeProvider* p = provider()) Async::startDetached(p->loadFeaturedAlbumTags(), "kugou curated tags");
        }, Qt::QueuedConnection);
}

void KugouCuratedFilterController::toggleTag(const QString& typeId, const QString& tagId) {
    for (const auto& g : shownGroups())
        if (g.typeId == typeId) {
            m_selection = KugouSectionRules::toggleSelection(m_selection, g, tagId);
            emit changed();
            return;
        }
}

void KugouCuratedFilterController::toggleExpanded(const QString& typeId) {
    for (const auto& g : shownGroups())
        if (g.typeId == typeId) {
            // The right side is evaluated first, so an entry that expanded inserts is already
            // there when the index operator takes its reference.
            m_expanded[typeId] = !expanded(g);
            emit changed();
            return;
        }
}

void KugouCuratedFilterController::reset() {
    if (!canReset()) return;
    m_selection.clear();
    // The flags are set to false and not removed: a removed flag would be worked out afresh and
    // could open a group again. The applied filter stays as it is until confirm.
    for (auto it = m_expanded.begin(); it != m_expanded.end(); ++it) *it = false;
    emit changed();
}

void KugouCuratedFilterController::confirm() {
    if (!canConfirm()) return;
    // Entries left without tags are dropped, so the provider receives only groups with a real
    // choice. An empty snapshot is still handed over, which is how a reset filter gets applied.
    KugouTagSelection snapshot;
    for (const auto& entry : m_selection)
        if (!entry.second.isEmpty()) snapshot << entry;
    if (KugouMusicHomeProvider* p = provider()) p->applyFeaturedAlbumFilters(snapshot);
}
#include "moc_kugou_browse_tab_controllers.cpp"
