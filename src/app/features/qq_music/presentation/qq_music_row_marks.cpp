#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/qq_music_service.h"

namespace QqMusicRows {
StreamingRow row(const QqMusicItem& item, QVariantMap shown) {
    shown.insert(QStringLiteral("songId"), item.songId);
    shown.insert(QStringLiteral("songMid"), item.songMid);
    StreamingRow out;
    out.id = item.songIdentity().value_or(QqMusicListRules::detailItemKey(item));
    out.title = item.title;
    out.subtitle = item.secondaryText();
    out.cover = shown.value(QStringLiteral("cover")).toString();
    out.record = shown;
    return out;
}

QList<StreamingRow> rows(const QList<QqMusicItem>& items, const QString& localeName) {
    QList<StreamingRow> out;
    out.reserve(items.size());
    for (const QqMusicItem& item : items) out.append(row(item, QqMusicListRules::itemRow(item, localeName)));
    return out;
}
}  // namespace QqMusicRows

QqMusicRowMarks::QqMusicRowMarks(QObject* parent) : StreamingRowMarks(parent) {}

void QqMusicRowMarks::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) connect(m_services, &QqMusicPageServices::playbackChanged, this, &StreamingRowMarks::changed);
    emit changed();
}

StreamingRowMarks::Mark QqMusicRowMarks::markFor(const StreamingRow& row) const {
    QqMusicService* service = m_services ? m_services->service() : nullptr;
    if (!service) return Mark::Idle;
    const QVariantMap record = row.record.toMap();
    QqMusicItem song;
    song.songId = record.value(QStringLiteral("songId")).toString();
    song.songMid = record.value(QStringLiteral("songMid")).toString();
    if (!song.songIdentity()) return Mark::Idle;
    const QString state = service->playbackVisualState(song);
    if (state == u"playing") return Mark::Playing;
    if (state == u"preparing") return Mark::Preparing;
    if (state == u"paused") return Mark::Paused;
    return Mark::Idle;
}
#include "moc_qq_music_row_marks.cpp"
