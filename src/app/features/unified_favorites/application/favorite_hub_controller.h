#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>

class Clock;

// The hub's state per source: the availability check, then a preview of
// every section (two at a time), paging, retries and resets. Every answer
// carries its source's generation; an answer of an older load is dropped.
class APP_EXPORT FavoriteHubController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kAvailabilityTimeoutMs = 12'000;
    static constexpr qint64 kSectionTimeoutMs = 20'000;
    static constexpr int kRecentPreview = 100;
    static constexpr int kSongPreview = 9;
    static constexpr int kCollectionPreview = 10;
    static constexpr int kMorePage = 100;

    // `gateways` in tab order; they outlive the controller.
    FavoriteHubController(QList<FavoriteSourceGateway*> gateways, Clock& clock, QObject* parent = nullptr);
    ~FavoriteHubController() override;

    QList<FavoriteSource> enabledSources() const;
    FavoriteSource currentSource() const { return m_current; }
    FavoriteSourceState currentState() const { return stateFor(m_current); }
    FavoriteSourceState stateFor(FavoriteSource source) const;
    FavoriteSourceGateway* gatewayFor(FavoriteSource source) const;
    // A section of one of the hub's sources.
    std::optional<FavoriteSectionDefinition> sectionById(const QString& id) const;
    quint64 generationOf(FavoriteSource source) const { return m_generations.value(source); }
    // The clock of the hub's time-outs; the full lists time their pages by it too.
    Clock& clock() const { return m_clock; }

    QCoro::Task<> loadSource(FavoriteSource source, bool force = false);
    QCoro::Task<> loadMoreSection(FavoriteSource source, FavoriteSectionDefinition definition);
    QCoro::Task<> retrySection(FavoriteSource source, FavoriteSectionDefinition definition);
    QCoro::Task<> invalidateSource(FavoriteSource source);
    QCoro::Task<> refreshCurrentSource() { return loadSource(m_current, true); }
    QCoro::Task<> selectSource(FavoriteSource source);
    QCoro::Task<> synchronizeEnvironment(QString key);
    // Stops every load: nothing is stored or notified afterwards.
    void dispose();

    static int previewLimit(const FavoriteSectionDefinition& definition);
    // "请求超时，请重试" for a time-out, else the failure's message or `fallback`.
    static QString errorMessage(const std::optional<FavoriteGatewayFailure>& failure, const QString& fallback);

signals:
    void changed();

private:
    QCoro::Task<> loadPreview(FavoriteSource source, FavoriteSourceGateway* gateway, FavoriteSectionDefinition definition,
                              quint64 generation);
    QCoro::Task<> runWorker(FavoriteSource source, FavoriteSourceGateway* gateway, quint64 generation,
                            std::shared_ptr<int> next);
    static FavoriteSectionState loadingState(const std::optional<FavoriteSectionState>& s);
    void replaceSection(FavoriteSource source, const QString& id, const FavoriteSectionState& s);
    void setSourceState(FavoriteSource source, const FavoriteSourceState& state);
    bool isCurrent(FavoriteSource source, quint64 generation) const;

    QList<FavoriteSourceGateway*> m_gateways;
    Clock& m_clock;
    QMap<FavoriteSource, FavoriteSourceState> m_states;
    QMap<FavoriteSource, quint64> m_generations;
    FavoriteSource m_current = FavoriteSource::local;
    QString m_environmentKey;
    bool m_disposed = false;
};
