#include "hostile_dac_replies.h"

namespace HostileDacReplies {

QByteArray nestedResponses(int depth) {
    QByteArray body;
    body.reserve(depth * 48);
    for (int i = 0; i < depth; ++i) body += "<fsapiResponse><value><u8>1</u8></value>";
    for (int i = 0; i < depth; ++i) body += "</fsapiResponse>";
    return body;
}

QByteArray unclosedValues(int count) {
    QByteArray body = "<fsapiResponse><status>FS_OK</status>";
    for (int i = 0; i < count; ++i) body += "<value><u8>1</u8>";
    return body;
}

QByteArray manyResponses(int count) {
    QByteArray body = "<fsapiGetMultipleResponse>";
    for (int i = 0; i < count; ++i) body += "<fsapiResponse><status>FS_OK</status><value><u8>1</u8></value></fsapiResponse>";
    return body + "</fsapiGetMultipleResponse>";
}

QByteArray okInCommentThenFail() {
    return "<fsapiResponse><!-- <status>FS_OK</status> --><status>FS_FAIL</status></fsapiResponse>";
}

}  // namespace HostileDacReplies
