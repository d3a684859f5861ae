#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QObject>
#include <memory>

class Clock;
class FavoritePlaybackDevice;

enum class FavoritePlaybackState { idle, preparing, selected };

struct FavoritePlaybackResult {
    bool success = true;
    QString message;  // Simplified Chinese; empty when there is nothing to show
};

// Plays a tapped favourite on the player, one request at a time: a tap while
// one runs waits (only the newest waits), an overtaken request answers a quiet
// success. The newest tap's entry carries the preparing mark until its
// request ends (for a recent play, until the player shows it, at most 5 s).
class APP_EXPORT FavoritePlaybackCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRecentConfirmationMs = 5'000;
    FavoritePlaybackCoordinator(FavoritePlaybackDevice& device, Clock& clock, QObject* parent = nullptr);
    ~FavoritePlaybackCoordinator() override;

    QCoro::Task<FavoritePlaybackResult> play(FavoriteItem item, QList<FavoriteItem> queue, FavoriteSectionDefinition section);
    FavoritePlaybackState stateFor(const FavoriteItem& item) const;
    bool isPlaybackSelection(const FavoriteItem& item) const;
    QString preparingKey() const { return m_preparingKey; }
    void dispose();

signals:
    void changed();

private:
    struct Request;
    QCoro::Task<> drain();
    QCoro::Task<FavoritePlaybackResult> execute(std::shared_ptr<Request> request);
    QCoro::Task<> completeAfterConfirmation(std::shared_ptr<Request> request);
    void completePreparing(const std::shared_ptr<Request>& request);
    void setPreparing(const FavoriteItem& item);
    std::shared_ptr<Request> newRequest(const FavoriteItem& item, const QList<FavoriteItem>& queue,
                                        const FavoriteSectionDefinition& section);

    FavoritePlaybackDevice& m_device;
    Clock& m_clock;
    quint64 m_counter = 0;
    std::shared_ptr<Request> m_active;
    std::shared_ptr<Request> m_pending;
    QString m_preparingKey;
    bool m_disposed = false;
};
