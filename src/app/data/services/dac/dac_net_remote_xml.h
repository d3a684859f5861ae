#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "data/services/dac/dac_net_remote_list_item.h"
#include "data/services/dac/dac_net_remote_notify.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The reading of NetRemote replies. One linear pass of QXmlStreamReader per
// reply: only the elements asked for are kept, comments and processing
// instructions are never read as content, and a reply that is not
// well-formed or not of the expected shape is a failure (its text says why),
// never a partial success. Replies are capped before they get here
// (DacNetRemoteClient::kMaxReplyBytes), so a read is bounded in time too.
//
// A node value is a QVariant: invalid (none), qint64, QString, or a
// QVariantList of those.
namespace DacNetRemoteXml {
template <class T>
using Read = Expected<T, QString>;

// Optional sign and decimal digits, or hexadecimal digits after 0x.
APP_EXPORT std::optional<qint64> readInteger(const QString& text);
APP_EXPORT QVariant typedValue(const QString& name, const QString& text);

// The trimmed text of the first element `tag` (any depth, name compared
// without regard to case) whose opening tag has no attributes and whose
// content is text only; none when there is no such element.
APP_EXPORT Read<std::optional<QString>> simpleElement(const QString& body, const QString& tag);
APP_EXPORT Read<std::optional<QString>> status(const QString& body);

// One value per response element of a GET_MULTIPLE reply, by position, for
// a request of `nodesAsked` nodes. Responses either stand side by side or
// sit one level inside an outer element; a response inside a response, more
// responses than nodes asked, or markup inside a typed element fail the read.
// A reply without any response element gives one value read from the whole
// reply; a response without a value element gives none at its position.
APP_EXPORT Read<QList<QVariant>> multipleValues(const QString& body, qsizetype nodesAsked);
// The notify entries of a GET_NOTIFIES reply in document order; entries
// without a "node" attribute are skipped.
APP_EXPORT Read<QList<DacNetRemoteNotify>> notifies(const QString& body);

// One LIST_GET_NEXT reply: its status ("null" when absent), the entries
// whose "key" reads as an integer, and whether the DAC marked it the last
// page (FS_LIST_END, or a "listend" element).
struct ListPage {
    QString status;
    QList<DacNetRemoteListItem> items;
    bool isEnd = false;
};
APP_EXPORT Read<ListPage> listPage(const QString& body);
}  // namespace DacNetRemoteXml
