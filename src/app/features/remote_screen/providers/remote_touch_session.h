#pragma once
#include "app_export.h"
#include "features/remote_screen/domain/legacy_gesture.h"
#include "features/remote_screen/domain/touch_stream_event.h"
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>

class Clock;
class RemoteSignalingLink;
class RemoteWebRTCService;

// The input side of a mirroring session: the touch session with the player
// ("touch_init" answered by "touch_ready" with its touch size), the path of
// each gesture (the data channel's touch stream, or one finished gesture on
// the WebSocket while the channel is not up), the player's focused text field
// and the typed text sent to it.
class APP_EXPORT RemoteTouchSession : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTouchInitIntervalMs = 350;
    static constexpr qint64 kLegacyInitAgeMs = 1'500;
    static constexpr double kDefaultWidth = 1920;
    static constexpr double kDefaultHeight = 1080;

    // What the session reads of its owner: whether video arrives, and a
    // health line for the log.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool hasVideo() const = 0;
        virtual bool canSendKeys() const = 0;
        virtual QString healthDescription() const = 0;
    };

    RemoteTouchSession(Host& host, RemoteWebRTCService& service, RemoteSignalingLink& link, Clock& clock,
                       QObject* parent = nullptr);

    bool touchReady() const { return m_touchReady; }
    double deviceTouchWidth() const { return m_deviceTouchWidth; }
    double deviceTouchHeight() const { return m_deviceTouchHeight; }
    // The player's capture size before "touch_ready": the live touch size,
    // else the one last seen on the same player, else 0.
    double captureGeometryWidth() const;
    double captureGeometryHeight() const;
    bool deviceInputFocused() const { return m_inputFocused; }
    std::optional<QString> deviceInputFieldId() const { return m_inputFieldId; }
    int inputFocusRevision() const { return m_inputFocusRevision; }

    void ensureTouchSession(double targetWidth = kDefaultWidth, double targetHeight = kDefaultHeight);
    void sendTouchEvent(const TouchStreamEvent& event);
    void cancelTouchGesture(const QString& reason);
    void sendInputText(const QString& text);
    void sendBackKey();
    // A new session or a stopped one: nothing of the old touch session counts.
    void reset();

signals:
    void changed();

private:
    enum class Transport { None, Modern, Legacy };

    void handleMessage(const QJsonObject& message);
    void dropGesture();
    bool hasCachedGeometryForCurrentDevice() const;
    void setInputFocus(bool focused, std::optional<QString> fieldId);
    Transport transportForDown();
    bool legacyAllowed(bool requireAgedInit) const;
    void sendModern(const TouchStreamEvent& event);
    void dropUnavailable(const TouchStreamEvent& event);
    void sendLegacy(const TouchStreamEvent& event);

    Host& m_host;
    RemoteWebRTCService& m_service;
    RemoteSignalingLink& m_link;
    Clock& m_clock;
    bool m_touchReady = false;
    double m_deviceTouchWidth = 0;
    double m_deviceTouchHeight = 0;
    // Kept across touch-session resets, for the player it came from.
    double m_cachedTouchWidth = 0;
    double m_cachedTouchHeight = 0;
    std::optional<QString> m_cachedTouchHost;
    bool m_inputFocused = false;
    std::optional<QString> m_inputFieldId;
    int m_inputFocusRevision = 0;
    bool m_touchInitSent = false;
    std::optional<qint64> m_touchInitSentAt;
    Transport m_transport = Transport::None;
    LegacyGesture m_legacy;
};
