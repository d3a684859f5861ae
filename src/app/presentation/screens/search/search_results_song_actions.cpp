/*
 * Opens the action menu of a hit and carries out the entry chosen from it. The service flows run
 * detached and hold a shared Host in place of the controller; its callbacks test a QPointer first,
 * so once the page is destroyed they do nothing or give an empty answer. openSheet stores the
 * source and song that chooseSheetEntry reads later, so a choice has an effect only after a sheet
 * with entries has been opened.
 */
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "data/services/search/search_state.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/screens/search/search_tab_services.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"

// A hit's more button asks the hit's service; the services' flows reach the
// page through its host, which stops answering once the page is gone.

class SearchResultsController::Host final : public StreamingSearchHost {
public:
    explicit Host(SearchResultsController* page) : m_page(page), m_clock(page->m_clock) {}
    bool alive() const override { return m_page; }
    QPointer<QObject> page() const override { return m_page.data(); }
    void toast(const QString& key, const QString& text) override {
        if (m_page) emit m_page->toastRequested(key, text);
    }
    void clearPreparing(quint64 generation) override {
        if (m_page) m_page->clearPreparing(generation);
    }
    bool deviceSwitched(quint64 generation) override { return m_page && m_page->fallbackDeviceSwitched(generation); }
    QString keyword() const override { return m_page ? m_page->m_keyword : QString(); }
    QList<QJsonObject> laneRecords(StreamingSearchKind kind) const override {
        // Without a source, as in a host made by host(), there is no lane to read and the list is
        // empty.
        if (!m_page || !m_source) return {};
        // Albums is tab 1 and Artists tab 2; every other kind reads the songs in tab 0.
        const int tab = kind == StreamingSearchKind::Albums ? 1 : kind == StreamingSearchKind::Artists ? 2 : 0;
        return m_page->laneRecords(*m_source, tab);
    }
    Clock& clock() const override { return m_clock; }
    std::optional<ServiceCapabilities> serviceCapabilities() const override {
        return m_page && m_page->m_services ? m_page->m_services->serviceCapabilities() : std::nullopt;
    }
    void resolveServiceCapabilities() override {
        if (m_page && m_page->m_services) m_page->m_services->resolveServiceCapabilities();
    }
    void stageStreamingPlayback(const MusicModel& song, const QString& songId, const QString& requestId) override {
        if (m_page && m_page->m_music)
            m_page->m_music->apply([&](PlaybackRules& r) { r.stageStreamingPlayback(song, songId, requestId); });
    }
    void deferStagedPlaybackFailure(const QString& songId, const QString& message, const QString& requestId) override {
        if (m_page && m_page->m_music)
            m_page->m_music->apply([&](PlaybackRules& r) { r.deferStagedPlaybackFailure(songId, message, requestId); });
    }
    // The source whose lane the flow's records come from.
    std::optional<SearchMusicSource> m_source;

private:
    QPointer<SearchResultsController> m_page;
    Clock& m_clock;  // the page's clock, which outlives the page
};

std::shared_ptr<StreamingSearchHost> SearchResultsController::host() { return hostFor(std::nullopt); }

std::shared_ptr<StreamingSearchHost> SearchResultsController::hostFor(std::optional<SearchMusicSource> source) {
    // Each flow gets a Host of its own, so setting the source for one cannot change the lane that
    // another, still running, reads from.
    auto host = std::make_shared<Host>(this);
    host->m_source = source;
    return host;
}

void SearchResultsController::showMore(const QString& key) {
    if (const auto record = recordHitFor(key)) showRecordMoreOf(record->source, record->item);
    else if (const auto hit = hitFor(key)) showSongMoreOf(hit->source, hit->song);
}

// Local and Spotify hits stop here with nothing shown. For the others the sheet is tried first,
// and the service's own showSongMore flow runs only when the lane offers no entries.
void SearchResultsController::showSongMoreOf(SearchMusicSource source, const MusicModel& song) {
    if (source == SearchMusicSource::Local || source == SearchMusicSource::Spotify) return;
    const QVariantList entries = openSheet(source, song);
    if (!entries.isEmpty()) {
        emit sheetEntriesRequested(entries);
        return;
    }
    Async::startDetached(laneService(source).showSongMore(hostFor(source), song), "search song more");
}

// The source and song are stored only when there are entries, so an empty answer leaves those of
// an earlier sheet in place.
QVariantList SearchResultsController::openSheet(SearchMusicSource source, const MusicModel& song) {
    const QVariantList entries = laneService(source).songSheetEntries(song);
    if (entries.isEmpty()) return entries;
    m_sheetSource = source;
    m_sheetSong = song;
    return entries;
}

// The stored source and song are not cleared here, so a further key acts on the same song until
// openSheet replaces them.
void SearchResultsController::chooseSheetEntry(const QString& key) {
    if (!m_sheetSource) return;
    Async::startDetached(laneService(*m_sheetSource).chooseSongSheetEntry(hostFor(m_sheetSource), m_sheetSong, key),
                         "search sheet entry");
}
