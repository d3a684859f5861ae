#pragma once
#include "app_export.h"
#include "features/netease_music/domain/netease_playback_quality.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class NetEaseMineProvider;
class StreamingLoadState;

// NetEase's mine tab over the mine state: the profile with its VIP badge,
// the liked and recent entries, the player's default quality (and the sheet
// of the qualities it supports), the four collections with their counts.
class APP_EXPORT NetEaseMineTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(QObject* provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // The nickname as title, the avatar as cover, the VIP expiry as subtitle; the badge in the record.
    Q_PROPERTY(StreamingRow profile READ profile NOTIFY changed)
    // The four collections: label as title, count as subtitle, the glyph's name as the row's id.
    Q_PROPERTY(StreamingRowModel* menu READ menu CONSTANT)
    Q_PROPERTY(QString qualityName READ qualityName NOTIFY changed)
    Q_PROPERTY(QString qualityIcon READ qualityIcon NOTIFY changed)
    Q_PROPERTY(bool updatingQuality READ updatingQuality NOTIFY changed)
    // The sheet's rows: wire value as id, name as title, description as subtitle; `selected` in the record.
    Q_PROPERTY(StreamingRowModel* qualityOptions READ qualityOptions CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The last load's failure with its Retry (the tab keeps what it showed meanwhile).
    Q_PROPERTY(StreamingLoadState* loadState READ loadState CONSTANT)
public:
    using Preference = NetEasePlaybackQualityPreference;
    explicit NetEaseMineTabController(QObject* parent = nullptr);

    QObject* provider() const;
    void setProvider(QObject* provider);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    StreamingRow profile() const;
    StreamingRowModel* menu() const { return m_menu; }
    QString qualityName() const;
    QString qualityIcon() const;
    bool updatingQuality() const;
    StreamingRowModel* qualityOptions() const { return m_qualityOptions; }
    QString errorText() const;
    StreamingLoadState* loadState() const { return m_loadState; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openLiked();
    Q_INVOKABLE void openRecent();
    Q_INVOKABLE void openMenu(int index);
    // A row of the quality sheet was chosen (its wire value).
    Q_INVOKABLE void chooseQuality(const QString& wire);

    // The badge picture of a VIP level (capped at 7; else the badge text's digits; else 1) and kind.
    static QString badgeAssetPath(int vipLevel, const QString& badgeText);
    static int resolveVipLevel(int vipLevel, const QString& badgeText);
    static QString qualityIconPath(Preference preference);
    static QString qualityName(Preference preference, const QString& localeName);
    static QString qualityDescription(Preference preference, const QString& localeName);
    // The sheet's rows: the fixed order, only what the player supports.
    static QList<Preference> sheetOrder(const QList<Preference>& supported);

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> setQuality(Preference preference);
    QList<StreamingRow> menuRows() const;
    QList<StreamingRow> qualityRows() const;
    void publishRows();
    QPointer<NetEaseMineProvider> m_provider;
    QString m_localeName;
    StreamingRowModel* m_menu = nullptr;
    StreamingLoadState* m_loadState = nullptr;
    StreamingRowModel* m_qualityOptions = nullptr;
};
