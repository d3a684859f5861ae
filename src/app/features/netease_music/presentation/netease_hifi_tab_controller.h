#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/data/netease_hifi_modules.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <qqmlregistration.h>


// The hi-fi zone's (or the Dolby zone's) modules sorted into five sections:
// Hi-Res, master tape, "for you" with its sub-tabs, albums, test discs.
struct APP_EXPORT NetEaseHifiSections {
    struct GuessTab {
        QString title;
        QList<QJsonObject> cards;
    };
    QList<QJsonObject> hiResCards, masterCards, albumCards, testDiscCards;
    QString hiResTitle, masterTitle, guessTitle, albumTitle, testDiscTitle;
    QList<GuessTab> guessTabs;
    int selectedGuessIndex = 0;

    QList<QJsonObject> currentGuessCards() const;
    bool hasData() const;

    static NetEaseHifiSections map(const QList<NetEaseOpenApiHifiModule>& modules, int previousIndex,
                                   const QString& localeName);
    static std::optional<int> guessPriority(const QString& positionCode);
    static QString guessTabTitle(const QString& moduleTitle);
    static QString groupTabTitle(const QString& groupTitle, int position, const QString& localeName);
    static int resolveSelectedGuessIndex(const QList<GuessTab>& tabs, int previous);
};

// NetEase's hi-fi and Dolby tab: its own reads of the zone, each load with a
// generation so the last one asked for is the one shown; a failed load keeps
// what was shown. Taps open pages or play songs (a hi-fi snapshot by
// category; the Dolby zone plays a song on its own, by the legacy form).
class APP_EXPORT NetEaseHiFiTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(NetEaseMusicScreens* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(bool isDolby READ isDolby WRITE setDolby NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // The zone's load (its lanes come whole with it).
    Q_PROPERTY(StreamingLoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // Changed by a load only, so a sub-tab's tap leaves the list where it is.
    // One row per shown section (kind, more and its `lane` of cards in the record); the guess section's cards are `guessCards`.
    Q_PROPERTY(StreamingRowModel* sections READ sections CONSTANT)
    Q_PROPERTY(QStringList guessTabs READ guessTabTitles NOTIFY guessChanged)
    Q_PROPERTY(int selectedGuessIndex READ selectedGuessIndex NOTIFY guessChanged)
    Q_PROPERTY(StreamingRowModel* guessCards READ guessCards CONSTANT)
    // Raised each time `guessCards` is handed new rows, for the columns that read it three by three.
    Q_PROPERTY(int guessRevision READ guessRevision NOTIFY guessChanged)
public:
    explicit NetEaseHiFiTabController(QObject* parent = nullptr);
    ~NetEaseHiFiTabController() override;

    NetEaseMusicScreens* screens() const { return m_screens; }
    void setScreens(NetEaseMusicScreens* screens);
    bool isDolby() const { return m_dolby; }
    void setDolby(bool dolby);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    StreamingLoadState* loadState() const { return m_load; }
    bool showSpinner() const;
    QString message() const { return m_state.hasData() ? QString() : m_message; }
    StreamingRowModel* sections() const { return m_lanes.sections(); }
    QStringList guessTabTitles() const;
    int selectedGuessIndex() const { return m_state.selectedGuessIndex; }
    StreamingRowModel* guessCards() const { return m_guessCards; }
    int guessRevision() const { return m_guessRevision; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void selectGuessTab(int index);
    Q_INVOKABLE void tapCard(const QString& sectionId, int index);
    Q_INVOKABLE void openSongMore(const QString& sectionId, int index);
    // A "guess" column's width in a row `width` wide: the hearted songs' columns' rule, so a
    // desktop window shows whole columns only and none peeks in under the volume button.
    Q_INVOKABLE static double guessColumnWidth(double width, int columns = 0);

    // The category a song is handed over with; none for the Dolby zone and for album or test-disc cards.
    QString songSourceCategory(const QJsonObject& card) const;
    QList<QJsonObject> visibleSongList(const QJsonObject& card) const;

signals:
    void changed();
    void sectionsChanged();
    void guessChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    // The song sheet of a "for you" song: its title, artist line, cover and id.
    void songActionsRequested(const QVariantMap& song);

private:
    QCoro::Task<> loadModules(quint64 generation);
    QCoro::Task<> playSong(QJsonObject card);
    QList<QJsonObject> sectionCards(const QString& id) const;
    QString sectionTitle(const QString& id) const;
    QVariantList cardViews(const QList<QJsonObject>& cards) const;
    QVariantList sectionList() const;
    void publishGuess();

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEaseHifiModules> m_modules;
    bool m_dolby = false;
    QString m_localeName;
    StreamingLoadState* m_load;
    QString m_message;
    NetEaseHifiSections m_state;
    quint64 m_generation = 0;
    NetEaseHubLanes m_lanes{this};
    StreamingRowModel* m_guessCards = nullptr;
    int m_guessRevision = 0;
};
