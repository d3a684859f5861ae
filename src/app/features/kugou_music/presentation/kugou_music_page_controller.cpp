/*
 * Runs one visit to the Kugou section: start() takes a section state from the service, and the
 * curated grid then reads its pages through fetchCurated(). That state exists only after start(),
 * and start() needs the links set first. The tab methods turn index changes into usage reports and
 * share m_lastReported: tabsShown() sets it, tabChanged() compares and moves it, tabsRebuilt()
 * clears it. Reports are skipped when there is no service, but the index is still tracked.
 */
#include "features/kugou_music/presentation/kugou_music_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "core/async/clock.h"
#include "features/kugou_music/application/kugou_screen_models.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "features/kugou_music/presentation/kugou_page_actions.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"

KugouMusicPageController::KugouMusicPageController(QObject* parent)
    : KugouMusicPageController(AppClock::forPages(), parent) {}

// The list page gets this object twice: as its road (the private StreamingListRoad base) and as
// its QObject parent. The source's callback captures `this` and runs only when a page is asked
// for, so m_provider may still be null at this point.
KugouMusicPageController::KugouMusicPageController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_curated(new StreamingListPage(clock, *this,
                                      std::make_unique<KugouListSource>(KugouCatalogueService::kFeaturedPageSize,
                                                                        [this](int index) { return fetchCurated(index); }),
                                      this)) {}

KugouMusicPageController::~KugouMusicPageController() {
    // The state is disposed while it still exists; the unique_ptr deletes it after this body. It
    // is null if start() never ran or found no service.
    if (m_provider) m_provider->dispose();
}

void KugouMusicPageController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

// m_links is a QPointer and reads null once the links object is destroyed, so callers test the
// result each time instead of keeping it.
KugouMusicService* KugouMusicPageController::service() const { return m_links ? m_links->service() : nullptr; }
QObject* KugouMusicPageController::sectionState() const { return m_provider.get(); }
QStringList KugouMusicPageController::tabIds() const { return KugouSectionRules::tabIds(); }
int KugouMusicPageController::mineIndex() const { return KugouSectionRules::mineTabIndex(); }

void KugouMusicPageController::start() {
    if (m_started) return;
    // Set before the service is looked up: a first call without links uses up the one start, and
    // later calls return above.
    m_started = true;
    KugouMusicService* s = service();
    m_provider = s ? s->createHomeProvider() : nullptr;
    emit sectionStateChanged();
    if (!m_provider) return;
    Async::startDetached(m_provider->loadHomeRecommend(), "kugou section recommend");
    Async::startDetached(m_provider->loadCategoryList(), "kugou section categories");
    Async::startDetached(m_provider->loadMineData(), "kugou section mine");
    // With m_curated as the receiver, the connection ends when either object is destroyed. The
    // reload() below asks for the first page without waiting for a filter change.
    connect(m_provider.get(), &KugouMusicHomeProvider::featuredFiltersChanged, m_curated, &StreamingListPage::reload);
    m_curated->reload();
}

StreamingRow KugouMusicPageController::curatedAlbumRow(const KugouFeaturedAlbumDto& album, int index) {
    const KugouCollectionItem item = KugouScreenModels::mapFeaturedAlbum(album, index);
    // Absent, empty and blank values all count as missing: a singerName of " " with the subtitle
    // "X" gives "X".
    const auto first = [](const std::optional<QString>& a, const std::optional<QString>& b) {
        const QString x = a.value_or(QString()).trimmed();
        return x.isEmpty() ? b.value_or(QString()).trimmed() : x;
    };
    StreamingRow row = KugouPageActions::albumRow(item.albumId.value_or(QString()), item.title,
                                                  first(item.singerName, item.subtitle), item.coverUrl,
                                                  first(item.qualityLabel, item.qualityBadge),
                                                  item.publishTime.value_or(QString()), {},
                                                  first(item.intro, item.description), QStringLiteral(" · "));
    // These four fields replace what albumRow() made for display. The id and the record stay, so
    // the album page still receives the unmapped quality text.
    row.title = item.title;
    row.cover = KugouSectionRules::imageSource(item.coverUrl);
    row.quality = KugouSectionRules::qualityIconSource(item.qualityLabel.value_or(QString()));
    row.subtitle = KugouSectionRules::curatedSecondLine(item.subtitle);
    return row;
}

QCoro::Task<Outcome<StreamingPage>> KugouMusicPageController::fetchCurated(int index) {
    QPointer<KugouMusicPageController> self(this);
    if (!m_provider) co_return Outcome<StreamingPage>::failure(OutcomeKind::NotConnected);
    // The list counts pages from 0 and the provider from 1: index 0 reads page 1. The controller
    // may be destroyed during this wait, so `self` is tested before anything else is done.
    const auto read = co_await m_provider->fetchFeaturedAlbums(index + 1);
    if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    if (!read) co_return Outcome<StreamingPage>(read.failure());
    StreamingPage out;
    // Numbers rows across pages: with a page size of N, the fourth row of index 2 gets 2N + 3.
    const int base = index * KugouCatalogueService::kFeaturedPageSize;
    for (int i = 0; i < read->albums.size(); ++i) out.rows << curatedAlbumRow(read->albums.at(i), base + i);
    // A total of zero or less is passed on as -1, not as an empty list.
    out.total = read->total > 0 ? int(read->total) : -1;
    co_return Outcome<StreamingPage>::success(std::move(out));
}

QCoro::Task<Outcome<>> KugouMusicPageController::playRow(StreamingRow, int) {
    co_return Outcome<>::failure(OutcomeKind::Unsupported);
}

QCoro::Task<Outcome<>> KugouMusicPageController::playList() { co_return Outcome<>::failure(OutcomeKind::Unsupported); }

void KugouMusicPageController::tabsShown(int index) {
    m_lastReported = index;
    if (KugouBiReportService* bi = service() ? service()->biReports() : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouSectionRules::biPageOf(index)));
}

void KugouMusicPageController::tabsRebuilt() { m_lastReported.reset(); }

// Going from tab 0 to tab 2 reports a click on page 0 with the element of tab 2, then an exposure
// of page 2. A second call with 2 reports nothing.
void KugouMusicPageController::tabChanged(int index) {
    // Before the tab view is shown (its pages being added) nothing counts as a switch.
    if (!m_lastReported || m_lastReported == index) return;  // the page animation repeats the index
    // Copied before the overwrite, since the click names the page being left.
    const std::optional<int> previous = m_lastReported;
    m_lastReported = index;
    if (KugouBiReportService* bi = service() ? service()->biReports() : nullptr) {
        if (previous)
            KugouBiReportService::fireAndForget(
                bi->reportPageClick(KugouSectionRules::biPageOf(*previous), KugouSectionRules::biElementOf(index)));
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouSectionRules::biPageOf(index)));
    }
    // Queued, so the reload starts from the event loop after this handler has returned; it is
    // dropped if the controller is destroyed first.
    if (index == mineIndex()) QMetaObject::invokeMethod(this, [this] { reloadMine(); }, Qt::QueuedConnection);
}

void KugouMusicPageController::resumed(int index) {
    if (index == mineIndex()) reloadMine();
}

void KugouMusicPageController::searchPressed(int index) {
    if (KugouBiReportService* bi = service() ? service()->biReports() : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageClick(KugouSectionRules::biPageOf(index), KugouBiElement::search));
}

void KugouMusicPageController::reloadMine() {
    if (m_provider) Async::startDetached(m_provider->loadMineData(true, false, true), "kugou mine on select");
}
#include "moc_kugou_music_page_controller.cpp"
