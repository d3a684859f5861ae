/*
 * Keeps one process-wide table of list routes, tells whether a page's services and values fit a
 * route, and copies those values into the route's gadget. Routes are added first and looked up by
 * name afterwards. `misfit` compares types only, so `fill`, which runs behind `values()`, still
 * converts each value and can leave a field alone.
 */
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QMetaProperty>
#include <deque>

namespace {
// Filled while the library loads, read after; a deque keeps each route where it was put.
std::deque<StreamingListRoute>& routes() {
    // Built on the first call, so a static initializer in another source file can add routes
    // whatever order the initializers run in.
    static std::deque<StreamingListRoute> all;
    return all;
}
}  // namespace

bool StreamingListRoutes::add(std::initializer_list<StreamingListRoute> list) {
    for (const StreamingListRoute& route : list) routes().push_back(route);
    return true;
}

const StreamingListRoute* StreamingListRoutes::find(const QString& name) {
    // The earliest added route wins when two share a name. The pointer handed out stays good when
    // more routes are appended.
    for (const StreamingListRoute& route : routes())
        if (route.name == name) return &route;
    return nullptr;
}

QString StreamingListRoutes::misfit(const StreamingListRoute& route, const QObject* services, const QVariantMap& given) {
    const QString where = route.name + QStringLiteral(": ");
    // Null services pass, and `servicesOf` then answers null. The cast also accepts a class
    // derived from `servicesType`.
    if (services && route.servicesType && !route.servicesType->cast(services))
        return where + QStringLiteral("services are %1, not %2")
                           .arg(QString::fromLatin1(services->metaObject()->className()),
                                QString::fromLatin1(route.servicesType->className()));
    if (!route.givenType) return {};
    for (auto it = given.begin(); it != given.end(); ++it) {
        const int index = route.givenType->indexOfProperty(it.key().toUtf8().constData());
        if (index < 0)
            return where + QStringLiteral("no value named %1 in %2").arg(it.key(), QString::fromLatin1(route.givenType->className()));
        const QMetaType type = route.givenType->property(index).metaType();
        // An invalid value passes because `fill` skips it. `canConvert` looks at the types alone:
        // the text "abc" passes for an int field.
        if (it.value().isValid() && type != QMetaType::fromType<QVariant>() && !QMetaType::canConvert(it.value().metaType(), type))
            return where + QStringLiteral("%1 is a %2, not a %3").arg(it.key(), QString::fromLatin1(it.value().typeName()),
                                                                        QString::fromLatin1(type.name()));
    }
    return {};
}

void StreamingListOpening::fill(const QMetaObject& type, void* gadget) const {
    // Starts at the type's own properties, so those inherited from a base gadget are not written.
    for (int i = type.propertyOffset(); i < type.propertyCount(); ++i) {
        const QMetaProperty field = type.property(i);
        const auto it = given.constFind(QString::fromLatin1(field.name()));
        if (it == given.constEnd() || !it->isValid()) continue;
        QVariant value = *it;
        // A field of any kind (a zone the page holds) takes the value as it came.
        const bool any = field.metaType() == QMetaType::fromType<QVariant>();
        // Converts in place. The text "12" reaches an int field as 12, while "abc" fails and the
        // field keeps its default.
        if (!any && value.metaType() != field.metaType() && !value.convert(field.metaType())) continue;
        field.writeOnGadget(gadget, value);
    }
}
