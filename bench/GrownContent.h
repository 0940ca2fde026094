#pragma once
// Content folders grown past the story, for how the start and the frames
// scale with it. Each is the real content copied to the scratch folder, with
// levels written as the story writes them (story scripts) and put first in
// the level loader's list.
#include <string>

namespace mw::bench {

// The text of line `i` (from 0) of the level of `lines` lines.
std::string LineText(int i, int lines);
// The content plus a level of `lines` lines of dialogue on the first
// level's stage (its background and hero), tapped through one by one.
std::string ContentWithLines(int lines);
// The content plus `levels` more levels: copies of the story's own scripts
// under new ids.
std::string ContentWithLevels(int levels);

}  // namespace mw::bench
