#pragma once
#include "app_export.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <array>
#include <qqmlregistration.h>

// The lyrics page's settings sheet: the player's four lyric settings, read
// once per opening and saved on every switch with the values read or moved
// (a refused save puts the switch back), and the clearing of the player's lyric caches, after which the page
// asks for its lyrics again. The player keeps the settings; this holds them
// only while the sheet is open.
class APP_EXPORT LyricSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LyricsPageController* page READ page WRITE setPage NOTIFY pageChanged REQUIRED)
    Q_PROPERTY(bool localEnabled READ localEnabled NOTIFY valuesChanged)
    Q_PROPERTY(bool networkEnabled READ networkEnabled NOTIFY valuesChanged)
    Q_PROPERTY(bool aiEnabled READ aiEnabled NOTIFY valuesChanged)
    Q_PROPERTY(bool aiDisableAutoScroll READ aiDisableAutoScroll NOTIFY valuesChanged)
    // Until the opening's settings load has answered.
    Q_PROPERTY(bool loading READ loading NOTIFY valuesChanged)

public:
    enum Setting { Local, Network, Ai, AiStatic };
    Q_ENUM(Setting)

    explicit LyricSettingsController(QObject* parent = nullptr);

    LyricsPageController* page() const { return m_page; }
    void setPage(LyricsPageController* page);
    bool localEnabled() const { return m_values[Local]; }
    bool networkEnabled() const { return m_values[Network]; }
    bool aiEnabled() const { return m_values[Ai]; }
    bool aiDisableAutoScroll() const { return m_values[AiStatic]; }
    bool loading() const { return m_loading; }

    // The sheet opens: start values, then the player's.
    Q_INVOKABLE void open();
    Q_INVOKABLE void setValue(Setting setting, bool value);
    Q_INVOKABLE void clearCurrentCache();
    Q_INVOKABLE void clearAllCache();

    // A clear succeeded: "code" 0 and no "cleared" false.
    static bool clearSucceeded(const std::optional<LyricsAck>& reply);
    // A save the player did not take: no reply, or a code other than 0 or 200.
    static bool saveRefused(const std::optional<LyricsAck>& reply);

signals:
    void pageChanged();
    void valuesChanged();
    void saveFailed();
    void cacheCleared(bool all);
    // `playerMessage` is the player's reason, or empty.
    void cacheClearFailed(const QString& playerMessage);

private:
    QCoro::Task<> load(int opening);
    QCoro::Task<> save(Setting setting, bool value);
    QCoro::Task<> clear(bool all);
    LyricSource* source() const;

    QPointer<LyricsPageController> m_page;
    std::array<bool, 4> m_values{true, false, false, false};
    std::array<bool, 4> m_movedDuringLoad{};
    // Read from the player or moved by the user: the values a save may send.
    std::array<bool, 4> m_known{};
    bool m_loading = false;
    int m_opening = 0;
    int m_saveGeneration = 0;
};
