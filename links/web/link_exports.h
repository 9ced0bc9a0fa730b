// The links' codec as the page calls it (Module.ccall / Module.cwrap, or Module._NAME): C
// functions on one input buffer and one result, so that a picture or a script of any size up to
// the bounds crosses as bytes, never on the module's stack.
//
//   1. const p = _quillwork_link_input(n): room for n bytes in the module (0 when n is larger
//      than anything a link holds); the page writes the bytes there (HEAPU8.set(bytes, p)).
//   2. One call on those bytes; it returns 0 on success or the fault's number (links::LinkFault).
//   3. _quillwork_link_result() and _quillwork_link_result_size(): the result's bytes, on
//      success the link, picture or script, on a fault the plain sentence to show (UTF-8).
//      _quillwork_link_result_program(): the program of the run last read, NUL-terminated.
// The result stays until the next call.
#pragma once

extern "C" {

char* quillwork_link_input(int size);
// Input: a picture file's bytes. Result: the picture link at `site` ("" : the fragment alone).
int quillwork_link_make_picture(const char* site);
// Input: a key script (UTF-8). Result: the run link of `program` at `site` ("": the fragment).
int quillwork_link_make_run(const char* program, const char* site);
// Input: a link, or its fragment. Result: the picture file's bytes.
int quillwork_link_read_picture();
// Input: a link, or its fragment. Result: the key script; the program in
// quillwork_link_result_program().
int quillwork_link_read_run();

const char* quillwork_link_result();
int quillwork_link_result_size();
const char* quillwork_link_result_program();

}
