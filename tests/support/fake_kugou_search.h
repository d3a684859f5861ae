#pragma once
#include "fake_search_lanes.h"
#include "fake_search_services.h"
#include "search_sources.h"
#include "features/kugou_music/kugou_music_service.h"

// Kugou's search and sign-in check as a test scripts them; every call is counted.
namespace FakeSearch {

class Kugou final : public KugouSearchService {
public:
    // Answers of checkLogin(false) and checkLogin(true).
    std::optional<LoginState> login = LoginState{true, true};
    std::optional<LoginState> refreshed = LoginState{true, true};
    // One answer per fetch, in order; the last repeats.
    QList<Outcome<Page>> answers;
    int checks = 0, refreshes = 0, fetches = 0;
    QStringList requestIds;
    int nextId = 0;

    QString createSearchRequestId() override { return QStringLiteral("req-%1").arg(++nextId); }
    QCoro::Task<std::optional<LoginState>> checkLogin(bool forceRefresh) override {
        if (forceRefresh) {
            ++refreshes;
            co_return refreshed;
        }
        ++checks;
        co_return login;
    }
    QCoro::Task<Outcome<Page>> fetchSearch(Kind, QString, int, int, QString requestId) override {
        requestIds.append(requestId);
        const int at = qMin(fetches++, int(answers.size()) - 1);
        co_return answers.value(at, Outcome<Page>::success({}));
    }
};

// Kugou searching through the fake client, as the search page's tests build it.
template <>
struct Lane<KugouMusicService> : LaneOver<KugouMusicService, KugouMusicSearch, Kugou> {};

}  // namespace FakeSearch

// Kugou's source on the results page: third of the services, its rows' keys carrying "kugou".
namespace SearchSources {
inline const SearchMusicSource Kugou = SearchMusicSource::service("kugou");
template <> struct Of<KugouMusicService> { static constexpr Placing placing{"kugou", "kugou", 2}; };
}  // namespace SearchSources
