#pragma once
#include "app_export.h"
#include "features/netease_music/domain/netease_playback_quality.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>


class NetEaseQualitySheetDevice;
class S;

// The now-playing page's NetEase quality sheet: it reads which qualities the
// playing song offers and which one plays, and switches only when the player
// confirms exactly the chosen quality; else it stays open and says why.
class APP_EXPORT NetEaseQualitySheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseSheetScreens* screens READ screens WRITE setScreens NOTIFY screensChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY textsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(QString current READ current NOTIFY stateChanged)
    Q_PROPERTY(QString switching READ switching NOTIFY stateChanged)
    // The two sections' rows: wire value as id, title, description as subtitle; the row's whole view
    // (icon, badge, selected, switching, enabled) as the record.
    Q_PROPERTY(StreamingRowModel* spatialOptions READ spatialOptions CONSTANT)
    Q_PROPERTY(StreamingRowModel* qualityOptions READ qualityOptions CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString retryText READ retryText NOTIFY textsChanged)
    Q_PROPERTY(QString spatialTitle READ spatialTitle NOTIFY textsChanged)
    Q_PROPERTY(QString qualityTitle READ qualityTitle NOTIFY textsChanged)

public:
    using Preference = NetEasePlaybackQualityPreference;

    explicit NetEaseQualitySheetController(QObject* parent = nullptr);
    ~NetEaseQualitySheetController() override;

    NetEaseSheetScreens* screens() const { return m_screens; }
    void setScreens(NetEaseSheetScreens* screens);
    // Tests and other hosts hand the player's side directly.
    void setDevice(NetEaseQualitySheetDevice* device) { m_device = device; }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    bool loading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    QString current() const;
    QString switching() const;
    StreamingRowModel* spatialOptions() const { return m_spatialRows; }
    StreamingRowModel* qualityOptions() const { return m_qualityRows; }
    QString title() const;
    QString retryText() const;
    QString spatialTitle() const;
    QString qualityTitle() const;

    Q_INVOKABLE void load();
    // A tapped row, by its wire value.
    Q_INVOKABLE void select(const QString& wire);
    // The sheet closed: late answers change nothing.
    Q_INVOKABLE void closed();

    // ---- the rules ----------------------------------------------------------------
    // The offered rows in their fixed order: an empty supported set offers all but Dolby.
    static QList<Preference> offered(const QList<Preference>& supported);
    // A Simplified Chinese display language by its tag ("zh", "zh_CN"; not "zh_TW" or "zh_HK").
    static bool isSimplifiedChinese(const QString& localeName);
    static QString optionTitle(Preference p, bool simplifiedChinese, const S& s);
    static QString optionDescription(Preference p, bool simplifiedChinese, const S& s);
    static QString iconAsset(Preference p);
    // The membership mark after the title: none for standard.
    static QString badgeAsset(Preference p);

signals:
    void screensChanged();
    void textsChanged();
    void stateChanged();
    void closeRequested();
    void toastRequested(const QString& text);

private:
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> runSelect(Preference choice, quint64 generation);
    QList<StreamingRow> rows(bool spatial) const;
    void publishRows();
    S catalogue() const;
    NetEaseQualitySheetDevice* device() const;

    QPointer<NetEaseSheetScreens> m_screens;
    NetEaseQualitySheetDevice* m_device = nullptr;
    QString m_localeName = QStringLiteral("en");
    std::optional<Preference> m_current;
    QList<Preference> m_supported;
    std::optional<Preference> m_switching;
    bool m_loading = false;
    bool m_loadFailed = false;
    quint64 m_generation = 0;  // raised when the sheet closes or loads again
    StreamingRowModel* m_spatialRows = nullptr;
    StreamingRowModel* m_qualityRows = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
