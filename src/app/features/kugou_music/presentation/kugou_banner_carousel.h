#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

// The banner strip's page marks and its advance every 4 s, on the app's clock,
// while it has more than one banner. A list of another length starts again
// from the first mark with a fresh period; one of the same length keeps both.
class APP_EXPORT KugouBannerCarousel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
public:
    static constexpr qint64 kPeriodMs = 4000;
    explicit KugouBannerCarousel(QObject* parent = nullptr);
    explicit KugouBannerCarousel(Clock& clock, QObject* parent = nullptr);
    ~KugouBannerCarousel() override;

    int count() const { return m_count; }
    void setCount(int count);
    int currentIndex() const { return m_index; }
    bool timerRunning() const { return m_timer && m_timer->isActive(); }

    // The pager came to rest on `index` (a tick's move or the user's swipe).
    Q_INVOKABLE void settled(int index);

signals:
    void countChanged();
    void currentIndexChanged();
    // The pager should move to `index`.
    void advance(int index);

private:
    void restart();
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    int m_count = 0;
    int m_index = 0;
};
