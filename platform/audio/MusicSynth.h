#pragma once
// Renders a MusicPiece to samples: every track's notes on its instrument,
// summed and limited to -1..1. Deterministic. A looping piece's end is
// shaped so that it joins its start without a click.
#include "platform/audio/MusicPiece.h"
#include "platform/audio/Samples.h"

namespace mw {

Samples RenderMusic(const MusicPiece& piece);

}  // namespace mw
