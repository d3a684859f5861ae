#pragma once
#include "app_export.h"
#include "data/models/playback/device_player_display_mode.h"
#include "data/models/playback/player_display_result.h"
#include "presentation/screens/music/display/device_player_display.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The artistic lyrics styles the player can show, and what its opener does
// with the one the user picked: asks the player to show that style's page
// and says how it went. A dismissed sheet sends nothing; while one choice
// is open or under way another does not start.
class APP_EXPORT ArtLyricsStyleController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DevicePlayerDisplay* display READ display WRITE setDisplay NOTIFY displayChanged REQUIRED)
    // One map per option, in order: name, labelKey, preview.
    Q_PROPERTY(QVariantList styles READ styles CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    enum class Style { floating, spatial };
    struct StyleInfo {
        Style style;
        const char* name;
        DevicePlayerDisplayMode mode;
        const char* labelKey;
        const char* displayLabelKey;
        const char* preview;
    };
    static const QList<StyleInfo>& all();
    static std::optional<StyleInfo> named(const QString& name);
    struct Message {
        QString key;
        QString argumentKey;  // the page's name for "deviceNowDisplaying"
        bool operator==(const Message&) const = default;
    };
    static Message messageFor(PlayerDisplayResult result, Style style);

    using QObject::QObject;

    DevicePlayerDisplay* display() const { return m_display; }
    void setDisplay(DevicePlayerDisplay* display);
    QVariantList styles() const;
    bool busy() const { return m_busy; }

    // The sheet may open: false while an earlier choice is still open or running.
    Q_INVOKABLE bool begin();
    // The sheet closed with the style's name, or empty when dismissed.
    Q_INVOKABLE void finish(const QString& styleName);

signals:
    void displayChanged();
    void busyChanged();
    // A catalogue key, and the key of its one argument when it takes one.
    void feedback(const QString& key, const QString& argumentKey);

private:
    QCoro::Task<> apply(StyleInfo style);
    void setBusy(bool busy);

    QPointer<DevicePlayerDisplay> m_display;
    bool m_busy = false;
};
