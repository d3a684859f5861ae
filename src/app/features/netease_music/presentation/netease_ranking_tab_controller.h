#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

class NetEaseMusicHomeProvider;

// NetEase's charts sorted into five sections, no chart twice: official ones
// (else the first three charts), global, language, feature, and the rest as
// featured. Language and feature titles lose the brand word.
struct APP_EXPORT NetEaseToplistSections {
    QList<QJsonObject> featured, official, global, language, feature;
    static NetEaseToplistSections build(const QList<QJsonObject>& toplists);
    // The three lines of an official chart's card: {text, secondary}.
    static QList<std::pair<QString, QString>> officialLines(const QJsonObject& card, const QString& localeName);
    static QString officialUpdateText(const QJsonObject& card, const QString& localeName);
    static QString officialCover(const QJsonObject& card);
    static QJsonObject stripBrandWord(const QJsonObject& card);
    // The thin frame of a global chart's tile: its category upper-cased, not trimmed.
    static bool hasGlobalBorder(const QJsonObject& card);
};

// The ranking tab over the home state: its sections, a spinner while the
// first load runs, the error (or retry) text when there are no charts.
class APP_EXPORT NetEaseRankingTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // One row per shown section; its `lane` of charts (lines, updateText, border) in the record.
    Q_PROPERTY(StreamingRowModel* sections READ sections CONSTANT)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool emptyIsError READ emptyIsError NOTIFY changed)
public:
    explicit NetEaseRankingTabController(QObject* parent = nullptr);
    QObject* provider() const;
    void setProvider(QObject* provider);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    StreamingRowModel* sections() const { return m_lanes.sections(); }
    bool showSpinner() const;
    QString emptyText() const;
    bool emptyIsError() const;

    Q_INVOKABLE void openChart(const QString& sectionId, int index);
    Q_INVOKABLE void refresh();

signals:
    void changed();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QList<QJsonObject> sectionCards(const QString& id) const;
    QVariantList sectionList() const;
    QPointer<NetEaseMusicHomeProvider> m_provider;
    QString m_localeName;
    NetEaseHubLanes m_lanes{this};
};
