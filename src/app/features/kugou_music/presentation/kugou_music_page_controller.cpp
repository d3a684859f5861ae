#include "features/kugou_music/presentation/kugou_music_page_controller.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"

KugouMusicPageController::KugouMusicPageController(QObject* parent) : QObject(parent) {}

KugouMusicPageController::~KugouMusicPageController() {
    if (m_provider) m_provider->dispose();
}

void KugouMusicPageController::setLinks(KugouAccountLinks* links) {
    if (m_links == links) return;
    m_links = links;
    emit linksChanged();
}

KugouMusicService* KugouMusicPageController::service() const { return m_links ? m_links->service() : nullptr; }
QObject* KugouMusicPageController::sectionState() const { return m_provider.get(); }
QStringList KugouMusicPageController::tabIds() const { return KugouSectionRules::tabIds(); }
int KugouMusicPageController::mineIndex() const { return KugouSectionRules::mineTabIndex(); }

void KugouMusicPageController::start() {
    if (m_started) return;
    m_started = true;
    KugouMusicService* s = service();
    m_provider = s ? s->createHomeProvider() : nullptr;
    emit sectionStateChanged();
    if (!m_provider) return;
    Async::startDetached(m_provider->loadHomeRecommend(), "kugou section recommend");
    Async::startDetached(m_provider->loadCategoryList(), "kugou section categories");
    Async::startDetached(m_provider->loadFeaturedAlbums(), "kugou section curated");
    Async::startDetached(m_provider->loadMineData(), "kugou section mine");
}

void KugouMusicPageController::tabsShown(int index) {
    m_lastReported = index;
    if (KugouBiReportService* bi = service() ? service()->biReports() : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouSectionRules::biPageOf(index)));
}

void KugouMusicPageController::tabsRebuilt() { m_lastReported.reset(); }

void KugouMusicPageController::tabChanged(int index) {
    // Before the tab view is shown (its pages being added) nothing counts as a switch.
    if (!m_lastReported || m_lastReported == index) return;  // the page animation repeats the index
    const std::optional<int> previous = m_lastReported;
    m_lastReported = index;
    if (KugouBiReportService* bi = service() ? service()->biReports() : nullptr) {
        if (previous)
            KugouBiReportService::fireAndForget(
                bi->reportPageClick(KugouSectionRules::biPageOf(*previous), KugouSectionRules::biElementOf(index)));
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouSectionRules::biPageOf(index)));
    }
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
