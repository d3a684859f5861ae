#include "features/qq_music/presentation/qq_music_new_content_controller.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "core/async/detached_task.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/qq_music_service.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

QqMusicNewContentController::QqMusicNewContentController(QObject* parent)
    : QObject(parent), m_model(new StreamingRowModel(this)), m_filterRows(new StreamingRowModel(this)) {
    // The titles follow the language; the rows change only when they do.
    const auto refresh = [this] {
        QList<StreamingRow> rows;
        for (const QqMusicBrowseFilter& f : std::as_const(m_filters)) rows.append(StreamingRow{.id = f.id, .title = ui(f.title)});
        if (rows != m_filterRows->rows()) m_filterRows->setRows(std::move(rows));
    };
    connect(this, &QqMusicNewContentController::changed, this, refresh);
    connect(this, &QqMusicNewContentController::contentTypeChanged, this, refresh);
}

StreamingRowModel* QqMusicNewContentController::model() const { return m_model; }

void QqMusicNewContentController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void QqMusicNewContentController::setContentType(const QString& type) {
    const QString t = type == u"albums" ? QStringLiteral("albums") : QStringLiteral("songs");
    if (t == m_contentType) return;
    m_contentType = t;
    emit contentTypeChanged();
}

QString QqMusicNewContentController::title() const {
    return ui(m_contentType == u"albums" ? QStringLiteral("最新专辑") : QStringLiteral("最新单曲"));
}

QList<QqMusicItem> QqMusicNewContentController::shownItems() const {
    const auto found = m_data.constFind(m_selected);
    return m_selected.isEmpty() || found == m_data.cend() ? QList<QqMusicItem>{} : found->items;
}

QString QqMusicNewContentController::view() const {
    const bool has = !m_selected.isEmpty() && m_data.contains(m_selected);
    if (has && !m_data.value(m_selected).items.isEmpty()) return QStringLiteral("items");
    if (!has && m_loading.contains(key(m_selected))) return QStringLiteral("loading");
    if (!has && m_errors.contains(key(m_selected))) return QStringLiteral("error");
    return QStringLiteral("empty");
}

void QqMusicNewContentController::load(const QString& filterId, bool force) {
    const QString id = filterId.trimmed();
    const QString k = key(id);
    if (m_loading.contains(k)) return;
    if (!force && !id.isEmpty() && m_data.contains(id)) return;
    const quint64 generation = ++m_generations[k];
    m_loading.insert(k);
    m_errors.remove(k);
    emit changed();
    Async::startDetached(run(id, generation), "qq new content");
}

QCoro::Task<> QqMusicNewContentController::run(QString id, quint64 generation) {
    QPointer<QqMusicNewContentController> self(this);
    QqMusicClient* client = m_services && m_services->service() ? m_services->service()->client() : nullptr;
    const std::optional<qint64> number = QqMusicValues::nullableInteger(id);
    const std::optional<int> filter = number ? std::optional<int>(int(*number)) : std::nullopt;
    Outcome<QqMusicNewContentData> read = Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
    if (client) read = m_contentType == u"albums" ? co_await client->getNewAlbums(filter) : co_await client->getNewSongs(filter);
    const QString k = key(id);
    if (!self || m_generations.value(k) != generation) co_return;
    if (read.ok()) {
        const QqMusicNewContentData& d = read.value();
        const QString resolved = d.selectedFilterId.trimmed().isEmpty() ? id : d.selectedFilterId.trimmed();
        if (!d.filters.isEmpty()) m_filters = d.filters;
        if (!resolved.isEmpty()) {
            m_data.insert(resolved, d);
            // Only while the user has not moved on to another filter.
            if (m_selected.isEmpty() || m_selected == id) m_selected = resolved;
            if (resolved == m_shownRowsFor) m_shownRowsFor.clear();  // a forced reload shows anew
        }
    } else {
        m_errors.insert(k, read.message());
    }
    m_loading.remove(k);
    showRows();
    emit changed();
}

void QqMusicNewContentController::showRows() {
    if (m_shownRowsFor == m_selected && m_model->rowCount() > 0) return;
    m_shownRowsFor = m_selected;
    // The tab's items are all at hand: one page, drawn as soon as the model takes it.
    StreamingPage page;
    for (const QqMusicItem& i : shownItems()) {
        StreamingRow row;
        row.id = i.songIdentity().value_or(QString());
        row.title = i.title;
        row.record = QqMusicListingRules::rowOf(i);
        page.rows.append(row);
    }
    page.hasMore = false;
    m_model->setSource(std::make_unique<QqMusicPageSource>(
        qMax(1, int(page.rows.size())),
        [page](int, QString) { return QqMusicPageSource::ready(page); }));
    m_model->reload();
}

void QqMusicNewContentController::selectFilter(const QString& id) {
    if (id == m_selected) return;
    m_selected = id;
    showRows();
    emit changed();
    if (!m_data.contains(id)) load(id);
}

void QqMusicNewContentController::reload() { load(m_selected, true); }

void QqMusicNewContentController::activate(int row) {
    const QList<QqMusicItem> items = shownItems();
    if (row < 0 || row >= items.size()) return;
    const QqMusicItem& item = items.at(row);
    if (m_contentType == u"albums")
        return emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                              {{"item", item.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", false}});
    if (!item.isPlayable()) return;
    Async::startDetached(runPlay(item, items, row), "qq new song play");
}

QCoro::Task<> QqMusicNewContentController::runPlay(QqMusicItem item, QList<QqMusicItem> queue, int index) {
    QPointer<QqMusicNewContentController> self(this);
    QqMusicDeviceControl* control = m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
    if (!control) co_return;
    const QString failure = co_await QqMusicListingRules::play(*control, item, queue, {.selectedIndex = index});
    if (self && !failure.isEmpty())
        emit toast(localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), failure));
}

void QqMusicNewContentController::openSongSheet(int row) {
    QqMusicScreens* screens = m_services && m_services->service() ? m_services->service()->screens() : nullptr;
    const QList<QqMusicItem> items = shownItems();
    if (screens && row >= 0 && row < items.size()) screens->openSongSheet(items.at(row).raw.toVariantMap());
}

QString QqMusicNewContentController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}
#include "moc_qq_music_new_content_controller.cpp"
