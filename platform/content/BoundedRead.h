#pragma once
// Reads a whole file from disk, refusing one larger than `maxBytes` (or not a
// regular file, such as /dev/zero) with an error naming the file and the
// limit, instead of reading until memory runs out.
#include <cstddef>
#include <string>

#include "platform/engine/Error.h"

namespace mw {

// `what` names the kind of file in the message ("a run script").
Result<std::string> ReadFileBounded(const std::string& path, std::size_t maxBytes, const char* what);

}  // namespace mw
