#pragma once
#include "app_export.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>

class Clock;

class ClockTimer;

// A file of a storage or server listing played on the player: its folder as
// the play-all list then the file, only the newest play finishing; the file
// highlighted for 5 s until the player reports it; the file menu's actions
// kept on the player the menu was opened on.
class APP_EXPORT StorageFilePlayback : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPendingHighlightMs = 5'000;

    explicit StorageFilePlayback(Clock& clock, QObject* parent = nullptr);
    ~StorageFilePlayback() override;

    void setServices(StorageBrowseServices* services);
    int revision() const { return m_revision; }

    // `expectedSn` empty: the player current now.
    void play(QString name, QString path, QString folder, QString expectedSn);
    void playNext(QString name, QString path, QString expectedSn);
    void menuOpened();
    QString menuDeviceSn() const { return m_menuDeviceSn; }
    // The menu's player still current; `notConnectedKey` is said without one.
    bool canRunMenuPlayback(const QString& notConnectedKey);
    bool isHighlighted(const QString& path) const;

signals:
    void toastRequested(const QString& key, const QVariantList& arguments = {});
    void highlightChanged();

private:
    QCoro::Task<> playEntry(QString name, QString path, QString folder, QString expectedSn);
    QCoro::Task<> playNextEntry(QString name, QString path, QString expectedSn);
    void setPendingPath(const QString& path);
    void bump();

    QPointer<StorageBrowseServices> m_services;
    Clock& m_clock;
    quint64 m_playGeneration = 0;
    std::unique_ptr<ClockTimer> m_pendingTimer;
    QString m_pendingPath;
    QString m_menuDeviceSn;
    int m_revision = 0;
};
