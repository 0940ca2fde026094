#pragma once
// The explorer's findings for a person (a text summary, one block per level)
// and for tools (one JSON document; its shape is in docs/tools/explore.md).
#include <string>

#include "frontends/tools/explore/Explorer.h"

namespace mw::explore {

std::string ReportText(const ExploreResult& result);
std::string ReportJson(const ExploreResult& result);

}  // namespace mw::explore
