// The noun file: a count line, then one line a group of two quoted nouns and four numbers.
#pragma once

#include <string_view>

namespace wordtint {

// Reads group_count and every group line to the file's end, values as read. A file needing
// more than most_group_lines groups, or holding more than 64 MiB of nouns, is refused with
// error 7; other faults are service errors.
void read_noun_file(std::string_view file_name);

// Writes group_count and the whole groups 1 to group_count, replacing a file of that name
// only when all of it is written; a failure is a service error and leaves the old file.
void write_noun_file(std::string_view file_name);

}  // namespace wordtint
