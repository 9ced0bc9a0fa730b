// The browser tests' hostile links: one line each, "WHAT<TAB>PAGE<TAB>FRAGMENT<TAB>SENTENCE", of
// links the codec must refuse, with the sentence the codec's own reader gives for each. The runs
// that the codec will not make (past a bound, a script that does not read or that writes files)
// are written here as the codec writes a run's stream, without its checks.
#include <iostream>
#include <string>
#include <string_view>

#include "links/link.h"
#include "quillwork/key_scripts.h"
#include "range_coder.h"
#include "text_compressor.h"
#include "url_base64.h"

namespace {

// The same hash as the codec's check of a run: without it every crafted run would be "damaged".
std::uint32_t check_of(std::string_view first, std::string_view second) {
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part : {first, second})
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return (hash ^ (hash >> 16)) & 0xFFFFu;
}

std::string unchecked_run(std::string_view program, std::string_view script) {
    links::RangeEncoder coder;
    links::NumberCoder sizes;
    links::BitTree name_bytes(8);
    sizes.encode(coder, static_cast<std::uint32_t>(program.size()));
    for (const char c : program) name_bytes.encode(coder, static_cast<unsigned char>(c));
    sizes.encode(coder, static_cast<std::uint32_t>(script.size()));
    links::compress_text(coder, script);
    coder.encode_direct(check_of(program, script), 16);
    return "r1." + links::url_base64(coder.finish());
}

// A picture stream of the text form claiming a text past the largest picture.
std::string oversized_picture() {
    links::RangeEncoder coder;
    coder.encode_direct(1, 1);
    links::NumberCoder().encode(coder, static_cast<std::uint32_t>(links::largest_picture + 1));
    return "p1." + links::url_base64(coder.finish());
}

links::ScriptSummary summary(std::string_view script) {
    quillwork::KeyScriptSummary found = quillwork::summarize_key_script(script);
    return {std::move(found.fault), found.keys, found.writes};
}

void write(std::string_view what, std::string_view page, const std::string& fragment) {
    const links::PictureReading picture = links::read_picture_link(fragment);
    const links::RunReading run = links::read_run_link(fragment, summary);
    const std::string& sentence = fragment[0] == 'r' ? run.sentence : picture.sentence;
    std::cout << what << '\t' << page << '\t' << fragment << '\t' << sentence << '\n';
}

}  // namespace

int main() {
    const std::string house = links::make_picture_link("CASTLE\r\nMOAT\r\nHILL\r\n1,4,8,2,4,12,", "").link;
    const std::string run = links::make_run_link("wordtint", "n{enter}1{enter}SEA{enter}", "", summary).link;
    write("too long", "tileview", "p1." + std::string(links::largest_link + 10, 'A'));
    write("cut short", "tileview", house.substr(0, house.size() - 2));
    write("of an unknown version", "tileview", "p7" + house.substr(2));
    write("damaged", "tileview", house.substr(0, 3) + "!" + house.substr(4));
    write("no link at all", "tileview", "hello");
    write("a picture past the largest", "tileview", oversized_picture());
    write("a run cut short", "wordtint", run.substr(0, run.size() - 3));
    write("a run past the most keys", "wordtint", unchecked_run("wordtint", std::string(links::most_keys + 1, 'a')));
    write("a run past the longest script", "wordtint", unchecked_run("wordtint", std::string(links::longest_script + 1, 'a')));
    write("a malformed script", "wordtint", unchecked_run("wordtint", "n{enter}{nosuchkey}"));
    write("a script that writes", "wordtint", unchecked_run("wordtint", "n{enter}{shot screen.txt}"));
    write("a program that is no name", "wordtint", unchecked_run("Word-Tint", "n{enter}"));
    write("a program this site does not have", "wordtint", unchecked_run("nosuch", "n{enter}"));  // read: no sentence
}
