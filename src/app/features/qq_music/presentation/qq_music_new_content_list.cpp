/*
 * Gives the list page its behaviour for the newest songs or albums. The filters object made in
 * attach() is the shared state: the page fetch, playback, title and taps look it up again through
 * the controller's aside and read the shown items or the album choice from it. Rows are known by
 * their index into shownItems(), which playRow() and openRow() check against the current list
 * before use. A tap on an album opens a detail page, while a tap on a song goes to the list's own
 * play().
 */
#include "features/qq_music/presentation/qq_music_new_content_list.h"
#include "features/qq_music/presentation/qq_music_new_content_filters.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QLocale>

namespace {
QqMusicPageServices* qqNewContentServices(const StreamingListOpening& opening) { return opening.servicesOf<QqMusicPageServices>(); }
// Null when there is no page, no aside yet, or an aside of another type, so callers must cope with
// missing filters.
QqMusicNewContentFilters* qqNewContentFilters(const StreamingListController* page) {
    return page ? qobject_cast<QqMusicNewContentFilters*>(page->aside()) : nullptr;
}
QString qqNewContentUi(const QString& localeName, const QString& text) {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), text);
}
}  // namespace

namespace QqMusicNewContentList {
std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening) {
    // The filters hang over the built list: the page reads them as it loads.
    std::vector<std::unique_ptr<StreamingPageSource>> pages;
    // The QPointer clears itself once the controller is destroyed. The lookup then finds no
    // filters and the fetch ends as Cancelled instead of touching a dead page.
    pages.push_back(std::make_unique<QqMusicPageSource>(
        1, [page = QPointer<StreamingListController>(opening.owner)](int, QString) -> QCoro::Task<Outcome<StreamingPage>> {
            if (QqMusicNewContentFilters* filters = qqNewContentFilters(page)) return filters->fetchShown();
            return QqMusicPageSource::ready(Failure{OutcomeKind::Cancelled, {}});
        }));
    return pages;
}

QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening) {
    return QqMusicRows::checkSignIn(qqNewContentServices(opening));
}

// Plays one song with the whole shown list as its queue. The row argument is unused: the index
// alone picks the item.
QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow, int index) {
    QPointer<QqMusicNewContentFilters> filters = qqNewContentFilters(opening.owner);
    QqMusicPageServices* services = qqNewContentServices(opening);
    QqMusicDeviceControl* control = services && services->service() ? services->service()->deviceControl() : nullptr;
    const QList<QqMusicItem> items = filters ? filters->shownItems() : QList<QqMusicItem>{};
    // Missing filters leave the list empty, so every index fails here and is answered like a
    // missing device control.
    if (!control || index < 0 || index >= items.size()) co_return Failure{OutcomeKind::NotConnected, {}};
    // The local list lives in the coroutine frame, so the item and queue stay valid even if the
    // filter changes during the wait.
    Outcome<> answer = co_await QqMusicListingRules::play(*control, items.at(index), items, {.selectedIndex = index});
    // The filters may have been destroyed during the wait; the device's answer is then dropped.
    if (!filters) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return answer;
}

StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening) {
    std::shared_ptr<StreamingSongActions> sheet = QqMusicRows::followOnList(list, opening);
    return {new QqMusicNewContentFilters(list, opening), std::move(sheet)};
}

QString title(const StreamingListController& page) {
    const QqMusicNewContentFilters* filters = qqNewContentFilters(&page);
    // Without filters the title falls back to the songs.
    const bool albums = filters && filters->albums();
    return qqNewContentUi(page.localeName(), albums ? QStringLiteral("最新专辑") : QStringLiteral("最新单曲"));
}

void openRow(StreamingListController& page, const StreamingRow&, int index) {
    QqMusicNewContentFilters* filters = qqNewContentFilters(&page);
    const QList<QqMusicItem> items = filters ? filters->shownItems() : QList<QqMusicItem>{};
    // This also guards the dereference below: null filters give an empty list, so the function has
    // returned by then.
    if (index < 0 || index >= items.size()) return;
    const QqMusicItem& item = items.at(index);
    if (filters->albums())
        return page.openPage(QStringLiteral("QqMusicContentDetailPage"),
                             {{"item", item.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", false}});
    if (item.isPlayable()) page.list()->play(index);
}
}  // namespace QqMusicNewContentList
