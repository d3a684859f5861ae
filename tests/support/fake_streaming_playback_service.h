#pragma once
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "data/services/streaming/streaming_service.h"
#include <QStringList>
#include <optional>

// A streaming service as the now-playing page sees one: it plays queue entries
// and answers the current song's quality from a script, and logs every call.
class FakeStreamingPlaybackService final : public StreamingService {
public:
    struct QueuePlay {
        CurrentPlaylistItem entry;
        int windowSize = 0;
        int position = -1;
    };

    FakeStreamingPlaybackService(QString package, QString sourceKind)
        : m_package(std::move(package)), m_sourceKind(std::move(sourceKind)) {}

    QString packageName() const override { return m_package; }
    QString sourceKind() const override { return m_sourceKind; }
    StreamingQueuePlayer* queuePlayer() override { return &m_queuePlayer; }
    StreamingQuality* quality() override { return &m_quality; }
    StreamingPlaybackHooks* playbackHooks() override { return hooks; }

    // The say over its tracks of the service the fake stands in for; none by default.
    StreamingPlaybackHooks* hooks = nullptr;

    // What the fake was asked, in order.
    QList<QueuePlay> plays;
    QStringList log;
    Outcome<> playAnswer;
    // The current song's quality key; a failure while none.
    std::optional<QString> qualityAnswer;
    int qualityAsks = 0;

private:
    class QueuePlayer final : public StreamingQueuePlayer {
    public:
        explicit QueuePlayer(FakeStreamingPlaybackService& owner) : m_owner(owner) {}
        QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString, QList<CurrentPlaylistItem> window, int position) override {
            m_owner.plays << QueuePlay{entry, int(window.size()), position};
            m_owner.log << QStringLiteral("play %1 @%2").arg(entry.musicPath).arg(position);
            co_return m_owner.playAnswer;
        }

    private:
        FakeStreamingPlaybackService& m_owner;
    };
    class Quality final : public StreamingQuality {
    public:
        explicit Quality(FakeStreamingPlaybackService& owner) : m_owner(owner) {}
        QCoro::Task<Outcome<QString>> currentSongQuality() override {
            ++m_owner.qualityAsks;
            m_owner.log << QStringLiteral("quality");
            if (!m_owner.qualityAnswer) co_return Failure{OutcomeKind::Refused, QStringLiteral("no quality list")};
            co_return *m_owner.qualityAnswer;
        }

    private:
        FakeStreamingPlaybackService& m_owner;
    };

    QString m_package;
    QString m_sourceKind;
    QueuePlayer m_queuePlayer{*this};
    Quality m_quality{*this};
};
