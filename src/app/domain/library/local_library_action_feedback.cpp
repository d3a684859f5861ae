/*
 * Maps the outcome of a single-song action to a message key, and builds the key that identifies
 * one deletion. The two message functions compare exact reason strings and end in a general
 * failure key, so an unfamiliar reason still yields a message.
 */
#include "domain/library/local_library_action_feedback.h"
#include "domain/playback/local_track_path_utils.h"

namespace LocalLibraryActionFeedback {
QString deleteOperationKey(const QString& sn, const MusicModel& song) {
    // Two spellings of a path that reduce to the same comparable path share one key on the same
    // player.
    return sn + u'|' + LocalTrackPathUtils::parseComparablePlaybackPath(song.path).comparablePath;
}

QString playNextKey(const LocalLibraryActionResult& result) {
    // Success is tested first, so a reason sent along with it has no effect.
    if (result.success) return QStringLiteral("playNextSuccess");
    if (result.reason == u"currently_playing") return QStringLiteral("playNextCurrent");
    if (result.reason == u"song_not_found") return QStringLiteral("playNextScanBeforeUse");
    if (result.reason == u"unsupported") return QStringLiteral("playNextUnsupported");
    return QStringLiteral("playNextFailed");
}

QString removalFailureKey(const QString& reason, bool deleteFile) {
    if (reason == u"file_delete_pending") return QStringLiteral("albumMenuFileDeletePending");
    if (reason == u"file_changed") return QStringLiteral("albumMenuFileChanged");
    // An unanswered deletion may still have happened, so a timeout is reported as an unknown
    // outcome and not as a failure.
    if (reason == u"file_delete_timeout" || reason == u"operation_outcome_unknown")
        return QStringLiteral("albumMenuFileDeleteOutcomeUnknown");
    if (reason == u"unsupported_file_delete_source" || reason == u"unsupported_file_delete")
        return QStringLiteral("albumMenuDeleteUnsupported");
    // The flag only picks the fallback; the reasons above give the same key whether or not the
    // file was to be deleted.
    return deleteFile ? QStringLiteral("localLibraryDeleteLocalFileFailed") : QStringLiteral("removeFromLibraryFailed");
}
}  // namespace LocalLibraryActionFeedback
