/*
 * Turns a change of the focused lyric line into emphasis weights and list positions, frame by
 * frame. A new index or a hand-back of the scroll calls begin(), which takes the weights on screen
 * and the list's contentY as its start and asks the animation to restart. Each progress write then
 * goes through one easing curve that drives both the blend and the scroll. reset() and a zero
 * duration skip the blend and place the list from the event loop. m_shown links the steps:
 * weightOf() reads it and the next transition starts from it.
 */
#include "presentation/widgets/lyrics/lyric_focus_transition.h"
#include <QEasingCurve>
#include <QMetaMethod>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>

LyricEmphasisTween::Weights LyricEmphasisTween::lerp(double t) const {
    const auto weightIn = [](const Weights& weights, int index) {
        for (const auto& [line, weight] : weights)
            if (line == index) return weight;
        return 0.0;
    };
    Weights out;
    const auto add = [&](int index) {
        const double w = weightIn(m_begin, index) * (1 - t) + weightIn(m_end, index) * t;
        if (w > 0) out.append({index, w});
    };
    for (const auto& entry : m_begin) add(entry.first);
    // A line in both sets already got both of its shares in the first loop; adding it again would
    // list it twice.
    for (const auto& entry : m_end)
        if (std::none_of(m_begin.cbegin(), m_begin.cend(), [&](const auto& b) { return b.first == entry.first; }))
            add(entry.first);
    return out;
}

LyricFocusTransition::LyricFocusTransition(QObject* parent) : QObject(parent) { reset(); }

double LyricFocusTransition::eased(double t) {
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

double LyricFocusTransition::normalLayerScale(double emphasis, double ratio, bool singleLine) {
    if (ratio <= 0) return 1;
    // With a ratio of 0.8, full emphasis scales a one-row line to 1.25 and a wrapped one to 1.1.
    return singleLine ? (1 / ratio - 1) * emphasis + 1 : 0.1 * emphasis + 1;
}

double LyricFocusTransition::focusedLayerScale(double emphasis, double ratio) { return ratio + (1 - ratio) * emphasis; }

int LyricFocusTransition::duration() const { return m_motion ? m_motion->durationFor(kDurationMs) : kDurationMs; }

void LyricFocusTransition::setMotion(MotionPreference* motion) {
    if (m_motion == motion) return;
    if (m_motion) disconnect(m_motion, nullptr, this, nullptr);
    m_motion = motion;
    if (motion) connect(motion, &MotionPreference::reducedMotionChanged, this, &LyricFocusTransition::durationChanged);
    emit durationChanged();
}

void LyricFocusTransition::setList(QObject* list) {
    if (m_list == list) return;
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    // The rows may be laid out after the jump that should have put the line in
    // place (a busy frame): a list too short for it then is moved once it grows.
    if (list) {
        // The list is a plain QObject, so its signals are looked up by name, and one it lacks is
        // skipped.
        const QMetaMethod keep = staticMetaObject.method(staticMetaObject.indexOfSlot("keepListInPlace()"));
        for (const char* signal : {"contentHeightChanged()", "heightChanged()"})
            if (const int index = list->metaObject()->indexOfSignal(signal); index >= 0)
                connect(list, list->metaObject()->method(index), this, keep);
    }
    emit listChanged();
}

void LyricFocusTransition::keepListInPlace() {
    // During a transition setProgress() moves the list; a jump to the target here would cut the
    // glide short.
    if (m_followScroll && !running()) jumpTo(m_targetOffset);
}

void LyricFocusTransition::setTargetOffset(double offset) {
    if (m_targetOffset == offset) return;
    m_targetOffset = offset;
    emit targetOffsetChanged();
}

void LyricFocusTransition::setFocusedIndex(int index) {
    if (m_focusedIndex == index) return;
    m_focusedIndex = index;
    emit focusedIndexChanged();
    // While QML still assigns the initial properties nothing is animated; componentComplete() then
    // resets onto the final index.
    if (m_complete) begin();
}

void LyricFocusTransition::setFollowScroll(bool follow) {
    if (m_followScroll == follow) return;
    m_followScroll = follow;
    // The user took the list: it stops at once, the emphasis runs on.
    if (!follow) m_scrollAnimating = false;
    emit followScrollChanged();
    // Handed back: a fresh transition glides the list to its line.
    if (m_complete && follow) begin();
}

void LyricFocusTransition::componentComplete() {
    m_complete = true;
    reset();
}

void LyricFocusTransition::reset() {
    const LyricEmphasisTween::Weights focused{{m_focusedIndex, 1.0}};
    m_tween = LyricEmphasisTween(focused, focused);
    m_progress = 1;
    m_scrollAnimating = false;
    emit stopRequested();
    refreshShown();
    jumpAfterFrame();
}

void LyricFocusTransition::begin() {
    // If the focus moves to 5 halfway from 3 to 4, the start is {3: 0.5, 4: 0.5}, and all three
    // lines blend until 5 stands alone.
    m_tween = LyricEmphasisTween(m_shown, {{m_focusedIndex, 1.0}});
    m_scrollAnimating = m_followScroll;
    m_scrollStart = m_list ? m_list->property("contentY").toDouble() : m_targetOffset;
    if (duration() <= 0) {
        emit stopRequested();
        m_progress = 1;
        refreshShown();
        jumpAfterFrame();
        return;
    }
    m_progress = 0;
    refreshShown();
    emit restartRequested();
}

void LyricFocusTransition::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress) return;
    m_progress = progress;
    // The target is read anew on each frame, so one that changes mid-way is still reached at
    // progress 1. From 100 to 300, progress 0.25 eases to 0.0625 and gives 112.5.
    if (m_scrollAnimating && m_followScroll) jumpTo(m_scrollStart + (m_targetOffset - m_scrollStart) * eased(progress));
    refreshShown();
}

void LyricFocusTransition::refreshShown() {
    m_shown = m_tween.lerp(eased(m_progress));
    ++m_frame;
    emit frameChanged();
}

double LyricFocusTransition::weightOf(int index) const {
    for (const auto& [line, weight] : m_shown)
        if (line == index) return weight;
    return 0;
}

void LyricFocusTransition::jumpAfterFrame() {
    QTimer::singleShot(0, this, [this] {
        // Checked when the call runs, since a transition may have begun or the user may have taken
        // the list in the meantime.
        if (m_followScroll && !running()) jumpTo(m_targetOffset);
    });
}

void LyricFocusTransition::jumpTo(double offset) {
    if (!m_list) return;
    const double top = m_list->property("originY").toDouble();
    // Content shorter than the view would put the bottom above the top, which std::clamp does not
    // allow; both are then the top.
    const double bottom = std::max(top, top + m_list->property("contentHeight").toDouble() -
                                            m_list->property("height").toDouble());
    const double to = std::clamp(offset, top, bottom);
    if (std::abs(to - m_list->property("contentY").toDouble()) <= 0.01) return;
    m_list->setProperty("contentY", to);
}
#include "moc_lyric_focus_transition.cpp"
