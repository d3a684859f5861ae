#pragma once
#include "app_export.h"
#include "presentation/widgets/motion_preference.h"
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

// Blends two sets of line emphasis weights. Order is kept (the begin lines,
// then the end lines the begin lacks) so a blend reads the same every frame.
class APP_EXPORT LyricEmphasisTween {
public:
    using Weights = QList<QPair<int, double>>;  // line index → weight in (0, 1]

    LyricEmphasisTween() = default;
    LyricEmphasisTween(Weights begin, Weights end) : m_begin(std::move(begin)), m_end(std::move(end)) {}

    // Lines whose blended weight is not above 0 are left out.
    Weights lerp(double t) const;

private:
    Weights m_begin;
    Weights m_end;
};

// Moves the emphasis from the old current lyric line to the new one in one
// short transition and scrolls the list there in step. QML runs `progress`
// from 0 to 1 over `duration` when `restartRequested` fires; this decides the
// weights, the curve and the scroll position of every frame. A new focused
// line restarts the transition from what is on screen, so a change mid-way
// never jumps.
class APP_EXPORT LyricFocusTransition : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int focusedIndex READ focusedIndex WRITE setFocusedIndex NOTIFY focusedIndexChanged)
    // The offset that shows the focused line in place.
    Q_PROPERTY(double targetOffset READ targetOffset WRITE setTargetOffset NOTIFY targetOffsetChanged)
    Q_PROPERTY(bool followScroll READ followScroll WRITE setFollowScroll NOTIFY followScrollChanged)
    // The scrolled list: a Flickable, or anything with its contentY, originY,
    // contentHeight and height.
    Q_PROPERTY(QObject* list READ list WRITE setList NOTIFY listChanged)
    // Absent: full motion.
    Q_PROPERTY(MotionPreference* motion READ motion WRITE setMotion NOTIFY durationChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    // The transition's own clock, 0 to 1; 1 is at rest.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY frameChanged)
    Q_PROPERTY(bool running READ running NOTIFY frameChanged)
    // Bumped on every frame, for bindings that read weightOf().
    Q_PROPERTY(int frame READ frame NOTIFY frameChanged)

public:
    static constexpr int kDurationMs = 320;

    explicit LyricFocusTransition(QObject* parent = nullptr);

    int focusedIndex() const { return m_focusedIndex; }
    void setFocusedIndex(int index);
    double targetOffset() const { return m_targetOffset; }
    void setTargetOffset(double offset);
    bool followScroll() const { return m_followScroll; }
    void setFollowScroll(bool follow);
    QObject* list() const { return m_list; }
    void setList(QObject* list);
    MotionPreference* motion() const { return m_motion; }
    void setMotion(MotionPreference* motion);
    int duration() const;
    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool running() const { return m_progress < 1; }
    int frame() const { return m_frame; }

    Q_INVOKABLE double weightOf(int index) const;
    LyricEmphasisTween::Weights weights() const { return m_shown; }
    // Starts afresh on the focused line (a new text layout): no blend, and
    // the list is put in place after the frame.
    Q_INVOKABLE void reset();
    // A fresh transition on the same line: the list glides back into place.
    Q_INVOKABLE void refocus() { begin(); }

    // Standard ease-in-out cubic.
    static double eased(double t);
    // A line drawn between its two styles: the scale of the normal layer
    // beneath and of the focused layer above, `ratio` being normal size ÷
    // focused size. A one-row line grows to the focused width; a wrapped one
    // only a little, so its rows do not spill.
    Q_INVOKABLE static double normalLayerScale(double emphasis, double ratio, bool singleLine);
    Q_INVOKABLE static double focusedLayerScale(double emphasis, double ratio);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void focusedIndexChanged();
    void targetOffsetChanged();
    void followScrollChanged();
    void listChanged();
    void durationChanged();
    void frameChanged();
    // The animation should run `progress` from 0 to 1 again.
    void restartRequested();
    // The transition was cut to its end: the animation should stop.
    void stopRequested();

private slots:
    void keepListInPlace();

private:
    void begin();
    void jumpAfterFrame();
    void jumpTo(double offset);
    void refreshShown();

    int m_focusedIndex = -1;
    double m_targetOffset = 0;
    bool m_followScroll = false;
    QPointer<QObject> m_list;
    QPointer<MotionPreference> m_motion;
    double m_progress = 1;
    int m_frame = 0;
    bool m_complete = true;
    LyricEmphasisTween m_tween;
    LyricEmphasisTween::Weights m_shown;
    double m_scrollStart = 0;
    bool m_scrollAnimating = false;
};
