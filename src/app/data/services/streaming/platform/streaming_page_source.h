#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

// One row of a service's list as every list draws it; `record` is the
// service's own record, for its plays and its song sheet. Pages read a
// single row (a header's album, a latest release) as this value type.
struct StreamingRow {
    Q_GADGET
    QML_VALUE_TYPE(streamingRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString cover MEMBER cover)
    Q_PROPERTY(QString quality MEMBER quality)
    Q_PROPERTY(bool favourite MEMBER favourite)
    Q_PROPERTY(QVariant record MEMBER record)
    Q_PROPERTY(bool valid READ valid)

public:
    bool valid() const { return !id.isEmpty() || !title.isEmpty(); }
    bool operator==(const StreamingRow&) const = default;

    QString id;
    QString title;
    QString subtitle;
    QString cover;
    QString quality;  // the service's badge key; empty: none
    bool favourite = false;
    QVariant record;
};

struct StreamingPage {
    QList<StreamingRow> rows;
    // What the platform says is left; none: the source's rule decides.
    std::optional<bool> hasMore;
    // The next page's cursor, for platforms that page by token.
    QString nextCursor;
    // The whole list's length, when the platform tells it; -1 otherwise.
    int total = -1;
};

// Where a paged service list comes from. The page size and the rule for
// whether more follows are declared here once, so the model and the
// platform never disagree.
class APP_EXPORT StreamingPageSource {
public:
    virtual ~StreamingPageSource();
    virtual int pageSize() const = 0;
    // Page `index` (from 0); `cursor` is the previous page's `nextCursor`.
    virtual QCoro::Task<Outcome<StreamingPage>> fetchPage(int index, QString cursor) = 0;
    // Whether another page follows `page`, `loadedRows` rows in: the platform's
    // word, else its total, else a full page.
    virtual bool hasMoreAfter(const StreamingPage& page, int loadedRows) const;
};
