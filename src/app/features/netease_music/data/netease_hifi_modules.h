#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

class NetEaseOpenApiClient;

// One group of a zone module: its resource type and its cards, never empty.
struct APP_EXPORT NetEaseOpenApiHifiResourceGroup {
    QString title;
    QList<QJsonObject> cards;
};

// One module of the hi-fi or Dolby zone: a title, its non-empty groups in
// order and all their cards group after group; never without a card.
struct APP_EXPORT NetEaseOpenApiHifiModule {
    QString title;
    QList<QJsonObject> cards;
    QList<NetEaseOpenApiHifiResourceGroup> groups;
    std::optional<QString> positionCode;
};

// NetEase's two curated zones for high-quality listening, read as modules.
// A reply of the wrong shape gives no modules rather than an error.
class APP_EXPORT NetEaseHifiModules {
public:
    using Modules = Outcome<QList<NetEaseOpenApiHifiModule>>;
    static inline const QString kHifiContainerCode = QStringLiteral("CarHifiZoneContainer");

    explicit NetEaseHifiModules(NetEaseOpenApiClient& client) : m_client(client) {}
    QCoro::Task<Modules> hifiModules();
    QCoro::Task<Modules> dolbyModules();

    static QList<NetEaseOpenApiHifiModule> mapHifiModulesResponse(const QJsonObject& reply);
    static QList<NetEaseOpenApiHifiModule> mapDolbyModulesResponse(const QJsonObject& reply);
    static QString imageUrl(const QJsonObject& item);
    static QString artistName(const QJsonObject& item);
    static QString joinArtistNames(const QJsonValue& artists);

private:
    NetEaseOpenApiClient& m_client;
};
