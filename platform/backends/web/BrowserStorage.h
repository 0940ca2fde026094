#pragma once
// The page's localStorage as the JavaScript host offers it to the game (see
// frontends/web/host/meanwhile.js, imports "mw.storage_*"). Only the browser
// build links this.
#include <optional>
#include <string>
#include <string_view>

namespace mw::web {

enum class StorageRead { Found, Missing, Refused };

// The text stored under `key`, or why there is none.
StorageRead StorageGet(std::string_view key, std::string& out);
// False when the page refused or had no room for the value.
bool StorageSet(std::string_view key, std::string_view value);

}  // namespace mw::web
