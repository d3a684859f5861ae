#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

class QqMusicClient;
class QqMusicPageServices;
class StreamingListPage;
class StreamingSongActions;
struct QqMusicItem;

// A QQ Music item as the shared lists carry it, with its typed record.
namespace QqMusicRows {
// An item as a list page's row: its typed record, and the song's identity as id while it
// may be played here (`available`), none otherwise. The quality tag in the words of
// `localeName`; none: as the player gave it.
APP_EXPORT StreamingRow songRow(const QqMusicItem& item, bool available, const std::optional<QString>& localeName);
// An item as a home lane's tile: known by the song's identity, else by the item's key;
// an audiobook is available (it opens) and carries its line.
APP_EXPORT StreamingRow cardRow(const QqMusicItem& item, const QString& localeName);
// The song sheet's road a list page hands its rows' ⋮ (none without a service).
APP_EXPORT StreamingSongActions* songActions(QqMusicPageServices* services);
// The player's QQ Music login read before a play goes out: signed out keeps the play back, the
// privacy terms not yet accepted too, in their own words; any other answer lets the play go.
APP_EXPORT QCoro::Task<Outcome<>> checkSignIn(QPointer<QqMusicPageServices> services);
APP_EXPORT QCoro::Task<Outcome<>> checkSignIn(QqMusicClient& client);
// The registry's marks as QQ Music's lists read the player of `services`: a
// row's song matches the player's by id or by mid, a tap's preparing mark is
// the play path's own (the song that plays keeps its bars meanwhile, and the
// mark ends once the player plays the tapped song), and the song the player
// holds shows paused (its bars standing still). No services: nothing is marked.
// Without `followsPlayPath` the pending play is the marks' own feedback's (a list page's).
APP_EXPORT void followPlayer(RegistryRowMarks& marks, QqMusicPageServices* services, bool followsPlayPath = true);
// A list page's taps pend on the service's one pending play (its clock, its marks elsewhere).
APP_EXPORT void sharePendingPlay(StreamingListPage& page, QqMusicPageServices* services);
// A plain list's QQ Music side as the kit builds it: the player's marks over its rows, its taps
// on the service's pending play, its failures told by its page, and the service's song sheet it
// borrows (held by the service, not by the list).
APP_EXPORT std::shared_ptr<StreamingSongActions> followOnList(StreamingListPage& list, const StreamingListOpening& opening);
}  // namespace QqMusicRows
