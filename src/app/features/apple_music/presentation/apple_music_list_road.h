#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/apple_music/data/apple_music_queue_hand_over.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QMetaType>
#include <QString>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class AppleMusicSongSheets;
class StreamingRowModel;
struct AppleMusicClients;
class AppleMusicScreens;

// The service's one road onto the kit's list page: its rows' typed record,
// its page source, the sign-in check, its play's answer and marks, and the
// row's sheet.


// An Apple Music list's pages, read by its page's own reader: 25 a page, and
// whether more follows is the page's word (its reader knows what repeated).
// The reads' only deadline is the service's client's.
class APP_EXPORT AppleMusicPageSource final : public StreamingPageSource {
public:
    using Fetch = std::function<QCoro::Task<Outcome<StreamingPage>>(int index)>;
    static constexpr int kPageSize = 25;
    explicit AppleMusicPageSource(Fetch fetch) : m_fetch(std::move(fetch)) {}
    int pageSize() const override { return kPageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) override;

private:
    Fetch m_fetch;
};

namespace AppleMusicListRoad {
// The player's Apple Music login, asked before any play: signed out, nothing is sent.
QCoro::Task<Outcome<>> checkSignIn(AppleMusicClients* clients);
// A hand-over's answer as the list's play road reads it.
Outcome<> playAnswer(const std::optional<QJsonObject>& reply, const QString& fallback);
// The service's marks over the player, owned by `owner`; null without a player.
RegistryRowMarks* marksOver(AppleMusicScreens* screens, QObject* owner);
// The list's marks over the player (null without one), following the list's pending play.
void useMarks(StreamingListPage& list, AppleMusicScreens* screens, QObject* owner);
}  // namespace AppleMusicListRoad

// A page's own song sheet as the kit's song actions, so a page opens a row's
// sheet through the shared host with the row it shows: the song rides in the
// row's typed record (`AppleMusicRowRecord::queued`) and opens on the page's sheet.
class APP_EXPORT AppleMusicRowSheet final : public StreamingSongActions {
public:
    explicit AppleMusicRowSheet(AppleMusicSongSheets& sheets) : m_sheets(sheets) {}

    // The song a row's record carries; none for a row without one.
    static std::optional<AppleMusicQueueTrack> trackOf(const StreamingRow& row);

    QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                StreamingSongSheetPlace place) override;
    // A row of `model` (the list it stands in), through the shared host.
    static void open(StreamingSongActions& actions, QObject* page, StreamingRowModel* model, int index);

private:
    AppleMusicSongSheets& m_sheets;
};
