#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "presentation/widgets/streaming/streaming_list_page.h"

class Clock;

struct KugouFeaturedAlbumDto;

class KugouMusicHomeProvider;
class KugouMusicService;

// The Kugou section's shell: one section state per visit (its four loads
// started at once), the tab ids, and the usage events of the tabs: an
// exposure for every tab that shows, a click for every switch, and the mine
// tab's account read again when it is selected or the app comes back to it.
class APP_EXPORT KugouMusicPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    // The curated tab's grid under the applied tag filter, kept while the tab is not shown;
    // a filter change loads it again from its first page.
    Q_PROPERTY(StreamingListPage* curatedAlbums READ curatedAlbums CONSTANT)
    Q_PROPERTY(KugouAccountLinks* links READ links WRITE setLinks NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(QObject* sectionState READ sectionState NOTIFY sectionStateChanged)
    Q_PROPERTY(QStringList tabIds READ tabIds CONSTANT)
    Q_PROPERTY(int mineIndex READ mineIndex CONSTANT)
    // The shell's key of this service's entry (its reset counter).
    Q_PROPERTY(QString entryKey READ entryKey CONSTANT)
public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouMusicPageController(QObject* parent = nullptr);
    explicit KugouMusicPageController(Clock& clock, QObject* parent = nullptr);
    ~KugouMusicPageController() override;

    KugouAccountLinks* links() const { return m_links; }
    void setLinks(KugouAccountLinks* links);
    QObject* sectionState() const;
    KugouMusicHomeProvider* provider() const { return m_provider.get(); }
    StreamingListPage* curatedAlbums() const { return m_curated; }
    // A curated album as its grid draws it: the card's picture, quality mark and first line part.
    static StreamingRow curatedAlbumRow(const KugouFeaturedAlbumDto& album, int index);
    KugouMusicService* service() const;
    QStringList tabIds() const;
    int mineIndex() const;
    QString entryKey() const { return QStringLiteral("com.vessany.kugouhifi"); }

    // Builds the visit's state and starts its loads; once.
    Q_INVOKABLE void start();
    // The tab view was built (first open or a reset) showing `index`, after its first frame.
    Q_INVOKABLE void tabsShown(int index);
    // The shell's reset builds the tab view anew: it is not shown until tabsShown().
    Q_INVOKABLE void tabsRebuilt();
    // The tab view now shows `index`.
    Q_INVOKABLE void tabChanged(int index);
    // The app came back to the foreground with `index` showing.
    Q_INVOKABLE void resumed(int index);
    // The search button, with the tab showing now; the page opens the search after it.
    Q_INVOKABLE void searchPressed(int index);

signals:
    void linksChanged();
    void sectionStateChanged();

private:
    void reloadMine();
    QCoro::Task<Outcome<StreamingPage>> fetchCurated(int index);
    // A grid card opens its album; nothing on the grid plays.
    QCoro::Task<Outcome<>> playRow(StreamingRow, int) override;
    QCoro::Task<Outcome<>> playList() override;

    QPointer<KugouAccountLinks> m_links;
    std::unique_ptr<KugouMusicHomeProvider> m_provider;
    StreamingListPage* m_curated;
    std::optional<int> m_lastReported;
    bool m_started = false;
};
