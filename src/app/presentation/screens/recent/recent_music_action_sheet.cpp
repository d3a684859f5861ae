/*
 * Finds out what a recent song's sheet can offer and reports the outcome through signals. open()
 * fills m_song and m_identity, which a later choose() relies on, so open() has to come first.
 * Local records go out through localRequested, unsupported ones end in a toast, and streaming ones
 * ask their service's song actions for a step. apply() turns each step into signals, and a menu
 * among them can lead to another choose().
 */
#include "presentation/screens/recent/recent_music_action_sheet.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/streaming/streaming_playback_hooks.h"

const QString RecentMusicActionSheet::kUnsupported = StreamingSongActionTexts::kUnsupported;

RecentMusicActionSheet::RecentMusicActionSheet(QObject* parent) : QObject(parent) {}

const StreamingServiceRegistry* RecentMusicActionSheet::registry() const {
    return m_services ? m_services->streamingServices() : nullptr;
}

void RecentMusicActionSheet::open(const QVariantMap& record, bool offersRemove) {
    // A record that cannot be read becomes an empty MusicModel, and the resolver still decides its
    // origin.
    m_song = MusicModel::tryFromJson(QJsonObject::fromVariantMap(record)).value_or(MusicModel{});
    const StreamingPlaybackHookSet noServices;
    const StreamingServiceRegistry* services = registry();
    // Without a registry the resolver works with a default-constructed hook set.
    m_identity = RecentMusicSourceResolver::resolve(m_song, services ? services->playbackHookSet() : noServices);
    m_offersRemove = offersRemove;
    switch (m_identity.origin) {
    case RecentMusicOrigin::local:
        // Passes on the record as it came in, not the parsed m_song.
        emit localRequested(record);
        return;
    case RecentMusicOrigin::unsupported:
        emit toast(kUnsupported);
        return;
    case RecentMusicOrigin::streaming:
        Async::startDetached(openStreaming(), "recent song sheet");
        return;
    }
}

// choose() answers the "remove" key itself, so this one-entry menu works without any service.
void RecentMusicActionSheet::offerRemoveOnly() {
    if (m_offersRemove) emit optionsRequested({QVariantMap{{"key", "remove"}, {"label", QString()}}});
    else emit toast(kUnsupported);
}

// The toast and the next step are independent: one step can show a text and open a menu.
void RecentMusicActionSheet::apply(const StreamingSongActionStep& step) {
    if (!step.toast.isEmpty()) emit toast(step.toast);
    if (step.next == StreamingSongActionStep::Next::menu) emit optionsRequested(step.menu);
    else if (step.next == StreamingSongActionStep::Next::remove) emit removeRequested();
}

QCoro::Task<> RecentMusicActionSheet::openStreaming() {
    const StreamingServiceRegistry* services = registry();
    if (!services) {
        offerRemoveOnly();
        co_return;
    }
    QPointer<RecentMusicActionSheet> self(this);
    const Outcome<StreamingSongActionStep> step = co_await services->songActions(m_identity.service).openRecentSong(
        this, {m_song, m_identity.mediaId, m_showFavoriteAction, m_offersRemove});
    // The sheet may have been destroyed while the service was answering.
    if (!self) co_return;
    // Without the service's own sheet: what the page can do without it.
    if (!step.ok()) offerRemoveOnly();
    else apply(step.value());
}

void RecentMusicActionSheet::choose(const QString& key) {
    const bool streaming = m_identity.origin == RecentMusicOrigin::streaming;
    qCDebug(lcUi).noquote() << QStringLiteral("[RecentMusicActionSheet] %1 for a %2 record")
                                   .arg(key, streaming ? m_identity.service : u"library"_qs);
    // Removal needs no service, so it is handled here for every origin. Other keys have an effect
    // only for streaming records.
    if (key == u"remove") {
        emit removeRequested();
        return;
    }
    if (streaming) Async::startDetached(chooseStreaming(key), "recent song action");
}

QCoro::Task<> RecentMusicActionSheet::chooseStreaming(QString key) {
    const StreamingServiceRegistry* services = registry();
    if (!services) co_return;
    QPointer<RecentMusicActionSheet> self(this);
    const Outcome<StreamingSongActionStep> step = co_await services->songActions(m_identity.service).chooseRecentEntry(
        this, {m_song, m_identity.mediaId, m_showFavoriteAction, m_offersRemove}, key);
    // A failed step emits nothing here, whereas openStreaming() falls back to the remove-only
    // menu.
    if (self && step.ok()) apply(step.value());
}
#include "moc_recent_music_action_sheet.cpp"
