#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class NetEaseMusicScreens;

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
    static QList<QVariantMap> queueFrom(const QList<QVariantMap>& rows, int start);
    // A song card of the lists as a row: its song id (else its id), title, artist (else subtitle), cover.
    static QVariantMap songRow(const QJsonObject& card, bool liked);
};

// One of the listener's lists: created, collected or recommended playlists,
// collected albums and followed artists as grids, liked or recent songs as a
// list. Loads once as it opens and again on a pull or retry (a failed reload
// keeps what is shown); a card opens its page, a song plays the list from it.
class APP_EXPORT NetEaseMineListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(int knownCount MEMBER m_knownCount NOTIFY changed)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit NetEaseMineListController(QObject* parent = nullptr);
    ~NetEaseMineListController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    PagedListModel* model() const;
    QString title() const;
    QString emptyText() const;
    bool loading() const { return m_loading; }
    QString errorText() const { return m_error; }
    int count() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // A grid card: its page.
    Q_INVOKABLE void open(int row);
    // A song: the list plays from it.
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void showSongSheet(int row);

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    using Loaded = Outcome<QList<QJsonObject>>;
    QCoro::Task<> load(quint64 generation);
    QCoro::Task<Loaded> fetch();
    QCoro::Task<> runPlay(QList<QVariantMap> queue);
    QCoro::Task<> runSongSheet(QVariantMap row);
    QString label() const;
    QString failureText(const QString& error) const;
    QString category() const;
    NetEaseMusicScreens* services() const;

    QPointer<QObject> m_screens;
    QString m_localeName = QStringLiteral("en");
    QString m_kind = QStringLiteral("created");
    int m_knownCount = 0;
    PagedListModel* m_model = nullptr;
    bool m_started = false, m_loading = false;
    QString m_error;
    quint64 m_generation = 0;
};
