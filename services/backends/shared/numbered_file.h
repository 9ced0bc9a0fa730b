// New numbered files in the current directory (tilepad-001.png, tilepad-002.png, ...), created
// exclusively, so two programs saving in one directory at the same moment never share a name.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

class Notice;

struct NumberedFile {
    std::FILE* file = nullptr;  // open for writing ("wb"); the caller closes it
    std::string name;           // "tilepad-003.png": the name in the current directory
};

struct NumberedDescriptor {
    int descriptor = -1;  // open for writing; the caller closes it
    std::string name;
};

// Creates STEM-NNN.EXTENSION (NNN from 001 up to 9999, the lowest whose name is free) with
// O_EXCL; nullopt with errno set when it cannot (EEXIST when every number is taken).
std::optional<NumberedFile> create_numbered_file(std::string_view stem, std::string_view extension);
std::optional<NumberedDescriptor> create_numbered_descriptor(std::string_view stem, std::string_view extension);

// Why no numbered file could be made, from the errno that creation left.
std::string numbered_file_failure(int error);

// A new numbered file filled by `write` (true when every byte was written, else errno says
// why), closed, and the outcome told through `notice`: "`what` saved as PATH" or "cannot save
// the `what` NAME: CAUSE" (the file is then removed). True when it was saved.
bool save_numbered_file(Notice& notice, std::string_view what, std::string_view stem, std::string_view extension,
                        const std::function<bool(std::FILE*)>& write);

}  // namespace quillwork
