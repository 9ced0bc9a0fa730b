// Saving what the display itself makes (an F12 screenshot) to a new numbered file in the
// current directory, and telling the user how it went through the display's notice.
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

#include "notice.h"

namespace quillwork {

// A new numbered file filled by `write` (true when every byte was written, else errno says
// why), closed, and the outcome told through `notice`: "`what` saved as PATH" or "cannot save
// the `what` NAME: CAUSE" (the file is then removed). True when it was saved.
bool save_numbered_file(Notice& notice, std::string_view what, std::string_view stem, std::string_view extension,
                        const std::function<bool(std::FILE*)>& write);

}  // namespace quillwork
