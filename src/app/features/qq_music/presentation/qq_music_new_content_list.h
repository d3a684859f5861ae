#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"

class StreamingListController;

// QQ Music's newest songs or albums (`QqMusicNewContentGiven`, beside its filters) under one of the
// player's filters, as the kit's list page shows them: the shown filter's one page, a song
// played within it, an album opened.
namespace QqMusicNewContentList {
std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening);
QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening);
QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int index);
StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening);
QString title(const StreamingListController& page);
void openRow(StreamingListController& page, const StreamingRow& row, int index);
}  // namespace QqMusicNewContentList
