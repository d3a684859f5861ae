#pragma once
#include <QByteArray>

// NetRemote replies a hostile DAC sends: each once cost the reader time or
// memory that grew faster than the reply, or read as success.
namespace HostileDacReplies {
// Response elements nested `depth` deep, each with a value of its own.
QByteArray nestedResponses(int depth);
// `count` value elements opened and never closed.
QByteArray unclosedValues(int count);
// A GET_MULTIPLE reply with `count` side-by-side responses.
QByteArray manyResponses(int count);
// FS_OK inside a comment, then the real status FS_FAIL.
QByteArray okInCommentThenFail();
}  // namespace HostileDacReplies
