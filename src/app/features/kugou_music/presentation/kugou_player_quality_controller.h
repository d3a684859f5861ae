#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_device_quality.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <optional>
#include <qqmlregistration.h>

#include "features/kugou_music/presentation/kugou_account_links.h"

// The now-playing page's Kugou quality sheet: the qualities the player offers
// for the playing track (five, in a fixed order, the current one marked) and
// one switch at a time, its refusals told by kind.
class APP_EXPORT KugouPlayerQualityController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KugouAccountLinks* links READ links WRITE setLinks NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // The sheet's qualities: the key as the row's id, its name and line; the record says whether it
    // is the current one and whether the switch to it runs.
    Q_PROPERTY(StreamingRowModel* rows READ rows CONSTANT)
    // Loaded, and none of the sheet's qualities is offered for the song.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString switchingKey READ switchingKey NOTIFY changed)
    // The sheet's title: the words every service's quality sheet shows.
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)

public:
    struct Row {
        QString key;
        QString title;
        QString subtitle;
        bool selected = false;
    };
    // A toast: a catalogue key, else a literal.
    struct Message {
        QString key;
        QString text;
    };
    static inline const QString kUnconfirmed = QStringLiteral("尚未确认音质切换结果，请稍后查看当前音质");

    explicit KugouPlayerQualityController(QObject* parent = nullptr);
    ~KugouPlayerQualityController() override;

    KugouAccountLinks* links() const { return m_links; }
    void setLinks(KugouAccountLinks* links);
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed || (!m_loading && !m_state); }
    StreamingRowModel* rows() { return &m_rows; }
    bool empty() const { return !m_loading && !failed() && rowsOf(*m_state).isEmpty(); }
    QString switchingKey() const { return m_switchingKey; }
    static QString titleKey();

    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString& key);
    // The sheet went: late answers change nothing.
    Q_INVOKABLE void close();

    // Every size of the sheet scales by this: the window's width over 402, within 0.8..1.2.
    Q_INVOKABLE static qreal sizeFactor(qreal width);
    static QList<Row> rowsOf(const KugouMusicQualityState& state);
    static QString selectedKey(const KugouMusicQualityState& state);
    static Message failureMessage(KugouCurrentTrackQualityFailure failure);

signals:
    void linksChanged();
    void changed();
    void closeRequested();
    void toast(const QString& text);
    void toastKey(const QString& key);

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runSwitch(QString key);
    void show(const Message& m);
    void syncRows();

    QPointer<KugouAccountLinks> m_links;
    std::optional<KugouMusicQualityState> m_state;
    bool m_loading = false;
    bool m_failed = false;
    bool m_closed = false;
    int m_loadGeneration = 0;
    QString m_switchingKey;
    StreamingRowModel m_rows;
};
