#pragma once
// Addresses of the outside services. Each has a built-in default and can be
// overridden by its key in data/config.ini (a present key with an empty value
// counts: an empty "[QUOTE_REFERER]" sends no Referer).
#include <string>

#include "base/settings_keys.h"

// The built-in default of a service key ("" for unknown keys).
std::string DefaultServiceSetting(const std::string& key);

// The value of key in data/config.ini when the key is there, else its default.
// A trailing "/" of an address is dropped so paths can be appended.
std::string ServiceSetting(const std::string& key);
