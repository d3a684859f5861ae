/*
 * Turns a stream of background states into a sequence of fades that a view runs. accept() builds a
 * Snapshot, and acceptSnapshot() shows it at once, starts a fade or parks it in m_pending,
 * depending on the phase. start() sets m_from and m_target and signals the view; the fade stays
 * open until finishTransition() commits the target and starts the next leg from the parked
 * snapshot. m_from and m_target are both set during a fade and both empty in Idle.
 */
#include "presentation/widgets/background_visual_transition.h"
#include "providers/now_playing_visual_provider.h"
#include <algorithm>

// Raises only the lightness, keeping hue, saturation and alpha: opaque black becomes a grey of
// about 56 per channel. A colour already at 0.22 or above comes back untouched.
QColor BackgroundVisualTransition::withMinimumLightness(const QColor& color) {
    const QColor hsl = color.toHsl();
    if (hsl.lightnessF() >= 0.22) return color;
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), 0.22, hsl.alphaF()).toRgb();
}

QList<QColor> BackgroundVisualTransition::protectGradientBrightness(const QList<QColor>& colors) {
    if (colors.size() < 2) return colors;
    QList<QColor> out = colors;
    out.first() = withMinimumLightness(out.first());
    out.last() = withMinimumLightness(out.last());
    return out;
}

QList<QColor> BackgroundVisualTransition::dynamicColors(const QColor& base) {
    const QColor hsl = base.toHsl();
    // The clamp matters for light colours: 0.97 + 0.08 would leave the range fromHslF() accepts.
    const QColor lighter =
        QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::clamp(hsl.lightnessF() + 0.08, 0.0, 1.0), hsl.alphaF());
    return {NowPlayingVisualProvider::blendWithDarkOverlay(base), NowPlayingVisualProvider::blendWithDarkOverlay(lighter),
            NowPlayingVisualProvider::blendWithDarkOverlay(QColor::fromRgba(0xFF0A0A0A))};
}

// The revision is left out on purpose of the comparison: a newer revision of the same picture and
// colours counts as no change.
bool BackgroundVisualTransition::sameVisual(const Snapshot& a, const std::optional<Snapshot>& b) {
    if (!b) return false;
    if (a.key != b->key || a.artwork != b->artwork || a.isFallback != b->isFallback) return false;
    if (a.colors.size() != b->colors.size()) return false;
    // rgba() compares the channel values, so the same colour stored once as HSL and once as RGB
    // still matches.
    for (qsizetype i = 0; i < a.colors.size(); ++i)
        if (a.colors[i].rgba() != b->colors[i].rgba()) return false;
    return true;
}

BackgroundVisualTransition::Snapshot BackgroundVisualTransition::fallbackSnapshot(const QString& key, int revision) {
    return {key, {}, protectGradientBrightness(NowPlayingVisualProvider::fallbackPalette()), true, revision};
}

void BackgroundVisualTransition::accept(const QString& key, const QString& artwork, const QVariantList& colors,
                                        bool isFallback, int revision) {
    Snapshot s{key, artwork, {}, isFallback, revision};
    for (const QVariant& c : colors) s.colors << c.value<QColor>();
    if (s.colors.isEmpty()) s.colors = NowPlayingVisualProvider::fallbackPalette();
    s.colors = protectGradientBrightness(s.colors);
    acceptSnapshot(std::move(s));
}

void BackgroundVisualTransition::acceptSnapshot(Snapshot incoming) {
    if (!m_current) {
        m_current = std::move(incoming);
        emit changed();
        return;
    }
    switch (m_phase) {
    case Exiting:
        if (incoming.isFallback) {
            // A fallback redirects the running fade out in place, without a new
            // transitionStarted(). With revision 7 pending, a fallback of 6 is dropped, while one
            // of 7 wins and clears the pending snapshot.
            if (!m_pending || incoming.revision >= m_pending->revision) {
                m_target = std::move(incoming);
                m_pending.reset();
                emit changed();
            }
        } else if (!sameVisual(incoming, m_target) && (!m_pending || incoming.revision >= m_pending->revision)) {
            m_pending = std::move(incoming);
        }
        return;
    case Entering:
        if (incoming.revision < (m_target ? m_target->revision : 0)) return;
        if (incoming.isFallback) {
            // A fallback ends the fade in at once. A finishTransition() that still arrives for it
            // finds Idle and does nothing.
            m_phase = Idle;
            m_from.reset();
            m_target.reset();
            m_pending.reset();
            m_current = std::move(incoming);
            emit changed();
        } else if (!sameVisual(incoming, m_target)) {
            m_pending = std::move(incoming);
        }
        return;
    case Idle:
        if (incoming.revision < m_current->revision || sameVisual(incoming, m_current)) return;
        if (incoming.isFallback) {
            start(Exiting, incoming);
        } else if (m_current->isFallback) {
            start(Entering, incoming);
        } else {
            const int revision = incoming.revision;
            // Parked before start(), because a handler of its signals may already read pending()
            // or call finishTransition().
            m_pending = std::move(incoming);
            start(Exiting, fallbackSnapshot(QStringLiteral("fallback:legacy"), revision));
        }
        return;
    }
}

void BackgroundVisualTransition::start(Phase phase, const Snapshot& target) {
    m_from = m_current;
    m_target = target;
    m_phase = phase;
    // changed() comes first, so bindings hold the new ends before the view starts its fade.
    emit changed();
    emit transitionStarted();
}

void BackgroundVisualTransition::finishTransition() {
    if (m_phase == Idle || !m_from || !m_target) return;
    const Phase ended = m_phase;
    std::optional<Snapshot> pending = std::move(m_pending);
    m_current = m_target;
    m_from.reset();
    m_target.reset();
    // Moving from an optional leaves it engaged, so it has to be emptied explicitly.
    m_pending.reset();
    m_phase = Idle;
    emit changed();
    if (!pending || pending->isFallback) return;
    // After Exiting the fallback is showing and the pending snapshot can enter directly; after
    // Entering an artwork is showing and must first fade out.
    if (ended == Exiting) {
        start(Entering, *pending);
    } else {
        const int revision = pending->revision;
        m_pending = std::move(pending);
        start(Exiting, fallbackSnapshot(QStringLiteral("fallback:pending"), revision));
    }
}

QVariantList BackgroundVisualTransition::fromColors() const {
    QVariantList list;
    // In Idle both colour getters return the current colours, so any fade position between them
    // gives the same gradient.
    const auto& s = m_phase == Idle ? m_current : m_from;
    if (s) for (const QColor& c : s->colors) list << QVariant::fromValue(c);
    return list;
}

QVariantList BackgroundVisualTransition::targetColors() const {
    QVariantList list;
    const auto& s = m_phase == Idle ? m_current : m_target;
    if (s) for (const QColor& c : s->colors) list << QVariant::fromValue(c);
    return list;
}
#include "moc_background_visual_transition.cpp"
