#include "features/qq_music/presentation/qq_music_page_views.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

QqMusicSection::QqMusicSection(Shape shape, QList<StreamingRow> rows, StreamingRowMarks* marks, QObject* parent)
    : QObject(parent), m_shape(std::move(shape)), m_items(new StreamingRowModel(this)) {
    m_items->setMarks(marks);
    m_items->setRows(std::move(rows));
}

QqMusicSection* QqMusicSection::squares(const QVariantMap& row, const QList<QqMusicItem>& items, double topGap,
                                        QObject* parent) {
    const QVariantList shown = row.value(QStringLiteral("items")).toList();
    QList<StreamingRow> rows;
    for (qsizetype i = 0; i < items.size() && i < shown.size(); ++i)
        rows.append(QqMusicRows::row(items.at(i), shown.at(i).toMap()));
    Shape shape{.id = row.value(QStringLiteral("id")).toString(),
                .kind = QStringLiteral("square"),
                .title = row.value(QStringLiteral("title")).toString(),
                .more = row.value(QStringLiteral("more")).toBool(),
                .height = row.value(QStringLiteral("height")).toDouble(),
                .topGap = topGap,
                .titleLines = row.value(QStringLiteral("titleLines")).toInt()};
    return new QqMusicSection(std::move(shape), std::move(rows), nullptr, parent);
}

void QqMusicSectionList::replace(QList<QqMusicSection*> sections) {
    // Later: the delegates drawing the old rows still read them until QML takes the new list.
    for (QqMusicSection* old : std::as_const(m_sections)) old->deleteLater();
    m_sections = std::move(sections);
}

QQmlListProperty<QqMusicSection> QqMusicSectionList::property(QObject* owner) {
    return QQmlListProperty<QqMusicSection>(owner, &m_sections);
}

QqMusicTabView::QqMusicTabView(StreamingRowMarks* marks, QObject* parent)
    : QObject(parent), m_marks(marks), m_filters(new StreamingRowModel(this)),
      m_lowerFilters(new StreamingRowModel(this)), m_tiles(new StreamingRowModel(this)) {
    m_tiles->setViewFetches(false);
    if (m_marks) connect(m_marks, &StreamingRowMarks::changed, this, &QqMusicTabView::marksChanged);
}

QString QqMusicTabView::markOf(const StreamingRow& row) const {
    return StreamingRowMarks::name(m_marks && !row.id.isEmpty() ? m_marks->markFor(row) : StreamingRowMarks::Mark::Idle);
}

QString QqMusicTabView::bannerMark() const { return markOf(m_content.banner); }
QString QqMusicTabView::dailyMark() const { return markOf(m_content.daily); }

void QqMusicTabView::show(Content content, QList<QqMusicSection*> sections) {
    m_content = std::move(content);
    m_sections.replace(std::move(sections));
    emit changed();
    emit marksChanged();
}

void QqMusicMineView::show(Content content) {
    if (content == m_content) return;
    m_content = std::move(content);
    emit changed();
}
#include "moc_qq_music_page_views.cpp"
