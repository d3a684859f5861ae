/*
 * Turns a song id into a mark name for QML by asking the service's row marks. New screens or a new
 * id arrive through inputsChanged, changed marks directly; both end in refresh(), which tells QML
 * only when the name differs.
 */
#include "features/netease_music/presentation/netease_playback_mark.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"

NetEasePlaybackMark::NetEasePlaybackMark(QObject* parent) : QObject(parent) {
    connect(this, &NetEasePlaybackMark::inputsChanged, this, &NetEasePlaybackMark::refresh);
}

void NetEasePlaybackMark::setScreens(NetEaseSheetScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    // Before the signal, since refresh() runs from it and must read the new marks.
    follow();
    emit inputsChanged();
}

void NetEasePlaybackMark::follow() {
    if (m_marks) disconnect(m_marks, nullptr, this, nullptr);
    m_marks = m_screens ? m_screens->marks() : nullptr;
    if (m_marks) connect(m_marks, &StreamingRowMarks::changed, this, &NetEasePlaybackMark::refresh);
}

void NetEasePlaybackMark::refresh() {
    using Mark = StreamingRowMarks::Mark;
    StreamingRow row;
    row.id = m_songId.trimmed();
    // A blank id or no marks reads as idle.
    const Mark mark = m_marks && !row.id.isEmpty() ? m_marks->markFor(row) : Mark::Idle;
    // A paused song's cover shows no mark.
    const QString next = StreamingRowMarks::name(mark == Mark::Paused ? Mark::Idle : mark);
    if (next == m_playback) return;
    m_playback = next;
    emit playbackChanged();
}
#include "moc_netease_playback_mark.cpp"
