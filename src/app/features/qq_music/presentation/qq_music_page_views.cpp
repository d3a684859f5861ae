/*
 * Holds what the QQ Music tabs draw. A section owns a row model for its tiles, while the tab and
 * mine views take their whole content at once and signal afterwards. The tab swaps its sections
 * before it emits changed, so a handler never meets new content with old sections. Play marks have
 * their own signal because they can change while the content stays.
 */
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

QqMusicSection* QqMusicSection::squares(Shape shape, const QList<QqMusicItem>& items, QqMusicListRules::SquareLines lines,
                                        double scale, const QString& localeName, QObject* parent) {
    // The whole row is measured together, and its lines are read back by item index, so the
    // measurement must hold an entry for each item.
    const QqMusicListRules::SquareRow measured = QqMusicListRules::squareRow(items, lines, scale);
    QList<StreamingRow> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        StreamingRow row = QqMusicRows::cardRow(items.at(i), localeName);
        auto record = row.record.value<QqMusicRowRecord>();
        record.lines = measured.lines.at(i);
        if (!lines.popularity) record.popularity.clear();
        row.record = QVariant::fromValue(record);
        rows.append(std::move(row));
    }
    shape.kind = QStringLiteral("square");
    shape.height = measured.height;
    shape.titleLines = measured.titleLines;
    return new QqMusicSection(std::move(shape), std::move(rows), nullptr, parent);
}

void QqMusicSectionList::replace(QList<QqMusicSection*> sections) {
    // Later: the delegates drawing the old rows still read them until QML takes the new list.
    for (QqMusicSection* old : std::as_const(m_sections)) old->deleteLater();
    m_sections = std::move(sections);
}

// QML reads m_sections in place through this pointer, not a copy, so the list must live as long as
// the owner it is handed out with.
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
    // A row without an id, or a tab without marks, reads as Idle and is never looked up.
    return StreamingRowMarks::name(m_marks && !row.id.isEmpty() ? m_marks->markFor(row) : StreamingRowMarks::Mark::Idle);
}

QString QqMusicTabView::bannerMark() const { return markOf(m_content.banner); }
QString QqMusicTabView::dailyMark() const { return markOf(m_content.daily); }

void QqMusicTabView::show(Content content, QList<QqMusicSection*> sections) {
    m_content = std::move(content);
    m_sections.replace(std::move(sections));
    emit changed();
    // A new banner or daily card can carry another mark although the marks themselves did not
    // change.
    emit marksChanged();
}

void QqMusicMineView::show(Content content) {
    // Equal content ends here, so a repeated refresh does not make QML read its bindings again.
    if (content == m_content) return;
    m_content = std::move(content);
    emit changed();
}
#include "moc_qq_music_page_views.cpp"
