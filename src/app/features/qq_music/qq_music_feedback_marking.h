#pragma once
#include "features/qq_music/data/qq_music_device_control.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QPointer>
#include <QTimer>

// QQ Music's play path marks its pending play on the kit's play feedback.
class QqMusicFeedbackMarking final : public QqMusicPlayMarking {
public:
    explicit QqMusicFeedbackMarking(StreamingPlayFeedback& feedback) : m_feedback(feedback) {}
    quint64 begin(const QString& id) override {
        // The feedback tells its change while it pends: that change is already this path's play.
        m_pending = true;
        m_token = m_feedback.pend(id);
        m_pending = false;
        return m_token;
    }
    void drop(quint64 token) override { m_feedback.drop(token); }
    void dropLater(quint64 token) override {
        // After this frame: a row reads its state, it does not change it while drawn.
        QTimer::singleShot(0, &m_feedback, [feedback = QPointer(&m_feedback), token] {
            if (feedback) feedback->drop(token);
        });
    }
    // Only the play this path pended: a list page's tap still in its sign-in check is none of its.
    bool pending() const override { return m_pending || m_feedback.pends(m_token); }

private:
    StreamingPlayFeedback& m_feedback;
    quint64 m_token = 0;
    bool m_pending = false;
};
