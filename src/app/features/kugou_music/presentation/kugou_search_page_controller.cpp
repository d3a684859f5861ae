#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/search_play_commands.h"
#include "domain/playback/playback_rules.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "platform/preferences_plugin.h"
#include "providers/music_provider.h"

// The result list's rows: the page decides every page itself and shows its
// whole list at once; rows already shown are kept in place, so the view keeps
// its place when a further page or a refresh lands.
class KugouSearchRows final : public PagedListModel {
public:
    explicit KugouSearchRows(QObject* owner) : PagedListModel(KugouSearchPageRules::rowFields(), owner) {
        setViewMayFetch(false);
    }
    void show(const QList<QVariantMap>& rows) {
        reload();
        applyPage(generation(), 0, rows, false);
    }

protected:
    void requestPage(int, int, quint64) override {}
};

namespace {
const QString kKugouSearchFailed = QStringLiteral("搜索失败，请稍后重试");
}  // namespace

KugouSearchPageController::KugouSearchPageController(QObject* parent)
    : QObject(parent), m_model(new KugouSearchRows(this)) {}

KugouSearchPageController::~KugouSearchPageController() = default;

PagedListModel* KugouSearchPageController::model() const { return m_model; }

void KugouSearchPageController::useRootPieces(Clock* clock, PreferencesPlugin* preferences, KeepQueuePlay keepQueuePlay) {
    m_clock = clock;
    m_preferences = preferences;
    m_keepQueuePlay = std::move(keepQueuePlay);
}

KugouMineServices* KugouSearchPageController::services() const { return m_services; }

MusicProvider* KugouSearchPageController::music() const { return m_music; }

void KugouSearchPageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    disconnect(m_deviceConnection);
    m_services = services;
    // A list play stays unconfirmed while the player polls it: its row shows as preparing meanwhile.
    if (KugouMusicDeviceControlService* device = services ? services->links().device : nullptr)
        m_deviceConnection = connect(device, &KugouMusicDeviceControlService::pendingPlaybackChanged, this, [this] { markRows(); });
    emit changed();
}

void KugouSearchPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    disconnect(m_musicConnection);
    m_music = music;
    // The awaited confirmation lapses with time as well as with the player's reports.
    if (music) m_musicConnection = connect(music, &MusicProvider::progressChanged, this, [this] { markRows(); });
    emit changed();
}

void KugouSearchPageController::setState(const std::function<void()>& change) {
    change();
    emit stateChanged();
}

void KugouSearchPageController::start() {
    const KugouMineServices::RootPieces root = m_services ? m_services->rootPieces() : KugouMineServices::RootPieces{};
    if (!m_clock) m_clock = root.clock;
    if (!m_preferences) m_preferences = root.preferences;
    if (!m_keepQueuePlay && root.searchPlay)
        m_keepQueuePlay = [play = root.searchPlay](QJsonObject item, QString requestId, QString source) {
            return play->playSearchSongKeepingQueue(std::move(item), std::move(requestId), std::move(source));
        };
    if (m_clock && !m_feedback) {
        m_feedback = new StreamingPlayFeedback(*m_clock, this);
        connect(m_feedback, &StreamingPlayFeedback::changed, this, [this] { markRows(); });
        connect(m_feedback, &StreamingPlayFeedback::failed, this, &KugouSearchPageController::hint);
    }
    if (m_clock && !m_hintTimer) {
        m_hintTimer = m_clock->createTimer(this);
        m_hintTimer->setSingleShot(true);
        connect(m_hintTimer.get(), &ClockTimer::timeout, this,
                [this] { Async::startDetached(runHints(m_pendingHint), "kugou search tips"); });
    }
    if (m_preferences) {
        m_history = Rules::readHistory(m_preferences->value(Rules::kHistoryKey).toString());
        emit historyChanged();
    }
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::search));
}

quint64 KugouSearchPageController::bumpSerial() {
    ++m_serial;
    // The request that owned the loading flags is void now.
    if (m_loadingFirstPage || m_loadingMore)
        setState([this] { m_loadingFirstPage = m_loadingMore = false; });
    return m_serial;
}

void KugouSearchPageController::cancelHints() {
    if (m_hintTimer) m_hintTimer->stop();
    bumpSerial();
}

void KugouSearchPageController::inputChanged(const QString& text) {
    if (m_fieldText != text) {
        m_fieldText = text;
        emit fieldTextChanged();
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        cancelHints();
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
            m_hints.clear();
            m_items.clear();
            m_errorText.clear();
        });
        showRows();
        return;
    }
    if (t != m_keyword || m_items.isEmpty()) {
        m_pendingHint = t;
        if (m_hintTimer) m_hintTimer->start(Rules::kHintDelayMs);
        return;
    }
    if (m_hintTimer) m_hintTimer->stop();
    setState([this] {
        m_showHints = false;
        m_hints.clear();
    });
}

void KugouSearchPageController::clearInput() {
    emit fieldTextAsked(QString());
    inputChanged(QString());
    emit focusFieldAsked();
}

QCoro::Task<> KugouSearchPageController::runHints(QString text) {
    QPointer<KugouSearchPageController> self(this);
    const QString t = text.trimmed();
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    if (t.isEmpty() || !catalogue) co_return;
    const quint64 serial = bumpSerial();
    const auto tips = co_await catalogue->fetchSearchTips(t);
    if (!self) co_return;
    if (serial != m_serial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped older suggestions");
        co_return;
    }
    if (m_fieldText.trimmed() != t || t == m_keyword) co_return;
    setState([&] {
        // A failed or empty answer offers the typed text itself.
        m_hints = tips && !tips->isEmpty() ? *tips : QStringList{t};
        m_showHints = true;
    });
}

QVariantList KugouSearchPageController::highlightSpans(const QString& suggestion) const {
    return Rules::highlightSpans(suggestion, m_fieldText);
}

void KugouSearchPageController::submitField() { submit(m_fieldText, KugouBiElement::search); }

void KugouSearchPageController::submitHint(int index) {
    if (index >= 0 && index < m_hints.size()) submit(m_hints.at(index), KugouBiElement::sug);
}

void KugouSearchPageController::submitHistory(int index) {
    if (index >= 0 && index < m_history.size()) submit(m_history.at(index), KugouBiElement::searchHistory);
}

int KugouSearchPageController::keywordMax() const { return Rules::kKeywordMax; }

void KugouSearchPageController::submit(const QString& text, const KugouBiElement& element) {
    const QString k = Rules::cleanKeyword(text);
    emit keyboardDismissAsked();
    cancelHints();
    if (k.isEmpty()) {
        setState([this] {
            m_keyword.clear();
            m_hasSearched = false;
            m_showHints = false;
            m_items.clear();
        });
        showRows();
        return;
    }
    if (m_fieldText.trimmed() != k) {
        m_fieldText = k;
        emit fieldTextChanged();
        emit fieldTextAsked(k);
    }
    reportClick(KugouBiPage::search, element);
    KugouMusicHomeService* home = m_services ? m_services->links().home : nullptr;
    m_requestId = home ? home->createSearchRequestId() : QString();
    setState([&] {
        m_keyword = k;
        m_tab = Rules::Composite;
        m_hasSearched = true;
        m_showHints = false;
        m_hints.clear();
    });
    saveHistory(k);
    requestSearch(true);
}

void KugouSearchPageController::saveHistory(const QString& keyword) {
    if (keyword.trimmed().isEmpty()) return;
    m_history = Rules::withKeyword(m_history, keyword);
    emit historyChanged();
    if (m_preferences) m_preferences->setValue(Rules::kHistoryKey, m_history.join(Rules::kHistorySeparator));
}

void KugouSearchPageController::clearHistory() {
    m_history.clear();
    emit historyChanged();
    if (m_preferences) m_preferences->remove(Rules::kHistoryKey);
}

void KugouSearchPageController::selectTab(int tab) {
    if (tab < Rules::Composite || tab > Rules::Singers) return;
    emit keyboardDismissAsked();
    if (tab != m_tab) {
        reportClick(KugouBiPage::searchResult, Rules::elementOfTab(Rules::Tab(tab)));
        setState([&] {
            m_tab = tab;
            m_items.clear();
            m_nextPage = 1;
            m_hasMore = false;
            m_errorText.clear();
        });
        showRows();
    }
    requestSearch(true);
}

void KugouSearchPageController::openMoreTab(const QString& kind) { selectTab(Rules::tabOfKind(kind)); }

void KugouSearchPageController::refresh() { requestSearch(true, true); }

void KugouSearchPageController::retry() { requestSearch(true); }

void KugouSearchPageController::loadMore() { requestSearch(false); }

void KugouSearchPageController::requestSearch(bool reset, bool fromRefresh) {
    if (m_keyword.trimmed().isEmpty()) return;
    // A reset always starts at once: the newest request owns the flags.
    if (!reset && (m_loadingFirstPage || m_loadingMore || !m_hasMore)) return;
    const quint64 serial = reset ? ++m_serial : m_serial;
    const int page = reset ? 1 : m_nextPage;
    setState([&] {
        if (reset) {
            m_loadingFirstPage = !fromRefresh;
            m_loadingMore = false;
            if (!fromRefresh) m_items.clear();
            m_nextPage = 1;
            m_hasMore = false;
        } else {
            m_loadingMore = true;
        }
        m_showHints = false;
        m_errorText.clear();
    });
    if (reset && !fromRefresh) showRows();
    Async::startDetached(runSearch(serial, Rules::Tab(m_tab), page, reset), "kugou search page");
}

QCoro::Task<> KugouSearchPageController::runSearch(quint64 serial, Rules::Tab tab, int page, bool reset) {
    QPointer<KugouSearchPageController> self(this);
    const QString keyword = m_keyword;
    const QString requestId = m_requestId;
    const auto answer = co_await fetchPage(tab, page, keyword, requestId);
    if (!self) co_return;
    if (serial != m_serial) {
        qCInfo(lcUi).noquote() << QStringLiteral("[KugouSearch] dropped an older answer: tab=") + Rules::logTabName(tab) +
                                      QStringLiteral(", page=") + QString::number(page);
        co_return;
    }
    if (!answer) {
        setState([&] {
            m_loadingFirstPage = m_loadingMore = false;
            m_errorText = Rules::normalizeError(answer.error(), kKugouSearchFailed);
        });
        co_return;
    }
    const QList<QVariantMap> previous = reset ? QList<QVariantMap>() : m_items;
    setState([&] {
        if (reset) {
            m_items = answer->rows;
            m_nextPage = answer->hasMore ? 2 : 1;
        } else {
            m_items.append(answer->rows);
            if (!answer->rows.isEmpty()) ++m_nextPage;
        }
        m_hasMore = answer->hasMore && !answer->rows.isEmpty();
        m_loadingFirstPage = m_loadingMore = false;
        m_errorText.clear();
    });
    qCInfo(lcUi).noquote() << Rules::logLine({tab, keyword, requestId, page, answer->rawReturned, answer->total,
                                              answer->hasMore, previous, answer->rows, int(m_items.size())});
    showRows();
    if (!reset) co_return;
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr) {
        KugouBiReportService::fireAndForget(bi->reportPageExposure(KugouBiPage::searchResult));
        KugouBiReportService::fireAndForget(
            bi->reportSearch(keyword, requestId, Rules::resultIds(answer->rows), Rules::urlPath(tab)));
    }
}

QCoro::Task<Expected<KugouSearchPageController::PageAnswer, QString>> KugouSearchPageController::fetchPage(
    Rules::Tab tab, int page, QString keyword, QString requestId) {
    using Out = Expected<PageAnswer, QString>;
    const KugouMineServices::Links links = m_services ? m_services->links() : KugouMineServices::Links{};
    if (!links.home || !links.catalogue) co_return Out::failure(kKugouSearchFailed);
    using Kind = KugouSearchService::Kind;
    PageAnswer out;
    if (tab == Rules::Composite) {
        const auto composite = co_await links.catalogue->fetchSearchComposite(keyword, requestId);
        if (!composite) co_return Out::failure(composite.message());
        // The singers are a part of their own: without them the tab still shows.
        const auto singers = co_await links.home->fetchSearch(Kind::Singers, keyword, Rules::kPageSize, 1, requestId);
        QList<QVariantMap> songs, albums, playlists, singerRows;
        for (const KugouPlaylistSongDto& s : composite->songs) songs.append(Rules::songRow(s));
        for (const QJsonObject& a : composite->albums) albums.append(Rules::albumRow(a));
        for (const KugouSearchPlaylistDto& p : composite->playlists) playlists.append(Rules::playlistRow(p));
        if (singers)
            for (const QJsonObject& s : singers->items) singerRows.append(Rules::singerRow(s));
        Rules::appendSection(out.rows, QStringLiteral("song"), QStringLiteral("查看更多歌曲"), songs);
        Rules::appendSection(out.rows, QStringLiteral("album"), QStringLiteral("查看更多专辑"), albums);
        Rules::appendSection(out.rows, QStringLiteral("playlist"), QStringLiteral("查看更多歌单"), playlists);
        Rules::appendSection(out.rows, QStringLiteral("singer"), QStringLiteral("查看更多歌手"), singerRows);
        co_return Out::success(out);
    }
    if (tab == Rules::Playlists) {
        const auto found = co_await links.catalogue->fetchSearchPlaylists(keyword, page, requestId);
        if (!found) co_return Out::failure(found.message());
        for (const KugouSearchPlaylistDto& p : found->items) out.rows.append(Rules::playlistRow(p));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    } else {
        const Kind kind = tab == Rules::Songs ? Kind::Songs : tab == Rules::Albums ? Kind::Albums : Kind::Singers;
        const auto found = co_await links.home->fetchSearch(kind, keyword, Rules::kPageSize, page, requestId);
        if (!found) co_return Out::failure(found.message());
        if (kind == Kind::Songs)
            for (const KugouPlaylistSongDto& s : found->songRecords) out.rows.append(Rules::songRow(s));
        else
            for (const QJsonObject& item : found->items)
                out.rows.append(kind == Kind::Albums ? Rules::albumRow(item) : Rules::singerRow(item));
        out.total = found->total;
        out.rawReturned = found->rawCount;
    }
    out.hasMore = Rules::hasMore(page, out.total, out.rawReturned);
    co_return Out::success(out);
}

void KugouSearchPageController::showRows() {
    m_model->show(m_items);
    markRows();
}

void KugouSearchPageController::markRows() {
    const MusicProvider* music = m_music;
    std::optional<PlaybackReads> reads;
    bool awaiting = false;
    QString current;
    const KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (music) {
        reads.emplace(music->reads());
        awaiting = reads->isHandOverAwaitingConfirmation() || (device && device->hasPendingPlayback());
        if (const auto& info = music->state().app.thirdPartyMusicInfo; info && KugouTrackIdentity::ownsTrack(*info))
            current = KugouTrackIdentity::songId(*info).value_or(QString()).trimmed();
    }
    // A keep-queue play ends its pending mark once the player reports the song and has confirmed it.
    if (m_feedback && music && music->isPlaying() && !awaiting && !current.isEmpty()) m_feedback->followPlayer(current);
    const QString keepQueuePending = m_feedback ? m_feedback->pendingId() : QString();
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QVariantMap row = m_model->rowAt(i);
        QString mark;
        if (reads && row.value("kind").toString() == u"song") {
            const QString id = row.value("recordId").toString();
            const QString name = row.value("name").toString().isEmpty() ? row.value("title").toString() : row.value("name").toString();
            mark = Rules::markOf({id, !id.isEmpty() && reads->isCurrentSongMatch(row.value("singer").toString(), name, id),
                                  awaiting, m_preparingSongId, current});
            if (!keepQueuePending.isEmpty() && id == keepQueuePending) mark = QStringLiteral("preparing");
        }
        const bool playing = mark == u"playing", preparing = mark == u"preparing";
        if (row.value("playing").toBool() != playing) m_model->setField(i, QStringLiteral("playing"), playing);
        if (row.value("preparing").toBool() != preparing) m_model->setField(i, QStringLiteral("preparing"), preparing);
    }
}

void KugouSearchPageController::reportClick(const KugouBiPage& page, const KugouBiElement& element) const {
    if (KugouBiReportService* bi = m_services ? m_services->links().bi : nullptr)
        KugouBiReportService::fireAndForget(bi->reportPageClick(page, element));
}

QCoro::Task<> KugouSearchPageController::ensureRuntimeAuth() {
    KugouAuthService* auth = m_services ? m_services->links().auth : nullptr;
    if (m_runtimeAuthReady || !auth) co_return;
    QPointer<KugouSearchPageController> self(this);
    co_await auth->restoreFromStorageIfNeeded();
    if (self) m_runtimeAuthReady = true;
}
#include "moc_kugou_search_page_controller.cpp"
