#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"

#include <QVariantList>

// What the chart's opener hands: its songs, item maps in rank order.
struct APP_EXPORT AppleMusicChartGiven {
    Q_GADGET
    Q_PROPERTY(QVariantList songs MEMBER songs)
public:
    QVariantList songs;
};

// A song chart handed over whole by its opener (`AppleMusicChartGiven`), as the kit's
// list page shows it: its one page, a row's one song played on the player after the login is
// read, and each row's sheet on the page's own (with its snack).
namespace AppleMusicChartList {
std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening);
QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening);
QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int index);
StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening);
}  // namespace AppleMusicChartList
