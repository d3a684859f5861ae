#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QList>
#include <functional>
#include <memory>

class Clock;
class NetEaseMusicHomeBundle;
class NetEaseOpenApiClient;
class NetEaseQueueHandOver;

// The state behind NetEase's recommend and ranking tabs: the seven home
// sections of one bundle pass with the listener's nickname on the radar
// heading, a loading flag, an error key when a load left nothing to show and
// a one-shot notice key (each raising noticeVersion) when part of it failed.
// A failed section keeps the lists of the last load. Reloads overlap freely:
// only the newest one publishes. Texts are catalogue keys; the radar title is
// looked up for the platform's locale.
class APP_EXPORT NetEaseMusicHomeProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString noticeMessage READ noticeMessage NOTIFY changed)
    Q_PROPERTY(int noticeVersion READ noticeVersion NOTIFY changed)
    Q_PROPERTY(QString radarTitle READ radarTitle NOTIFY changed)
public:
    // The listener's nickname (a personal read: fails without the player's login).
    using NicknameReader = std::function<QCoro::Task<Outcome<QString>>()>;
    static inline const QString kNoticeKey = QStringLiteral("refreshFailedShowCache");
    static inline const QString kEmptyKey = QStringLiteral("neteaseNoDisplayContentRetry");
    static inline const QString kDefaultNickname = QStringLiteral("NetEase Cloud Music User");

    NetEaseMusicHomeProvider(NetEaseOpenApiClient& client, Clock& clock, QObject* parent = nullptr);
    ~NetEaseMusicHomeProvider() override;
    void useNicknameReader(NicknameReader reader) { m_nickname = std::move(reader); }
    // Where a tapped card goes; a placeholder card is never handed over.
    void useHandOver(NetEaseQueueHandOver& handOver) { m_handOver = &handOver; }

    // Never fails; notifies at its start and at its end.
    QCoro::Task<> loadHomeData();
    Q_INVOKABLE void reload();
    // A stand-in card pressed: the home loads again (once; not while a load runs). False for a real card.
    bool reloadForPlaceholder(const QJsonObject& card);
    // A tapped song card goes to the player; a placeholder, or a card of another kind, sends nothing.
    QCoro::Task<Outcome<>> playCard(QJsonObject card);

    bool isLoading() const { return m_loading; }
    QString errorMessage() const { return m_error; }
    QString noticeMessage() const { return m_notice; }
    int noticeVersion() const { return m_noticeVersion; }
    QString radarTitle() const { return m_radarTitle; }
    QList<QJsonObject> quickCards() const { return m_lists[0]; }
    QList<QJsonObject> recommendPlaylists() const { return m_lists[1]; }
    QList<QJsonObject> heartSongs() const { return m_lists[2]; }
    QList<QJsonObject> artists() const { return m_lists[3]; }
    QList<QJsonObject> toplists() const { return m_lists[4]; }
    QList<QJsonObject> albumCards() const { return m_lists[5]; }
    QList<QJsonObject> radarCards() const { return m_lists[6]; }
    NetEaseMusicHomeBundle& bundle() { return *m_bundle; }

    static QString radarTitleFor(const QString& nickname, const QString& myPlaylistTitle);

signals:
    void changed();

private:
    std::unique_ptr<NetEaseMusicHomeBundle> m_bundle;
    NicknameReader m_nickname;
    NetEaseQueueHandOver* m_handOver = nullptr;
    quint64 m_generation = 0;
    bool m_loading = false;
    QString m_error, m_notice, m_radarTitle;
    int m_noticeVersion = 0;
    QList<QJsonObject> m_lists[7];
};
