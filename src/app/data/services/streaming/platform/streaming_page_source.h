#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One row of a service's list as every list draws it; `record` is the
// service's own record, for its plays and its song sheet.
struct StreamingRow {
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
