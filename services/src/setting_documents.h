// The settings table as the documents show it: a Markdown table for the README, and the
// entries of a manual page's ENVIRONMENT section. The build writes both (services/tools/).
#pragma once

#include <string>

namespace quillwork {

// "| variable | meaning | unset | used by |" and a row for every setting a person may give.
std::string settings_markdown();

// A .TP entry for every setting a person may give, in roff, after an opening sentence.
std::string settings_roff();

}  // namespace quillwork
