#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The library's genre tab: the player's genre categories as cards, in the
// player's order, with the built-in genres' names and pictures. It loads once
// when started and again, forced, for another serial, another reload counter,
// a pull or a retry; only the newest load's answer lands.
class APP_EXPORT GenreListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    // Per card: jsonKey, nameKey (a catalogue key, "" for a genre outside the
    // table), displayName, songCount, picture, detailPicture.
    Q_PROPERTY(QVariantList genres READ genres NOTIFY stateChanged)

public:
    enum class ContentState { Loading, Content, Empty, Error };
    Q_ENUM(ContentState)

    struct Card {
        QString jsonKey;
        QString displayName;
        int songCount = 0;
        QString picture;
        QString detailPicture;
        bool operator==(const Card&) const = default;
    };
    // The cards of a reply's entries: those with a key and a whole, positive
    // count, the first of each key, the built-in definition where one exists.
    static QList<Card> cardsFrom(const QList<GenreCategoryEntry>& data);
    // The catalogue key naming a built-in genre; "" for any other key.
    static QString nameKey(const QString& jsonKey);
    // The header picture of a genre page.
    static QString detailPictureFor(const QString& jsonKey);
    // Where the app's own drawing of a genre picture lives: one drawing serves
    // a genre's card and its page ("assets/images/icon_rock_detail.png" →
    // "qrc:/Vessany/assets/images/genre/icon_rock.svg").
    static QString artworkUrl(const QString& asset);

    explicit GenreListController(QObject* parent = nullptr);
    ~GenreListController() override;

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    ContentState contentState() const;
    QVariantList genres() const;
    const QList<Card>& cards() const { return m_cards; }

    // The first load; once only.
    Q_INVOKABLE void start();
    // Pull to refresh and the error view's retry.
    Q_INVOKABLE void refresh() { load(true); }
    // Remembers the play type the genre page's plays start from.
    Q_INVOKABLE void prepareOpen();

signals:
    void servicesChanged();
    void deviceSnChanged();
    void refreshCounterChanged();
    void stateChanged();
    // After each load that succeeded.
    void genreCountChanged(int count);

private:
    void load(bool force);
    QCoro::Task<> runLoad(quint64 generation);

    QPointer<LibraryPageServices> m_services;
    QString m_deviceSn;
    int m_refreshCounter = 0;
    bool m_started = false;
    bool m_loading = true;
    bool m_failed = false;
    quint64 m_generation = 0;
    QList<Card> m_cards;
};
