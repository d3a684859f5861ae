/*
 * Helpers without state for the detail pages: they filter a further page of songs, put cards in
 * playing order, derive page colours from a cover and word a failure.
 */
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include <cmath>

QList<NetEasePlaylistSong> NetEaseDetailPageRules::newSongs(const QList<NetEasePlaylistSong>& page,
                                                            const QSet<QString>& known) {
    QList<NetEasePlaylistSong> kept;
    for (const NetEasePlaylistSong& song : page)
        if (const QString id = song.id.trimmed(); !id.isEmpty() && !known.contains(id)) kept.append(song);
    return kept;
}

QList<NetEaseQueueCard> NetEaseDetailPageRules::rotatedCards(const QList<NetEaseSongRecord>& rows, int start) {
    QList<NetEaseQueueCard> cards;
    if (rows.isEmpty()) return cards;
    // An empty list has returned by now, since qBound would get an upper limit below its lower
    // one. With four rows, start 9 becomes 3 and -1 becomes 0; start 2 gives the order 2, 3, 0, 1.
    start = qBound(0, start, int(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i) cards.append(NetEaseDetailRows::songCard(rows.at((start + i) % rows.size())));
    return cards;
}

QColor NetEaseDetailPageRules::pinnedHeaderColor(const std::optional<QColor>& colour) {
    if (!colour || !colour->isValid()) return QColor(0xFF15191DU);
    const QColor target(0xFF0B0D10U);
    // Red 200 with a target of 11 becomes 200 - 189 * 0.38 = 128.18, rounded to 128.
    const auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * 0.38)); };
    return QColor(mix(colour->red(), target.red()), mix(colour->green(), target.green()),
                  mix(colour->blue(), target.blue()), mix(colour->alpha(), target.alpha()));
}

QList<QColor> NetEaseDetailPageRules::coverBackground(const QList<QColor>& gradient) {
    const QColor top = !gradient.isEmpty() && gradient.first().isValid() ? gradient.first().toRgb() : QColor(0xFF242424U);
    // Keeps 45 % of a channel: 200 becomes 90.
    const auto dim = [](int c) { return int(std::lround(c * 0.45)); };
    return {top, QColor(dim(top.red()), dim(top.green()), dim(top.blue())), QColor(Qt::black)};
}

QString NetEaseDetailPageRules::failureText(const Failure& failure, const QString& localeName) {
    return StreamingFailureText::message(failure, localeName);
}
