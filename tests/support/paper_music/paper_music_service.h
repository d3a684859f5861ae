#pragma once
#include "data/services/streaming/platform/streaming_page_source.h"
#include "data/services/streaming/streaming_service.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "my_app_streaming_table.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QStringList>
#include <memory>

class Clock;
struct StreamingRootLinks;

// A service that exists only in the tests: what a new service brings is its
// folder and its table line, declared through its profile alone (its names,
// its entry into its page, its setting). Its one list is pages of numbered
// songs; its plays are noted, never sent.
class PaperMusicService final : public StreamingService {
public:
    // The pages of its list and its answer to a play, as a test scripts them.
    struct Platform {
        int pages = 2;
        int pageSize = 3;
        // The first page's and the later pages' failure; none: they load.
        Failure firstFails{OutcomeKind::None, {}};
        Failure nextFails{OutcomeKind::None, {}};
        int firstAsks = 0;
        QList<int> nextAsked;  // the later pages asked, by index
        Outcome<> playAnswer;
        QStringList played;  // row ids, "all" for Play All
        QString host;  // as its setting reads once the root has declared it
    };

    // Its host on the platform: the one setting it declares.
    static inline const QString kHostKey = QStringLiteral("paper_music_host");

    // Bare, as the tests' registries build it; and over the root's links, as the root builds it.
    PaperMusicService();
    explicit PaperMusicService(const StreamingRootLinks& root);
    ~PaperMusicService() override;
    // Who it is: its names, colour, logo and the names the player lists its app under.
    static void describeIdentity(StreamingServiceProfile& profile);

    QString packageName() const override { return QStringLiteral("com.vessany.papermusic"); }
    QString sourceKind() const override { return QStringLiteral("paperMusic"); }
    StreamingPlaybackHooks* playbackHooks() override { return &m_hooks; }

    Platform& platform() { return m_platform; }
    // Its songs' list page over the kit's, on `clock`.
    std::unique_ptr<StreamingListPage> songListPage(Clock& clock);

protected:
    void describe(StreamingServiceProfile& profile) override;

private:
    class Hooks final : public StreamingPlaybackHooks {
    public:
        QString package() const override { return QStringLiteral("com.vessany.papermusic"); }
    };
    class Road;
    Hooks m_hooks;
    Platform m_platform;
    std::unique_ptr<Road> m_road;
};

// Its table line: the app's services and this one, as the root (addTo) and a registry of the tests
// loop over them.
using PaperStreamingServiceTable = AppStreamingServiceTable::With<PaperMusicService>;
