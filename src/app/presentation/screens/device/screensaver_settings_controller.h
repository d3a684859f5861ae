#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The player's screensaver choice: a tap highlights at once; the last tap of
// a burst goes out a quarter second later, one send at a time, and a refused
// style gives the highlight back to what the player reports.
class APP_EXPORT ScreensaverSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY collaboratorsChanged REQUIRED)
    // The style number shown as in use; -1 for none.
    Q_PROPERTY(int highlighted READ highlightedForQml NOTIFY highlightedChanged)
    // Maps in grid order: id, style, nameKey.
    Q_PROPERTY(QVariantList options READ optionsForQml CONSTANT)

public:
    static constexpr qint64 kApplyDelayMs = 250;
    struct Option {
        const char* id;
        int style;
        const char* nameKey;
    };
    // The grid's order; style 7 sits second.
    static const QList<Option>& options();

    explicit ScreensaverSettingsController(QObject* parent = nullptr);
    explicit ScreensaverSettingsController(Clock& clock, QObject* parent = nullptr);
    ~ScreensaverSettingsController() override;

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    std::optional<int> highlighted() const { return m_highlighted; }
    int highlightedForQml() const { return m_highlighted.value_or(-1); }
    QVariantList optionsForQml() const;

    // Highlights the style the player reports, if the grid holds it.
    Q_INVOKABLE void start();
    Q_INVOKABLE void select(int style);
    // The page goes: a choice still waiting is sent now.
    Q_INVOKABLE void leave();

signals:
    void collaboratorsChanged();
    void highlightedChanged();

private:
    void setHighlighted(std::optional<int> style);
    std::optional<int> reportedStyle() const;
    void requestApply();
    void applyPending();

    // Shared with a running send, which outlives the page when it is left mid-send.
    struct SendState {
        std::optional<int> pending;
        bool applying = false;
        bool reapply = false;
        bool left = false;
    };

    QPointer<DeviceSettingsProvider> m_settings;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::optional<int> m_highlighted;
    std::shared_ptr<SendState> m_send = std::make_shared<SendState>();
};
