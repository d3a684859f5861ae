/*
 * Loads the format list asynchronously and keeps the pending choice beside it; load() sets the
 * flags, and performLoad() settles them once the reply is in.
 */
#include "presentation/screens/library/song_format_filter_controller.h"
#include "core/async/detached_task.h"

SongFormatFilterController::SongFormatFilterController(QObject* parent) : QObject(parent) {}

void SongFormatFilterController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void SongFormatFilterController::choose(const QString& format) {
    if (format == m_pending) return;
    m_pending = format;
    emit stateChanged();
}

void SongFormatFilterController::load() {
    m_loading = true;
    m_failed = false;
    emit stateChanged();
    Async::startDetached(performLoad(), "song format categories");
}

QCoro::Task<> SongFormatFilterController::performLoad() {
    const QPointer<SongFormatFilterController> self(this);
    if (!m_services) co_return;
    const auto reply = co_await m_services->audioFormatCategories();
    // The sheet may have been destroyed while the reply was awaited.
    if (!self) co_return;
    m_loading = false;
    if (!reply.ok()) {
        // Earlier categories and the pending choice survive a failed load.
        m_failed = true;
        emit stateChanged();
        co_return;
    }
    m_categories.clear();
    // No choice counts as listed. With "flac" pending and only "mp3" returned, this stays false
    // and the choice is cleared.
    bool pendingListed = m_pending.isEmpty();
    for (const DeviceAudioFormatCategory& category : *reply) {
        m_categories << QVariantMap{{"name", category.name}, {"format", category.format}};
        pendingListed = pendingListed || category.format == m_pending;
    }
    if (!pendingListed) m_pending.clear();
    emit stateChanged();
}
#include "moc_song_format_filter_controller.cpp"
