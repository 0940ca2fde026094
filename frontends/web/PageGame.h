#pragma once
// What the page's exports share (WebExports.cpp keeps them): the game
// running in the page, the content bundle waiting for mw_start and the
// phone's language.
#include <memory>
#include <string>

#include "frontends/web/BundleFiles.h"
#include "frontends/web/WebGame.h"

namespace mw::web {

std::unique_ptr<WebGame>& PageGame();
std::unique_ptr<BundleFiles>& PageBundle();
const std::string& PhoneLanguage();

}  // namespace mw::web
