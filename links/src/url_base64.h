// URL-safe base64 (A-Z a-z 0-9 - _), without padding: every character of it may stand in a
// link's fragment as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace links {

std::string url_base64(std::string_view bytes);
// The bytes of `text`; nullopt for a character outside the alphabet or a length that no bytes
// give (one character past a group of four). The bits of a last, partial group are dropped.
std::optional<std::string> bytes_of_url_base64(std::string_view text);

}  // namespace links
