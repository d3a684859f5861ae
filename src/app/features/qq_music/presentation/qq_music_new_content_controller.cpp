/*
 * Shows new songs or albums one filter at a time. Choosing a filter sets m_selected and reloads
 * m_list, whose source calls back into fetchShown(); that answers from m_data or asks the client,
 * then stores the answer, settles the selection and emits changed(). activate() splits by content
 * type: an album leaves through openRoute, a playable song goes to the list page, which comes back
 * to this object as its road to start the play. Rows are addressed by their position in
 * shownItems(), so the page's rows and the kept items have to stay in the same order.
 */
#include "features/qq_music/presentation/qq_music_new_content_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QLocale>

namespace {
// A filter's items as its one page: a song plays from its row, an album opens.
StreamingPage qqNewContentPage(const QList<QqMusicItem>& items) {
    StreamingPage page;
    for (const QqMusicItem& i : items) page.rows.append(QqMusicRows::songRow(i, i.isPlayable(), std::nullopt));
    page.hasMore = false;
    return page;
}
}  // namespace

QqMusicNewContentController::QqMusicNewContentController(QObject* parent)
    : QqMusicNewContentController(AppClock::forPages(), parent) {}

QqMusicNewContentController::QqMusicNewContentController(Clock& clock, QObject* parent)
    : QObject(parent), m_marks(new RegistryRowMarks(this)), m_filterRows(new StreamingRowModel(this)) {
    // The source ignores the page number and cursor it is given: fetchShown() reads m_selected
    // instead and returns a single page.
    m_list = new StreamingListPage(
        clock, *this,
        std::make_unique<QqMusicPageSource>(1, [this](int, QString) { return fetchShown(); }), this);
    m_list->setLocaleName(m_localeName);
    m_list->useMarks(m_marks);
    connect(m_list, &StreamingListPage::said, this, &QqMusicNewContentController::toast);
    // The titles follow the language; the rows change only when they do.
    const auto refresh = [this] {
        // changed() also fires when just the selection moves; the rows then compare equal and the
        // filter model is left alone.
        QList<StreamingRow> rows;
        for (const QqMusicBrowseFilter& f : std::as_const(m_filters)) rows.append(StreamingRow{.id = f.id, .title = ui(f.title)});
        if (rows != m_filterRows->rows()) m_filterRows->setRows(std::move(rows));
    };
    connect(this, &QqMusicNewContentController::changed, this, refresh);
    connect(this, &QqMusicNewContentController::contentTypeChanged, this, refresh);
}

QqMusicNewContentController::~QqMusicNewContentController() = default;

StreamingRowModel* QqMusicNewContentController::model() const { return m_list->rows(); }


void QqMusicNewContentController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    // The list's own pending play marks its row; the player's report ends it.
    QqMusicRows::followPlayer(*m_marks, services, false);
    QqMusicRows::sharePendingPlay(*m_list, services);
    emit servicesChanged();
}

// contentTypeChanged announces the name and the title made from it. Both signals run the title
// refresh, and the second run finds nothing to change.
void QqMusicNewContentController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    m_list->setLocaleName(name);
    emit contentTypeChanged();
    emit changed();
}

// Anything but the exact text "albums" becomes "songs", so "Albums" with a capital gives songs and
// no signal if songs were already set.
void QqMusicNewContentController::setContentType(const QString& type) {
    const QString t = type == u"albums" ? QStringLiteral("albums") : QStringLiteral("songs");
    if (t == m_contentType) return;
    m_contentType = t;
    emit contentTypeChanged();
}

QString QqMusicNewContentController::title() const {
    return ui(m_contentType == u"albums" ? QStringLiteral("最新专辑") : QStringLiteral("最新单曲"));
}

// Empty while nothing is selected or the chosen filter has no kept answer yet, which makes
// activate() and playRow() turn down every index during that time.
QList<QqMusicItem> QqMusicNewContentController::shownItems() const {
    const auto found = m_data.constFind(m_selected);
    return m_selected.isEmpty() || found == m_data.cend() ? QList<QqMusicItem>{} : found->items;
}

QCoro::Task<Outcome<StreamingPage>> QqMusicNewContentController::fetchShown() {
    // The controller can be destroyed while the request is out, so this pointer is checked after
    // the wait before a member is touched.
    QPointer<QqMusicNewContentController> self(this);
    const QString id = m_selected.trimmed();
    // Taken and cleared in one step: a forced reload covers one load, even if that load then
    // fails, and later ones may use kept answers again.
    const bool askAgain = std::exchange(m_askAgain, false);
    if (!askAgain && !id.isEmpty() && m_data.contains(id)) co_return qqNewContentPage(m_data.value(id).items);
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
    // An id that yields no integer leaves the filter unset, and the request then goes out without
    // one, as on the first load, when nothing is selected.
    const std::optional<qint64> number = QqMusicValues::nullableInteger(id);
    const std::optional<int> filter = number ? std::optional<int>(int(*number)) : std::nullopt;
    const Outcome<QqMusicNewContentData> read =
        m_contentType == u"albums" ? co_await client->getNewAlbums(filter) : co_await client->getNewSongs(filter);
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!read.ok()) co_return read.failure();
    const QqMusicNewContentData& d = read.value();
    // The answer may name a filter other than the one asked for; a blank name falls back to the
    // asked id, and if that is empty too nothing is stored.
    const QString resolved = d.selectedFilterId.trimmed().isEmpty() ? id : d.selectedFilterId.trimmed();
    if (!d.filters.isEmpty()) m_filters = d.filters;
    // A late answer is kept for its filter; it is shown only while that filter is still chosen.
    if (!resolved.isEmpty()) {
        m_data.insert(resolved, d);
        // Asked with no selection and answered as "3", the page selects "3". Asked for "3" while
        // the user has moved on to "7", the answer is kept under "3" and "7" stays selected.
        if (m_selected.isEmpty() || m_selected == id) m_selected = resolved;
    }
    emit changed();
    co_return qqNewContentPage(d.items);
}

// The selection has to change before the reload, because fetchShown() reads it as it starts. A
// filter already in m_data then fills the cleared rows without a request.
void QqMusicNewContentController::selectFilter(const QString& id) {
    if (id == m_selected) return;
    m_selected = id;
    emit changed();
    // Another filter's rows never stand under this one's load.
    model()->clear();
    m_list->reload();
}

// The flag must be set before the list reloads, or fetchShown() would return the kept answer
// again.
void QqMusicNewContentController::reload() {
    m_askAgain = true;
    m_list->reload();
}

// The row is checked against the kept items rather than the model, and a song that is not playable
// is passed over silently.
void QqMusicNewContentController::activate(int row) {
    const QList<QqMusicItem> items = shownItems();
    if (row < 0 || row >= items.size()) return;
    const QqMusicItem& item = items.at(row);
    if (m_contentType == u"albums")
        return emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                              {{"item", item.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", false}});
    if (item.isPlayable()) m_list->play(row);
}

QCoro::Task<Outcome<>> QqMusicNewContentController::checkSignIn() { return QqMusicRows::checkSignIn(m_services); }

// The item is looked up by index, not taken from the row passed in, and the whole shown list goes
// along as the queue. That list is a copy held by the coroutine, so choosing another filter during
// the wait does not alter it.
QCoro::Task<Outcome<>> QqMusicNewContentController::playRow(StreamingRow, int index) {
    QPointer<QqMusicNewContentController> self(this);
    QqMusicDeviceControl* control = m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
    const QList<QqMusicItem> items = shownItems();
    if (!control || index < 0 || index >= items.size()) co_return Failure{OutcomeKind::NotConnected, {}};
    Outcome<> answer = co_await QqMusicListingRules::play(*control, items.at(index), items, {.selectedIndex = index});
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return answer;
}

QCoro::Task<Outcome<>> QqMusicNewContentController::playList() { co_return Failure{OutcomeKind::Refused, {}}; }


QString QqMusicNewContentController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}
StreamingSongActions* QqMusicNewContentController::songActions() const { return QqMusicRows::songActions(m_services); }

#include "moc_qq_music_new_content_controller.cpp"
