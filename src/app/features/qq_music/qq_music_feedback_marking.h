#pragma once
#include "features/qq_music/data/qq_music_device_control.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QPointer>
#include <QTimer>

// QQ Music's play path marks its pending play on the kit's play feedback.
class QqMusicFeedbackMarking final : public QqMusicPlayMarking {
public:
    explicit QqMusicFeedbackMarking(StreamingPlayFeedback& feedback) : m_feedback(feedback) {}
    quint64 begin(const QString& id) override { return m_feedback.begin(id); }
    void drop(quint64 token) override { m_feedback.drop(token); }
    void dropLater(quint64 token) override {
        // After this frame: a row reads its state, it does not change it while drawn.
        QTimer::singleShot(0, &m_feedback, [feedback = QPointer(&m_feedback), token] {
            if (feedback) feedback->drop(token);
        });
    }
    bool pending() const override { return !m_feedback.pendingId().isEmpty(); }

private:
    StreamingPlayFeedback& m_feedback;
};
