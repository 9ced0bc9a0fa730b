// New numbered files in the current directory or a folder given (tilepad-001.png, tilepad-002.png, ...), created
// exclusively, so two programs saving in one directory at the same moment never share a name.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

struct NumberedFile {
    std::FILE* file = nullptr;  // open for writing ("wb"); the caller closes it
    std::string name;           // "tilepad-003.png": its path, in the current directory or under the folder given
};

struct NumberedDescriptor {
    int descriptor = -1;  // open for writing; the caller closes it
    std::string name;
};

// "STEM-NNN.EXTENSION" for `number` (at least three digits; no dot without an extension).
std::string numbered_name(std::string_view stem, int number, std::string_view extension);

// Creates STEM-NNN.EXTENSION (NNN from 001 up to 9999, the lowest whose name is free) with
// O_EXCL; nullopt with errno set when it cannot (EEXIST when every number is taken).
// In `folder` when one is given (the names are then FOLDER/STEM-NNN.EXTENSION).
std::optional<NumberedFile> create_numbered_file(std::string_view stem, std::string_view extension,
                                                 std::string_view folder = {});
std::optional<NumberedDescriptor> create_numbered_descriptor(std::string_view stem, std::string_view extension,
                                                             std::string_view folder = {});

// Why no numbered file could be made, from the errno that creation left.
std::string numbered_file_failure(int error);

}  // namespace quillwork
