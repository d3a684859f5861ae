/*
 * Loads the playlists for the selection sheet and turns the reply into one Verdict, which the
 * getters read. load() raises the generation, resets the verdict and starts the coroutine run(),
 * which awaits the source and stores what judge() makes of the reply. After the wait, a run stores
 * its result only if its generation is still the newest.
 */
#include "presentation/widgets/library/playlist_selection_controller.h"
#include "core/async/detached_task.h"

PlaylistSelectionController::PlaylistSelectionController(QObject* parent) : QObject(parent) {}

PlaylistSelectionController::Verdict PlaylistSelectionController::judge(const PlaylistListSource::Reply& reply) {
    Verdict v;
    if (!reply.response) {
        v.state = ViewState::Error;
        v.errorKind = ErrorKind::Network;
        v.errorText = reply.failure;
        return v;
    }
    const PlaylistResponse& r = *reply.response;
    if (!r.code || *r.code == 1) {  // a reply without a code is a success
        v.playlists = r.playlists;
        v.state = v.playlists.isEmpty() ? ViewState::Empty : ViewState::List;
        return v;
    }
    v.state = ViewState::Error;
    const QString message = r.message.value_or(QString());
    // A failure without a text leaves nothing to show, so it becomes Default; code -1 with
    // "timeout" becomes DeviceMessage with that text.
    v.errorKind = message.isEmpty() ? ErrorKind::Default : ErrorKind::DeviceMessage;
    v.errorText = message;
    return v;
}

void PlaylistSelectionController::setSource(PlaylistListSource* source) {
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
}

void PlaylistSelectionController::setSelectedCount(int count) {
    if (m_selectedCount == count) return;
    m_selectedCount = count;
    emit selectedCountChanged();
}

QVariantList PlaylistSelectionController::playlists() const {
    QVariantList rows;
    for (int i = 0; i < m_verdict.playlists.size(); ++i) rows << item(i);
    return rows;
}

QVariantMap PlaylistSelectionController::item(int row) const {
    if (row < 0 || row >= m_verdict.playlists.size()) return {};
    const PlaylistItem& p = m_verdict.playlists.at(row);
    QVariantMap map{{"playListId", p.playListId}, {"playListName", p.playListName}, {"songCount", p.songCount},
                    {"coverUrls", p.coverUrls.value_or(QStringList())}};
    if (p.catalogRevision) map.insert("catalogRevision", *p.catalogRevision);
    return map;
}

void PlaylistSelectionController::load() {
    const quint64 generation = ++m_generation;
    // A fresh Verdict is in state Loading, so this also drops the old rows and error text.
    m_verdict = {};
    emit changed();
    Async::startDetached(run(generation), "playlist selection load");
}

QCoro::Task<> PlaylistSelectionController::run(quint64 generation) {
    QPointer<PlaylistSelectionController> self(this);
    if (!m_source) {
        m_verdict = judge({std::nullopt, QStringLiteral("no device")});
        emit changed();
        co_return;
    }
    // A count of 0 is still batch mode and asks for catalogue revisions; a negative one does not.
    const PlaylistListSource::Reply reply = co_await m_source->playlists(m_selectedCount >= 0);
    // `self` must be tested first: the controller may be gone after the wait, and m_generation is
    // one of its members.
    if (!self || generation != m_generation) co_return;  // the sheet closed or reloaded meanwhile
    m_verdict = judge(reply);
    emit changed();
}
#include "moc_playlist_selection_controller.cpp"
