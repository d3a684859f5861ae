/*
 * Implements a scripted streaming service whose list and plays are answered from one shared
 * Platform struct. The list page takes its rows from PaperSongs and sends plays to Road; both hold
 * a reference to the service's Platform, so a test can change the script or read the notes at any
 * time. The service must therefore outlive the pages it hands out.
 */
#include "paper_music_service.h"
#include "data/services/streaming/streaming_service_profile.h"

namespace {
// Its songs "paper-<page>-<n>", as many pages as the platform has.
class PaperSongs final : public StreamingPageSource {
public:
    explicit PaperSongs(PaperMusicService::Platform& platform) : m_platform(platform) {}
    int pageSize() const override { return m_platform.pageSize; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString) override {
        // The ask is noted before the failure check, so failed loads count too.
        if (index == 0) ++m_platform.firstAsks;
        else m_platform.nextAsked << index;
        const Failure& fails = index == 0 ? m_platform.firstFails : m_platform.nextFails;
        if (fails.kind != OutcomeKind::None) co_return Outcome<StreamingPage>(fails);
        StreamingPage page;
        // With pages 2 and pageSize 3, index 1 gives paper-1-0 to paper-1-2, titled Paper Song 3
        // to 5, and hasMore is false. An index past the end gives an empty page, not a failure.
        for (int n = 0; index < m_platform.pages && n < m_platform.pageSize; ++n) {
            const QString id = QStringLiteral("paper-%1-%2").arg(index).arg(n);
            page.rows.append({id, QStringLiteral("Paper Song %1").arg(index * m_platform.pageSize + n), {}, {}, {}, false, id});
        }
        page.hasMore = index + 1 < m_platform.pages;
        co_return Outcome<StreamingPage>::success(std::move(page));
    }

private:
    PaperMusicService::Platform& m_platform;
};
}  // namespace

class PaperMusicService::Road final : public StreamingListRoad {
public:
    explicit Road(Platform& platform) : m_platform(platform) {}
    QCoro::Task<Outcome<>> checkSignIn() override { co_return Outcome<>::success(); }
    // The row is noted whatever playAnswer holds, so a refused play also shows in played.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int) override {
        m_platform.played << row.id;
        co_return m_platform.playAnswer;
    }
    QCoro::Task<Outcome<>> playList() override {
        m_platform.played << QStringLiteral("all");
        co_return m_platform.playAnswer;
    }

private:
    Platform& m_platform;
};

PaperMusicService::PaperMusicService() = default;
// Nothing of the root's it asks beyond its setting, which the root hands through the profile's hook.
PaperMusicService::PaperMusicService(const StreamingRootLinks&) : PaperMusicService() {}
// The header only declares Road, and m_road's unique_ptr needs the complete type to delete it, so
// this must stay below the class.
PaperMusicService::~PaperMusicService() = default;

std::unique_ptr<StreamingListPage> PaperMusicService::songListPage(Clock& clock) {
    // Made on the first call and then shared by later pages.
    if (!m_road) m_road = std::make_unique<Road>(m_platform);
    return std::make_unique<StreamingListPage>(clock, *m_road, std::make_unique<PaperSongs>(m_platform));
}

void PaperMusicService::describeIdentity(StreamingServiceProfile& profile) {
    profile.displayName = QStringLiteral("纸音乐");
    profile.otherName = QStringLiteral("Paper Music");
    profile.accent = QStringLiteral("#6d8a96");
    // No picture of its own: it wears the app's music cover.
    profile.logo = QStringLiteral("assets/images/icon_music_cover.svg");
    profile.apps = {{QStringLiteral("Paper Music")}, StreamingAppMatch::Fold::ignoringCaseAndSpace, {}};
}

void PaperMusicService::describe(StreamingServiceProfile& profile) {
    // Must run first: sourceIcons below copies the logo that it sets.
    describeIdentity(profile);
    const QString package = packageName();
    StreamingServiceProfile::Entry& entry = profile.entry;
    entry.pageRoute = QStringLiteral("PaperMusicSongsPage");
    entry.playerPackage = package;
    entry.sourceAliases = {package, QStringLiteral("papermusic")};
    entry.sourceIcons = {{package, profile.logo}};
    profile.settingsKeys = {{kHostKey, QStringLiteral("paper.example")}};
    // The hook captures this service, so it must not be called after the service is gone.
    profile.readSettings = [this](const StreamingServiceSettings& settings) { m_platform.host = settings.value(kHostKey); };
}
