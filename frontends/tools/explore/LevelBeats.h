#pragma once
// The story beats a level can use, for the explorer's "never reached": the
// beats its template names, the beats their options lead to, and where the
// dragged copies of the items those beats allow lead.
#include <vector>

#include "platform/content/Content.h"
#include "story/StoryRecords.h"

namespace mw::explore {

std::vector<const ScriptableLevel*> LevelBeats(const Content& content, const Template& level);

}  // namespace mw::explore
