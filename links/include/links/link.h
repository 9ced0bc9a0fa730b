// Links that carry a picture or a whole run: a picture link holds a picture file's text in the
// fragment of the site's tileview page (…/tileview.html#p1.DATA); a run link holds a program's
// name and a run's key script in the fragment of that program's page (…/wordtint.html#r1.DATA).
// DATA is the content packed (a picture's tiles as pattern numbers, its words), compressed by
// the links' own range coder and written in URL-safe base64; the digit after the kind is the
// format's version. Reading is strict and bounded: every fault is one of `LinkFault`, with one
// plain sentence, and nothing is ever held beyond the bounds below. docs/links.md tells the format.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace links {

// The longest link read or made, whole (the site's address and the fragment), in characters.
inline constexpr std::size_t largest_link = 65536;
// The largest picture file text a link carries, in bytes: a full picture of 4128 tiles with
// long words fits.
inline constexpr std::size_t largest_picture = 80000;
// The longest key script a run link carries, in bytes, and the most keys it may press.
inline constexpr std::size_t longest_script = 65536;
inline constexpr std::size_t most_keys = 20000;
// The longest program name a run link carries: lower-case letters and digits.
inline constexpr std::size_t longest_program_name = 16;

enum class LinkFault {
    none,
    not_a_link,         // no fragment of this site's shape (p1., r1.)
    too_long,           // longer than largest_link
    cut_short,          // the data ends before what it holds does
    damaged,            // characters or data that no link holds, or a check that fails
    unknown_version,    // a version this reader does not know
    not_a_picture,      // a run link where a picture link was wanted
    not_a_run,          // a picture link where a run link was wanted
    picture_too_large,  // a picture past largest_picture
    script_too_long,    // a key script past longest_script
    too_many_keys,      // a key script pressing more than most_keys keys
    bad_program,        // a program name that is not lower-case letters and digits, or too long
    malformed_script,   // the key-script reader refuses the script
    script_writes,      // the script holds a token that writes ({shot …}, {record …})
};

// The plain sentence a person is told for a fault ("" for none).
std::string_view sentence_of(LinkFault fault);

// What the key-script reader says of a script: its fault (none when it reads), how many keys
// it presses, and whether it holds a token that writes a file ({shot …}, {record …}). The
// scripted machine's reader gives it (quillwork/key_scripts.h); the links check scripts by it.
struct ScriptSummary {
    std::optional<std::string> fault;
    std::size_t keys = 0;
    bool writes = false;
};
using ScriptReader = ScriptSummary (*)(std::string_view script);

// A link read, or made: the fault (none on success) and the sentence to tell (for a malformed
// script, the reader's own message after the fault's sentence).
struct Outcome {
    LinkFault fault = LinkFault::none;
    std::string sentence;
    explicit operator bool() const { return fault == LinkFault::none; }
};

struct PictureReading : Outcome {
    std::string picture;  // the picture file's text, byte for byte as it was made
};

struct RunReading : Outcome {
    std::string program;
    std::string script;  // the key script, byte for byte as it was made
};

struct LinkMaking : Outcome {
    std::string link;  // the site's address, the page, '#', the fragment; or the fragment alone
};

// Whether `text` is meant as a link rather than a file's path: it begins with "http://" or
// "https://", or is a fragment of this site's shape ("#p1.…", "#r1.…": '#', a letter, digits,
// a dot). A file whose path begins so is named with "./" in front.
bool is_link(std::string_view text);

// Reads a picture link: a whole link, or its fragment (with or without the '#').
PictureReading read_picture_link(std::string_view link);
// Reads a run link, checking its script with `reader`: a script that does not read, presses
// too many keys or writes a file is refused.
RunReading read_run_link(std::string_view link, ScriptReader reader);

// The picture link of a picture file's text at `site` (the address of the site's folder, with or
// without its final '/'; empty: the fragment alone, "p1.DATA").
LinkMaking make_picture_link(std::string_view picture, std::string_view site);
// The run link of `program`'s run by `script` at `site` (empty: the fragment alone,
// "r1.DATA"). The tokens that write ({shot …}, {record …}) are left out of the script: a run
// link holds the keys; the rest must read with `reader`.
LinkMaking make_run_link(std::string_view program, std::string_view script, std::string_view site, ScriptReader reader);

// `script` without its tokens that write ({shot …}, {record on}, {record off}).
std::string without_writing_tokens(std::string_view script);

}  // namespace links
