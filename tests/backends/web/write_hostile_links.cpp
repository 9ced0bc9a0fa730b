// The browser tests' hostile links: one line each, "WHAT<TAB>PAGE<TAB>FRAGMENT<TAB>SENTENCE", of
// links the codec must refuse, with the sentence the codec's own reader gives for each. The runs
// that the codec will not make (past a bound, a script that does not read or that writes files)
// are written here as the codec writes a run's stream, without its checks; each line is read
// back by the codec first, and a link refused for another fault than its own stops the tool
// (status 1), so that a change of the format cannot leave the table testing something else.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "links/link.h"
#include "quillwork/key_scripts.h"
#include "content_check.h"
#include "range_coder.h"
#include "text_compressor.h"
#include "url_base64.h"

namespace {

using links::LinkFault;

// A stream in a link's data as the codec writes it: its size, seven bits a byte, lowest first.
std::string data_of(char kind, const std::string& stream) {
    std::string mark;
    for (std::size_t size = stream.size(); ; size >>= 7) {
        if (size < 0x80) {
            mark.push_back(static_cast<char>(size));
            break;
        }
        mark.push_back(static_cast<char>(0x80 | (size & 0x7F)));
    }
    return std::string(1, kind) + "1." + links::url_base64(mark + stream);
}

std::string unchecked_run(std::string_view program, std::string_view script) {
    links::RangeEncoder coder;
    links::NumberCoder sizes;
    links::BitTree name_bytes(8);
    sizes.encode(coder, static_cast<std::uint32_t>(program.size()));
    for (const char c : program) name_bytes.encode(coder, static_cast<unsigned char>(c));
    sizes.encode(coder, static_cast<std::uint32_t>(script.size()));
    links::compress_text(coder, script);
    coder.encode_direct(links::check_of(program, script), links::check_bits);
    return data_of('r', coder.finish());
}

// A picture stream of the text form claiming a text past the largest picture.
std::string oversized_picture() {
    links::RangeEncoder coder;
    coder.encode_direct(1, 1);
    links::NumberCoder().encode(coder, static_cast<std::uint32_t>(links::largest_picture + 1));
    return data_of('p', coder.finish());
}

links::ScriptSummary summary(std::string_view script) {
    quillwork::KeyScriptSummary found = quillwork::summarize_key_script(script);
    return {std::move(found.fault), found.keys, found.writes};
}

void write(std::string_view what, std::string_view page, const std::string& fragment, LinkFault fault) {
    const links::PictureReading picture = links::read_picture_link(fragment);
    const links::RunReading run = links::read_run_link(fragment, summary);
    const links::Outcome& read = fragment[0] == 'r' ? static_cast<const links::Outcome&>(run) : picture;
    if (read.fault != fault) {
        std::cerr << "write_hostile_links: the link " << what << " is refused for fault " << static_cast<int>(read.fault)
                  << ", not " << static_cast<int>(fault) << ": " << read.sentence << '\n';
        std::exit(1);
    }
    std::cout << what << '\t' << page << '\t' << fragment << '\t' << read.sentence << '\n';
}

}  // namespace

int main() {
    const std::string house = links::make_picture_link("CASTLE\r\nMOAT\r\nHILL\r\n1,4,8,2,4,12,", "").link;
    const std::string run = links::make_run_link("wordtint", "n{enter}1{enter}SEA{enter}", "", summary).link;
    write("too long", "tileview", "p1." + std::string(links::largest_link + 10, 'A'), LinkFault::too_long);
    write("cut short", "tileview", house.substr(0, house.size() - 2), LinkFault::cut_short);
    write("of an unknown version", "tileview", "p7" + house.substr(2), LinkFault::unknown_version);
    write("damaged", "tileview", house.substr(0, 3) + "!" + house.substr(4), LinkFault::damaged);
    write("no link at all", "tileview", "hello", LinkFault::not_a_link);
    write("a picture past the largest", "tileview", oversized_picture(), LinkFault::picture_too_large);
    write("a run cut short", "wordtint", run.substr(0, run.size() - 3), LinkFault::cut_short);
    write("a run past the most keys", "wordtint", unchecked_run("wordtint", std::string(links::most_keys + 1, 'a')),
          LinkFault::too_many_keys);
    write("a run past the longest script", "wordtint", unchecked_run("wordtint", std::string(links::longest_script + 1, 'a')),
          LinkFault::script_too_long);
    write("a malformed script", "wordtint", unchecked_run("wordtint", "n{enter}{nosuchkey}"), LinkFault::malformed_script);
    write("a script that writes", "wordtint", unchecked_run("wordtint", "n{enter}{shot screen.txt}"), LinkFault::script_writes);
    write("a program that is no name", "wordtint", unchecked_run("Word-Tint", "n{enter}"), LinkFault::bad_program);
    // The codec reads this one: the page refuses it, since the site has no such program.
    write("a program this site does not have", "wordtint", unchecked_run("nosuch", "n{enter}"), LinkFault::none);
}
