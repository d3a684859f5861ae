#pragma once
#include "app_export.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/data/qq_music_playback_quality.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>


// The quality of a QQ Music key as a sheet row draws it.
namespace QqMusicQualityRows {
// {key, titleKey, title, subtitleKey, membership, selected, switching, enabled} per listed key.
APP_EXPORT QVariantList rows(const QqMusicPlaybackQualityState& state, const QString& switchingKey);
// The catalogue message of a refused switch.
APP_EXPORT QString failureMessageKey(QqMusicPlaybackQualityFailure failure);
}  // namespace QqMusicQualityRows

// The player quality sheet of the now-playing page: it reads the qualities
// the player offers for the current song and switches the current song to
// the one tapped. A refusal keeps the sheet open with a toast; a closed sheet
// drops late answers.
class APP_EXPORT QqMusicQualitySheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QqMusicScreens* screens MEMBER m_screens REQUIRED)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString switchingKey READ switchingKey NOTIFY changed)

public:
    explicit QqMusicQualitySheetController(QObject* parent = nullptr) : QObject(parent) {}

    // "loading", "failed" or "options".
    QString state() const;
    QVariantList rows() const { return QqMusicQualityRows::rows(m_quality.value_or(QqMusicPlaybackQualityState()), m_switchingKey); }
    QString switchingKey() const { return m_switchingKey; }

    // On opening and from the retry button.
    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString& key);
    // The sheet closed: answers still on their way are dropped.
    Q_INVOKABLE void closed();

signals:
    void changed();
    void closeRequested();
    // A catalogue message to toast.
    void noticeRequested(const QString& key);

private:
    QCoro::Task<> loadQuality(quint64 opening);
    QCoro::Task<> switchTo(quint64 opening, QString key);

    QqMusicScreens* m_screens = nullptr;
    std::optional<QqMusicPlaybackQualityState> m_quality;
    bool m_loading = true;
    bool m_failed = false;
    QString m_switchingKey;
    quint64 m_opening = 0;  // raised by every load after a close and by every close
};

// The mine tab's quality sheet: what the page's state holds, no loading of
// its own; a tapped row closes the sheet and switches the player's QQ Music
// quality as a whole (no song scope) through the page's state.
class APP_EXPORT QqMusicMineQualitySheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page's QqMusicHomeProvider.
    Q_PROPERTY(QObject* provider READ providerObject WRITE setProviderObject NOTIFY providerChanged REQUIRED)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool switching READ switching NOTIFY changed)

public:
    explicit QqMusicMineQualitySheetController(QObject* parent = nullptr) : QObject(parent) {}

    QqMusicHomeProvider* provider() const { return m_provider; }
    void setProvider(QqMusicHomeProvider* provider);
    QObject* providerObject() const { return m_provider; }
    void setProviderObject(QObject* provider) { setProvider(qobject_cast<QqMusicHomeProvider*>(provider)); }
    QVariantList rows() const;
    bool switching() const;

    Q_INVOKABLE void choose(const QString& key);

signals:
    void providerChanged();
    void changed();
    void closeRequested();
    void noticeRequested(const QString& key);

private:
    QPointer<QqMusicHomeProvider> m_provider;
    QMetaObject::Connection m_watch;
};
