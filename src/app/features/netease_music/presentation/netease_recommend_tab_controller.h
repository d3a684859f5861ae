#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class Clock;

class NetEaseMusicHomeProvider;

// NetEase's recommend tab over the home state: the three quick cards (the
// service's, else built-in ones), the sections in their order, each notice
// once, and what a tap opens or plays. A quick card's songs are read by the
// process-wide reader, so roaming moves on from tap to tap; a failed read
// clears the card's mark and says so.
class APP_EXPORT NetEaseRecommendTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseMusicScreens* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QObject* provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // The three quick cards; each card's view (kind, icon, day, busy) is its record.
    Q_PROPERTY(StreamingRowModel* quickCards READ quickCards CONSTANT)
    // One row per shown section (kind, more, showSubtitle, coverSize, standIns and its `lane` of cards in the record).
    Q_PROPERTY(StreamingRowModel* sections READ sections CONSTANT)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The quick card whose songs are being read and sent ("" when none).
    Q_PROPERTY(QString busyQuickKind READ busyQuickKind NOTIFY changed)
public:
    // QML's constructor runs on the clock the root serves to pages.
    explicit NetEaseRecommendTabController(QObject* parent = nullptr);
    explicit NetEaseRecommendTabController(Clock& clock, QObject* parent = nullptr);

    NetEaseMusicScreens* screens() const { return m_screens; }
    void setScreens(NetEaseMusicScreens* screens);
    QObject* provider() const;
    void setProvider(QObject* provider);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    StreamingRowModel* quickCards() const { return m_quickCards; }
    StreamingRowModel* sections() const { return m_lanes.sections(); }
    bool showSpinner() const;
    QString errorText() const;
    QString busyQuickKind() const { return m_busyKind; }

    // A hearted-songs column's width in a row `width` wide: on a phone the next column peeks in;
    // a desktop window shows whole columns only, as many as fit, and fewer `columns` than
    // fit share the whole row between them.
    static constexpr double kHeartColumnMin = 300, kHeartColumnMax = 460, kHeartColumnGap = 12;
    Q_INVOKABLE static double heartColumnWidth(double width, int columns = 0);
    // The gap between a stand-in lane's cards in a row `width` wide: `gap` while its `count` cards
    // of side `cover` run to the row's end, as a loaded lane's do; fewer spread over the whole row.
    Q_INVOKABLE static double laneSpacing(double width, int count, double cover, double gap);
    Q_INVOKABLE void tapQuickCard(int index);
    Q_INVOKABLE void tapCard(const QString& sectionId, int index);
    Q_INVOKABLE void openSectionMore(const QString& sectionId);
    Q_INVOKABLE void refresh();

    // The three quick cards in their order, each the first given card of its kind, else built in.
    static QList<QJsonObject> resolveQuickCards(const QList<QJsonObject>& given, const QString& localeName);
    // Day of the month on the daily card, and its type size.
    static int dayFontSize(int day) { return day >= 10 ? 9 : 10; }
    static QString recommendSourceId(const QJsonObject& card, const QString& fallback);
    void useToday(QDate today) { m_today = today; }

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> playQuickCard(QJsonObject card);
    QCoro::Task<> playHeartSong(QJsonObject card);
    void showNotice();
    QList<QJsonObject> sectionCards(const QString& sectionId) const;
    QVariantList quickCardList() const;
    QVariantList sectionList() const;
    void publishRows();

    QPointer<NetEaseMusicScreens> m_screens;
    QPointer<NetEaseMusicHomeProvider> m_provider;
    QString m_localeName;
    int m_lastNoticeVersion = 0;
    QString m_busyKind;
    Clock& m_clock;
    QDate m_today;
    StreamingRowModel* m_quickCards = nullptr;
    NetEaseHubLanes m_lanes{this};
};
