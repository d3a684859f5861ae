#pragma once
#include "fake_search_lanes.h"
#include "fake_search_services.h"
#include "search_sources.h"
#include "features/qq_music/qq_music_service.h"

// QQ Music's search and sign-in check as a test scripts them; every call is counted.
namespace FakeSearch {

class Qq final : public QqMusicSearchService {
public:
    LoginStatus status = LoginStatus::LoggedIn;
    Page page;
    int checks = 0, searches = 0;
    QCoro::Task<Expected<LoginStatus, QString>> checkLogin() override {
        ++checks;
        co_return Expected<LoginStatus, QString>::success(status);
    }
    QCoro::Task<Expected<Page, QString>> search(Kind, QString, int, int) override {
        ++searches;
        co_return Expected<Page, QString>::success(page);
    }
};

// QQ Music searching through the fake client, as the search page's tests build it.
template <>
struct Lane<QqMusicService> : LaneOver<QqMusicService, QqMusicSearch, Qq> {};

}  // namespace FakeSearch

// QQ Music's source on the results page: fourth of the services, its rows' keys carrying "qq".
namespace SearchSources {
inline const SearchMusicSource QqMusic = SearchMusicSource::service("qqMusic");
template <> struct Of<QqMusicService> { static constexpr Placing placing{"qqMusic", "qq", 3}; };
}  // namespace SearchSources
