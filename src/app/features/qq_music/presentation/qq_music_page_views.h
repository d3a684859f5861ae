#pragma once
#include "app_export.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <qqmlregistration.h>

class StreamingRowModel;
class StreamingRowMarks;
struct QqMusicItem;

// A chip's record: an audiobook category's place, icon and whether it opens; a filter
// sheet's option whether it is the one chosen.
struct APP_EXPORT QqMusicChipRecord {
    Q_GADGET
    QML_VALUE_TYPE(qqMusicChip)
    Q_PROPERTY(int position MEMBER position)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool selected MEMBER selected)

public:
    bool operator==(const QqMusicChipRecord&) const = default;

    int position = 0;
    QString icon;
    bool enabled = false;
    bool selected = false;
};

// One row of a QQ Music page (a song, cover, video or filter group): its
// heading and measures typed, its tiles a row model of typed records.
class APP_EXPORT QqMusicSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's controller")
    Q_PROPERTY(QString sectionId READ sectionId CONSTANT)
    // "song", "square" or "mv"; a filter group has none.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool more READ more CONSTANT)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(double columnWidth READ columnWidth CONSTANT)
    Q_PROPERTY(int titleLines READ titleLines CONSTANT)
    Q_PROPERTY(double topGap READ topGap CONSTANT)
    Q_PROPERTY(StreamingRowModel* items READ items CONSTANT)

public:
    struct Shape {
        QString id, kind, title;
        bool more = false;
        double height = 0, columnWidth = 0, topGap = 0;
        int titleLines = 2;
    };
    QqMusicSection(Shape shape, QList<StreamingRow> rows, StreamingRowMarks* marks, QObject* parent);
    // A row of cover tiles over `items` (its id, title, more and gap in `shape`), as high
    // and with the lines `QqMusicListRules::squareRow` measured.
    static QqMusicSection* squares(Shape shape, const QList<QqMusicItem>& items, QqMusicListRules::SquareLines lines,
                                   double scale, const QString& localeName, QObject* parent);

    QString sectionId() const { return m_shape.id; }
    QString kind() const { return m_shape.kind; }
    QString title() const { return m_shape.title; }
    bool more() const { return m_shape.more; }
    double height() const { return m_shape.height; }
    double columnWidth() const { return m_shape.columnWidth; }
    int titleLines() const { return m_shape.titleLines; }
    double topGap() const { return m_shape.topGap; }
    StreamingRowModel* items() const { return m_items; }

private:
    Shape m_shape;
    StreamingRowModel* m_items;
};

// A page's list of sections, made anew on each rebuild; the old ones go once QML let go of them.
class APP_EXPORT QqMusicSectionList {
public:
    void replace(QList<QqMusicSection*> sections);
    QQmlListProperty<QqMusicSection> property(QObject* owner);
    const QList<QqMusicSection*>& sections() const { return m_sections; }

private:
    QList<QqMusicSection*> m_sections;
};

// What one tab of the QQ Music page shows: its state ("loading", "error",
// "empty", "content"), its rows, its chips and its grid. A tab fills only
// what it draws.
class APP_EXPORT QqMusicTabView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's controller")
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<QqMusicSection> sections READ sections NOTIFY changed)
    // Chips: id and title (the audiobook categories' upper row, a QqMusicChipRecord in record).
    Q_PROPERTY(StreamingRowModel* filters READ filters CONSTANT)
    // The audiobook categories' lower row.
    Q_PROPERTY(StreamingRowModel* lowerFilters READ lowerFilters CONSTANT)
    Q_PROPERTY(bool hasFilters READ hasFilters NOTIFY changed)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
    // The playlist or singer grid.
    Q_PROPERTY(StreamingRowModel* tiles READ tiles CONSTANT)
    // The recommend tab's for-you banner (caption in record) and daily card (enabled in record).
    Q_PROPERTY(StreamingRow banner READ banner NOTIFY changed)
    Q_PROPERTY(QString bannerMark READ bannerMark NOTIFY marksChanged)
    Q_PROPERTY(StreamingRow daily READ daily NOTIFY changed)
    Q_PROPERTY(QString dailyMark READ dailyMark NOTIFY marksChanged)

public:
    struct Content {
        QString state = QStringLiteral("loading");
        QString error;
        bool hasFilters = false;
        QString selectedId;
        StreamingRow banner, daily;
    };
    QqMusicTabView(StreamingRowMarks* marks, QObject* parent);

    QString state() const { return m_content.state; }
    QString error() const { return m_content.error; }
    QQmlListProperty<QqMusicSection> sections() { return m_sections.property(this); }
    const QList<QqMusicSection*>& sectionList() const { return m_sections.sections(); }
    StreamingRowModel* filters() const { return m_filters; }
    StreamingRowModel* lowerFilters() const { return m_lowerFilters; }
    bool hasFilters() const { return m_content.hasFilters; }
    QString selectedId() const { return m_content.selectedId; }
    StreamingRowModel* tiles() const { return m_tiles; }
    StreamingRow banner() const { return m_content.banner; }
    StreamingRow daily() const { return m_content.daily; }
    QString bannerMark() const;
    QString dailyMark() const;

    // The whole tab at once: one change for QML.
    void show(Content content, QList<QqMusicSection*> sections);

signals:
    void changed();
    void marksChanged();

private:
    QString markOf(const StreamingRow& row) const;

    StreamingRowMarks* m_marks;
    Content m_content;
    QqMusicSectionList m_sections;
    StreamingRowModel* m_filters;
    StreamingRowModel* m_lowerFilters;
    StreamingRowModel* m_tiles;
};

// The mine tab: the listener, the membership and the player's quality.
class APP_EXPORT QqMusicMineView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's controller")
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    // "vip", "svip" or another kind; empty: no membership line.
    Q_PROPERTY(QString membershipKind READ membershipKind NOTIFY changed)
    Q_PROPERTY(QString membershipLabel READ membershipLabel NOTIFY changed)
    Q_PROPERTY(QString membershipCaption READ membershipCaption NOTIFY changed)
    // Empty: the player told no quality yet.
    Q_PROPERTY(QString qualityKey READ qualityKey NOTIFY changed)
    Q_PROPERTY(QString qualityTitle READ qualityTitle NOTIFY changed)
    Q_PROPERTY(QString qualityBadge READ qualityBadge NOTIFY changed)
    Q_PROPERTY(bool qualityBusy READ qualityBusy NOTIFY changed)
    Q_PROPERTY(bool qualityOpenable READ qualityOpenable NOTIFY changed)

public:
    struct Content {
        QString state = QStringLiteral("loading");
        QString error, name, avatar;
        QString membershipKind, membershipLabel, membershipCaption;
        QString qualityKey, qualityTitle, qualityBadge;
        bool qualityBusy = false, qualityOpenable = false;
        bool operator==(const Content&) const = default;
    };
    using QObject::QObject;

    QString state() const { return m_content.state; }
    QString error() const { return m_content.error; }
    QString name() const { return m_content.name; }
    QString avatar() const { return m_content.avatar; }
    QString membershipKind() const { return m_content.membershipKind; }
    QString membershipLabel() const { return m_content.membershipLabel; }
    QString membershipCaption() const { return m_content.membershipCaption; }
    QString qualityKey() const { return m_content.qualityKey; }
    QString qualityTitle() const { return m_content.qualityTitle; }
    QString qualityBadge() const { return m_content.qualityBadge; }
    bool qualityBusy() const { return m_content.qualityBusy; }
    bool qualityOpenable() const { return m_content.qualityOpenable; }
    void show(Content content);

signals:
    void changed();

private:
    Content m_content;
};
