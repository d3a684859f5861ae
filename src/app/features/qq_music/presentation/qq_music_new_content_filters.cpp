/*
 * Keeps the filters of a new-songs or new-albums list and supplies that list's rows.
 * selectFilter() and reload() prepare m_selected or m_askAgain and then reload the list;
 * fetchShown() reads both as it starts, returns a kept answer from m_data or asks the client, and
 * files the result where filterAnswer() says. changed() follows a new selection or answer and
 * rebuilds the filter titles.
 */
#include "features/qq_music/presentation/qq_music_new_content_filters.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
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

// Depends on its arguments alone. Shown "", asked "", named "5" gives "5" for both; shown "7",
// asked "3", named "" keeps the answer under "3" and leaves "7" shown.
QqMusicNewContentFilters::FilterAnswer QqMusicNewContentFilters::filterAnswer(const QString& shown, const QString& asked,
                                                                           const QString& named) {
    const QString keptAs = named.trimmed().isEmpty() ? asked : named.trimmed();
    // With no filter asked or named there is no key to keep the answer under, and the selection
    // stays as it was.
    if (keptAs.isEmpty()) return {{}, shown};
    return {keptAs, shown.isEmpty() || shown == asked ? keptAs : shown};
}

// The content type is read once here, so m_albums holds for the object's whole life.
QqMusicNewContentFilters::QqMusicNewContentFilters(StreamingListPage& list, const StreamingListOpening& opening)
    : QObject(opening.owner), m_list(list), m_services(opening.servicesOf<QqMusicPageServices>()), m_page(opening.owner),
      m_albums(opening.values<QqMusicNewContentGiven>().contentType == u"albums"), m_filterRows(new StreamingRowModel(this)) {
    // The titles follow the language; the rows change only when they do.
    connect(this, &QqMusicNewContentFilters::changed, this, &QqMusicNewContentFilters::refreshTitles);
    if (opening.owner)
        connect(opening.owner, &StreamingListController::localeNameChanged, this, &QqMusicNewContentFilters::refreshTitles);
}

// The locale is read from the page at each call, so a language change needs no copy here; once the
// page is gone the name is empty.
void QqMusicNewContentFilters::refreshTitles() {
    const QString localeName = m_page ? m_page->localeName() : QString();
    QList<StreamingRow> rows;
    for (const QqMusicBrowseFilter& f : std::as_const(m_filters))
        rows.append(StreamingRow{.id = f.id, .title = localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), f.title)});
    if (rows != m_filterRows->rows()) m_filterRows->setRows(std::move(rows));
}

QList<QqMusicItem> QqMusicNewContentFilters::shownItems() const {
    const auto found = m_data.constFind(m_selected);
    return m_selected.isEmpty() || found == m_data.cend() ? QList<QqMusicItem>{} : found->items;
}

// The selection is copied before the request, since it may change during the wait and
// filterAnswer() needs the id that was really asked.
QCoro::Task<Outcome<StreamingPage>> QqMusicNewContentFilters::fetchShown() {
    QPointer<QqMusicNewContentFilters> self(this);
    const QString id = m_selected.trimmed();
    const bool askAgain = std::exchange(m_askAgain, false);
    if (!askAgain && !id.isEmpty() && m_data.contains(id)) co_return qqNewContentPage(m_data.value(id).items);
    QqMusicPageServices* services = m_services;
    QqMusicClient* client = services && services->service() ? services->service()->client() : nullptr;
    if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
    const std::optional<qint64> number = QqMusicValues::nullableInteger(id);
    const std::optional<int> filter = number ? std::optional<int>(int(*number)) : std::nullopt;
    const Outcome<QqMusicNewContentData> read = m_albums ? co_await client->getNewAlbums(filter) : co_await client->getNewSongs(filter);
    // The object may have been destroyed during the wait; nothing below may touch its members
    // then.
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!read.ok()) co_return read.failure();
    const QqMusicNewContentData& d = read.value();
    // An answer without filters leaves the earlier ones standing, so the choices do not vanish.
    if (!d.filters.isEmpty()) m_filters = d.filters;
    // A late answer is kept for its filter; it is shown only while that filter is still chosen.
    const FilterAnswer answer = filterAnswer(m_selected, id, d.selectedFilterId);
    if (!answer.keptAs.isEmpty()) m_data.insert(answer.keptAs, d);
    // The shown filter was worked out from the selection as it stands after the wait, so a choice
    // made meanwhile survives this assignment.
    m_selected = answer.shown;
    // Comes after m_filters and m_selected are set, because refreshTitles() and readers of
    // selectedFilterId take their values from them.
    emit changed();
    co_return qqNewContentPage(d.items);
}

// Choosing the filter already shown does nothing; asking the player again for it is what reload()
// is for.
void QqMusicNewContentFilters::selectFilter(const QString& id) {
    if (id == m_selected) return;
    m_selected = id;
    emit changed();
    // Another filter's rows never stand under this one's load.
    m_list.rows()->clear();
    m_list.reload();
}

void QqMusicNewContentFilters::reload() {
    m_askAgain = true;
    m_list.reload();
}

#include "moc_qq_music_new_content_filters.cpp"
