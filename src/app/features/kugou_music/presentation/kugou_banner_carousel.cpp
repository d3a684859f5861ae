/*
 * Keeps a banner strip's current mark and asks for the next one on a repeating clock tick. A tick
 * only emits advance; the mark moves when the pager answers through settled, so both sides stay in
 * step.
 */
#include "features/kugou_music/presentation/kugou_banner_carousel.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"

KugouBannerCarousel::KugouBannerCarousel(QObject* parent) : KugouBannerCarousel(AppClock::forPages(), parent) {}

KugouBannerCarousel::KugouBannerCarousel(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

KugouBannerCarousel::~KugouBannerCarousel() = default;

void KugouBannerCarousel::setCount(int count) {
    count = qMax(0, count);
    if (count == m_count) return;
    m_count = count;
    emit countChanged();
    if (m_index != 0) {
        m_index = 0;
        emit currentIndexChanged();
    }
    restart();
}

void KugouBannerCarousel::restart() {
    if (m_timer) m_timer->stop();
    if (m_count < 2) return;
    if (!m_timer) {
        m_timer = m_clock.createTimer(this);
        connect(m_timer.get(), &ClockTimer::timeout, this, [this] {
            // With three banners and mark 2, the tick asks for (2 + 1) % 3 = 0, wrapping to the
            // first.
            if (m_count > 0) emit advance((m_index + 1) % m_count);
        });
    }
    m_timer->start(kPeriodMs);
}

void KugouBannerCarousel::settled(int index) {
    // A repeat of the current index is dropped, so no needless change signal goes out.
    if (index < 0 || index >= m_count || index == m_index) return;
    m_index = index;
    emit currentIndexChanged();
}
#include "moc_kugou_banner_carousel.cpp"
