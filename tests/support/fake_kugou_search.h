#pragma once
#include "fake_search_services.h"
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

}  // namespace FakeSearch
