#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;
class NetEaseMusicScreens;

// A card of the listener's grids as its row keeps it: the card its page opens
// with (read in C++ only, so nothing of it is a property).
struct NetEaseMineCardRecord {
    Q_GADGET

public:
    bool operator==(const NetEaseMineCardRecord&) const = default;
    QVariantMap card;
};

// The listener's NetEase lists in full: which texts a kind shows and the
// queue a tapped song starts.
struct APP_EXPORT NetEaseMineListRules {
    // "created", "collected", "recommend", "albums", "artists", "liked", "recent".
    static bool isSongList(const QString& kind) { return kind == u"liked" || kind == u"recent"; }
    static bool isPlaylistGrid(const QString& kind) { return kind == u"created" || kind == u"collected" || kind == u"recommend"; }
    // The label with the opener's count when it knows one (1 or more), else the
    // loaded count; a grid with nothing loaded shows the bare label, a song list "(0)".
    static QString title(const QString& kind, const QString& label, int knownCount, int loaded);
    // Rows from `start` to the end, then the rest, those without a song id left out.
    static QList<NetEaseSongRecord> queueFrom(const QList<NetEaseSongRecord>& rows, int start);
    // A song card of the lists as a row's song: its song id (else its id), title, artist (else subtitle), cover.
    static NetEaseSongRecord songRow(const QJsonObject& card, bool liked);
};

// One of the listener's lists: created, collected or recommended playlists,
// collected albums and followed artists as grids, liked or recent songs as a
// list. The kit's list page loads it once as it opens and again on a pull or
// Retry (a failed reload keeps what is shown), marks the playing song and
// holds a song's pending play; a card opens its page, a song plays the list
// from it once the player holds a NetEase login.
class APP_EXPORT NetEaseMineListController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(int knownCount MEMBER m_knownCount NOTIFY changed)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The failure's words over an empty list, with Retry; none otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    // The longest list one answer brings (the liked songs).
    static constexpr int kWholeList = 500;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEaseMineListController(QObject* parent = nullptr);
    explicit NetEaseMineListController(Clock& clock, QObject* parent = nullptr);
    ~NetEaseMineListController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const { return m_list->rows(); }
    QString title() const;
    QString emptyText() const;
    QString errorText() const;
    int count() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // A grid card: its page.
    Q_INVOKABLE void open(int row);

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    using Loaded = Outcome<QList<QJsonObject>>;
    QCoro::Task<Outcome<StreamingPage>> load();
    QCoro::Task<Loaded> fetch();
    // The kit's road: the list from the tapped song on.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    NetEaseMusicScreens* roadScreens() const override { return services(); }
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    QCoro::Task<Outcome<>> runPlay(QList<NetEaseSongRecord> queue);
    QString label() const;
    QString failureText(const QString& error) const;
    QString category() const;
    NetEaseMusicScreens* services() const;

    QPointer<QObject> m_screens;
    QString m_localeName = QStringLiteral("en");
    QString m_kind = QStringLiteral("created");
    int m_knownCount = 0;
    StreamingListPage* m_list = nullptr;
    bool m_started = false;
};
