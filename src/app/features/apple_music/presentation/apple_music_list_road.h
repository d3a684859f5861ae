#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <functional>

struct AppleMusicClients;
class AppleMusicScreens;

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
// The list's marks over the player (null without one), following the list's pending play.
void useMarks(StreamingListPage& list, AppleMusicScreens* screens, QObject* owner);
}  // namespace AppleMusicListRoad
