#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;
class NetEaseCoverColors;
class NetEaseDetailCollect;
class NetEaseMusicScreens;

// The toplist page's pure rules: a song card of the title search as a row's
// song, the pinned bar's colour over the cover's, the blurred backdrop.
struct APP_EXPORT NetEaseToplistRules {
    static constexpr double kBackdropSigma = 42;
    static NetEasePlaylistSong songOfSearchCard(const QJsonObject& card);
    // 0xB1455135 over the cover's colour, then 0x26000000; 0xFF394236 without one.
    static QColor pinnedColor(std::optional<QColor> base);
    // The cover blurred small (run off the GUI thread); null for bytes that do not decode.
    static QImage backdrop(const QByteArray& bytes);
};

// One NetEase chart: its playlist detail, else the first 100 songs a search
// for its title finds; one song or all played with the chart as the source,
// collect, the more sheet (queue, collect), the blurred cover behind. The
// songs, their load, marks, pending play and sheet are the kit's list page;
// this page hands it the chart's plays. The newest load applies.
class APP_EXPORT NetEaseToplistDetailController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(QString title READ shownTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ shownSubtitle NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ shownCover NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool collected READ collected NOTIFY changed)
    Q_PROPERTY(NetEaseDetailActions actions READ actions NOTIFY changed)
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY changed)
    Q_PROPERTY(QImage backdrop READ backdrop NOTIFY backdropChanged)
    Q_PROPERTY(int songCount READ songCount NOTIFY changed)
public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEaseToplistDetailController(QObject* parent = nullptr);
    explicit NetEaseToplistDetailController(Clock& clock, QObject* parent = nullptr);
    ~NetEaseToplistDetailController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QVariantMap card() const { return m_card; }
    void setCard(const QVariantMap& card);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const { return m_list->rows(); }
    QString shownTitle() const;
    QString shownSubtitle() const;
    QString shownCover() const;
    QString dateText() const { return m_date.trimmed(); }
    QString errorText() const;
    bool collected() const;
    NetEaseDetailActions actions() const;
    bool pinned() const { return m_pinned; }
    QColor barColor() const;
    QImage backdrop() const { return m_backdrop; }
    int songCount() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void scrolled(qreal titleTop, qreal topInset);
    Q_INVOKABLE void toggleCollect();
    Q_INVOKABLE void showMore();

signals:
    void changed();
    void backdropChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<Outcome<NetEaseSongPage>> load(quint64 generation);
    QCoro::Task<> refreshCollected(quint64 generation);
    // The kit's road: a row's play and the whole chart's, with the chart as the source.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    NetEaseMusicScreens* roadScreens() const override { return services(); }
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    QCoro::Task<> runMore();
    QCoro::Task<> blurCover(QString address);
    QList<NetEaseSongRecord> rows() const;
    QString toplistId() const;
    NetEaseMusicScreens* services() const;

    QPointer<QObject> m_screens;
    QString m_localeName = QStringLiteral("en");
    QVariantMap m_card;
    StreamingListPage* m_list = nullptr;
    NetEaseCoverColors* m_colors = nullptr;
    NetEaseDetailCollect* m_collect = nullptr;
    QString m_title, m_subtitle, m_cover, m_date, m_id;
    bool m_started = false, m_pinned = false;
    quint64 m_generation = 0;
    QString m_backdropAddress;
    QImage m_backdrop;
};
