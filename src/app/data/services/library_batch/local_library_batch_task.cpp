/*
 * Holds what both kinds of batch task share: the stored options, the choice between the kinds by
 * the selection's allExcept flag, and the sort key lookup.
 */
#include "data/services/library_batch/local_library_batch_task.h"
#include "data/services/library_batch/device_local_library_batch_task.h"
#include "data/services/library_batch/selected_songs_batch_task.h"

LocalLibraryBatchTask::LocalLibraryBatchTask(Options options) : m_options(std::move(options)) {}

std::unique_ptr<LocalLibraryBatchTask> LocalLibraryBatchTask::create(Options options) {
    if (options.selection.allExcept) return std::make_unique<DeviceLocalLibraryBatchTask>(std::move(options));
    return std::make_unique<SelectedSongsBatchTask>(std::move(options));
}

QString LocalLibraryBatchTask::sortTypeFor(const QString& pageSort) {
    if (pageSort == u"nameAZ") return QStringLiteral("NAME_ASC");
    if (pageSort == u"nameZA") return QStringLiteral("NAME_DESC");
    if (pageSort == u"addedTimeAsc") return QStringLiteral("CREATED_ASC");
    if (pageSort == u"addedTimeDesc") return QStringLiteral("CREATED_DESC");
    // An unknown sort gives an empty key, which the whole-library task replaces with NAME_ASC in
    // its request.
    return {};
}
