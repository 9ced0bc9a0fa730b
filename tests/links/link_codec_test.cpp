// The links' codec: every picture and script comes back byte for byte, and every hostile link
// is refused with its own fault and sentence, within the bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "links/link.h"
#include "quillwork/key_scripts.h"
#include "content_check.h"
#include "range_coder.h"
#include "text_compressor.h"
#include "url_base64.h"

namespace {

using links::LinkFault;

// Takes pictures and key scripts through the links codec and back, then feeds the readers links
// that are cut, changed, oversized or put together by hand. The first helpers build picture texts;
// the later ones build links, either through the codec's own makers or, where a maker would refuse
// or strip the content, straight from its range coder. The codec leaves judging a script to a
// callback: this one hands over the real key script summary, while a second accepts everything so
// that faulty scripts get into a link. Each refusal is checked by its fault, and the table of
// refused links also by the sentence it begins with.
links::ScriptSummary reader(std::string_view script) {
    quillwork::KeyScriptSummary summary = quillwork::summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

// A reader that takes any script: links made with it carry what the real one refuses.
links::ScriptSummary taking_anything(std::string_view) { return {}; }

// The spaces around each number are part of the text that must come back: record(21, 344, 192)
// gives " 21 , 344 , 192 ,".
std::string record(int tool, int x, int y) {
    return " " + std::to_string(tool) + " , " + std::to_string(x) + " , " + std::to_string(y) + " ,";
}

// A full picture: every tile stamped with a pattern from a fixed-seed generator, and words.
std::string full_picture(std::uint32_t seed, int largest_pattern, std::size_t word_length) {
    // The standard fixes this generator's output for a given seed, and plain remainders are used
    // because the library's distributions may differ between implementations. Equal arguments
    // therefore give equal text, which the padded largest picture relies on when it calls this
    // twice.
    std::mt19937 random(seed);
    std::string text;
    for (int n = 0; n < 3; ++n) {
        for (std::size_t i = 0; i < word_length; ++i) text += static_cast<char>('A' + random() % 26);
        text += ',';
    }
    // 86 columns by 48 rows make 4128 records, column by column, with patterns from 1 to
    // largest_pattern.
    for (int x = 4; x <= 344; x += 4)
        for (int y = 4; y <= 192; y += 4) text += record(static_cast<int>(random() % largest_pattern) + 1, x, y);
    return text;
}

std::string every_pattern() {
    std::string text = "ONE,TWO,THREE,";
    // Each pattern gets a column of its own, so the records stay in rising order: pattern 1 lands
    // at 4, 8 and pattern 21 at 84, 88.
    for (int tool = 1; tool <= 21; ++tool) text += record(tool, 4 * tool, 4 * (tool % 48 + 1));
    return text;
}

std::string every_byte() {
    std::string text;
    // The counter is an int because an 8-bit char could not reach 256 and the loop would not end.
    // The string holds a zero byte, so it has to be handled by its size, not as a C string.
    for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

struct PictureCase {
    const char* name;
    std::string picture;
};

TEST(LinkCodec, PicturesComeBackByteForByte) {
    // Cases range from regular grids of tiles to text that is no proper picture, such as a tool of
    // 2.5 or a tile at column 348. Those too must return unaltered, so the codec may not tidy or
    // reorder what it cannot parse. The largest picture is padded with spaces to exactly the
    // limit, which must still be accepted.
    const std::vector<PictureCase> cases = {
        {"no words, no tiles", ",,,"},
        {"words only", "CAT,DOG,EMU,"},
        {"empty words, the last tile", ",,," + record(21, 344, 192)},
        {"the first tile", "A,,B," + record(1, 4, 4)},
        {"every pattern", every_pattern()},
        {"a pattern past 21, kept by the editor", "X,Y,Z," + record(255, 8, 8) + record(22, 12, 8)},
        {"a full picture, 8-character words", full_picture(1, 21, 8)},
        {"a full picture, 255-character words", full_picture(2, 255, 255)},
        {"the largest picture as text", full_picture(3, 21, 8) + std::string(links::largest_picture - full_picture(3, 21, 8).size(), ' ')},
        {"records out of order", "A,B,C," + record(5, 8, 8) + record(5, 4, 4)},
        {"a tool that is not whole", "A,B,C, 2.5 , 4 , 4 ,"},
        {"a tile off the grid", "A,B,C," + record(3, 348, 4)},
        {"a line end after the last tile", "A,B,C," + record(3, 4, 4) + "\r\n"},
        {"a quoted word", "\"A,B\",C,D,"},
        {"a word of 256 characters", std::string(256, 'W') + ",,,"},
        {"nothing at all", ""},
        {"every byte", every_byte()},
    };
    for (const auto& [name, picture] : cases) {
        // The base address has no slash at its end here and has one in the script test; both must
        // give a single slash before the page's name.
        const links::LinkMaking made = links::make_picture_link(picture, "https://example.org/quillwork");
        ASSERT_TRUE(made) << name << ": " << made.sentence;
        EXPECT_TRUE(made.link.starts_with("https://example.org/quillwork/tileview.html#p1.")) << name;
        EXPECT_TRUE(links::is_link(made.link)) << name;
        const links::PictureReading read = links::read_picture_link(made.link);
        ASSERT_TRUE(read) << name << ": " << read.sentence;
        EXPECT_EQ(read.picture, picture) << name;
        // The fragment alone, with or without its '#', reads the same.
        const std::string fragment = made.link.substr(made.link.find('#'));
        EXPECT_EQ(links::read_picture_link(fragment).picture, picture) << name;
        EXPECT_EQ(links::read_picture_link(fragment.substr(1)).picture, picture) << name;
    }
}

TEST(LinkCodec, ScriptsComeBackByteForByte) {
    std::string long_script;
    // Of the 4000 tokens, 572 are {right} with a line end, at every seventh place from 0, and the
    // rest are {down} with a space.
    for (int i = 0; i < 4000; ++i) long_script += i % 7 == 0 ? "{right}\n" : "{down} ";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"one key", "q"},
        {"tokens and line ends", "w1{enter}HOUSE{enter}\r\n{left}{wait 3}{burst}{up}{up}{/burst}{code 200}{scan 59}{lbrace}"},
        {"characters of code page 437", "é£ÿ░█"},
        {"long and repeated", long_script},
    };
    for (const auto& [name, script] : cases) {
        const links::LinkMaking made = links::make_run_link("wordtint", script, "https://example.org/q/", reader);
        ASSERT_TRUE(made) << name << ": " << made.sentence;
        EXPECT_TRUE(made.link.starts_with("https://example.org/q/wordtint.html#r1.")) << name;
        const links::RunReading read = links::read_run_link(made.link, reader);
        ASSERT_TRUE(read) << name << ": " << read.sentence;
        EXPECT_EQ(read.program, "wordtint") << name;
        EXPECT_EQ(read.script, script) << name;
    }
}

TEST(LinkCodec, AMadeRunLeavesOutTheTokensThatWrite) {
    // Only whole {shot ...} and {record ...} tokens go. In "{lbrace}shot a}" the brace belongs to
    // a token of its own and the rest is plain typing, so nothing is removed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{shot a.png}q", "q"},
        {"{record on}ab{record off}{wait 1}{shot b.txt}", "ab{wait 1}"},
        {"{lbrace}shot a}", "{lbrace}shot a}"},
        {"x{shot", "x{shot"},  // unclosed: left for the reader to refuse
    };
    for (const auto& [script, kept] : cases) EXPECT_EQ(links::without_writing_tokens(script), kept) << script;
    // An empty base address gives the bare fragment without a page or '#', and the reader must
    // accept that form as well.
    const links::LinkMaking made = links::make_run_link("tilepad", "{record on}q{shot x.png}", "", reader);
    ASSERT_TRUE(made) << made.sentence;
    EXPECT_TRUE(made.link.starts_with("r1.")) << made.link;
    EXPECT_EQ(links::read_run_link(made.link, reader).script, "q");
}

TEST(LinkCodec, TellsLinksFromPaths) {
    // The shape alone decides: '#', a small kind letter, a version number and a dot. "#r12.x"
    // counts as a link although its version may be unreadable, so that reading it can report the
    // version instead of treating the text as a path.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/tileview.html#p1.AA", true}, {"http://localhost:8000/wordtint.html#r1.AA", true},
        {"#p1.AAAA", true}, {"#r12.x", true}, {"picture", false}, {"#picture#", false}, {"#p1", false},
        {"#P1.AA", false}, {"./https://x", false}, {"#p.AA", false}, {"", false},
    };
    for (const auto& [text, link] : cases) EXPECT_EQ(links::is_link(text), link) << text;
}

// A stream in a link's data: its size (below 128 bytes here), then the stream.
std::string sized(const std::string& stream) {
    // The size is put in front as a single byte, which is right only for streams this short; a
    // longer one would make the case test something else.
    EXPECT_LT(stream.size(), 128u);
    return links::url_base64(std::string(1, static_cast<char>(stream.size())) + stream);
}

// A run's stream written as the codec writes one, whatever it holds.
std::string crafted_run(std::string_view program, std::string_view script, std::uint32_t stated_size) {
    // The order of these calls is the order the reader decodes in: name size, name bytes, script
    // size, script, check. It has to follow the codec's own format whenever that changes.
    links::RangeEncoder coder;
    links::NumberCoder sizes;
    links::BitTree name_bytes(8);
    sizes.encode(coder, static_cast<std::uint32_t>(program.size()));
    for (const char c : program) name_bytes.encode(coder, static_cast<unsigned char>(c));
    // The stated size need not be the script's: longest_script + 1 with an empty script tests that
    // the statement alone is refused.
    sizes.encode(coder, stated_size);
    links::compress_text(coder, script);
    // The check is correct for the content, so the link is not turned away as damaged before its
    // intended fault is found.
    coder.encode_direct(links::check_of(program, script), links::check_bits);
    return "r1." + sized(coder.finish());
}

std::string crafted_picture_text(std::uint32_t stated_size) {
    links::RangeEncoder coder;
    // A single 1 bit comes first and selects the form that carries the picture as text, whose size
    // follows.
    coder.encode_direct(1, 1);
    links::NumberCoder().encode(coder, stated_size);
    coder.encode_direct(0, links::check_bits);
    // No text follows the size and the check is just 0, so the expected fault comes only if the
    // reader judges the size before going on to the rest.
    return "p1." + sized(coder.finish());
}

std::string made_picture() { return links::make_picture_link(every_pattern(), "https://example.org").link; }
// The lenient reader lets unknown tokens and too many keys through, but making a link still strips
// the tokens that write and refuses bad program names. Those cases need crafted_run.
std::string made_run(std::string_view script) { return links::make_run_link("wordtint", script, "", taking_anything).link; }

struct HostileCase {
    const char* name;
    std::string link;
    bool run;  // read as a run link, else as a picture link
    LinkFault fault;
};

TEST(LinkCodec, RefusesEveryHostileLinkWithItsOwnFault) {
    const std::string picture = made_picture();
    std::string changed = picture;
    // The new character is still in the alphabet and lies well past the size at the front, so only
    // the content can give the change away. Choosing between A and B makes sure that it differs.
    changed[changed.size() / 2 + 30] = changed[changed.size() / 2 + 30] == 'A' ? 'B' : 'A';
    // Sizes given to crafted_run match their scripts where the script itself is at fault: "{record
    // on}q" has 12 bytes. The name "wordtintwordtintw" has 17 characters.
    const std::vector<HostileCase> cases = {
        {"no fragment", "https://example.org/tileview.html", false, LinkFault::not_a_link},
        {"a fragment of another shape", "#section-2", false, LinkFault::not_a_link},
        {"an unknown kind", "#x1.AAAA", true, LinkFault::not_a_link},
        {"too long", "#p1." + std::string(links::largest_link, 'A'), false, LinkFault::too_long},
        {"cut short", picture.substr(0, picture.size() - 9), false, LinkFault::cut_short},
        {"no data", "#p1.", false, LinkFault::cut_short},
        {"a changed character", changed, false, LinkFault::damaged},
        {"a character outside the alphabet", picture.substr(0, picture.size() - 4) + "+AAA", false, LinkFault::damaged},
        {"data after the end", picture + "AAAA", false, LinkFault::damaged},
        {"a newer version", "#p2.AAAA", false, LinkFault::unknown_version},
        {"version 10", "#r10.AAAA", true, LinkFault::unknown_version},
        {"a run read as a picture", made_run("q"), false, LinkFault::not_a_picture},
        {"a picture read as a run", picture, true, LinkFault::not_a_run},
        {"a picture past the largest", crafted_picture_text(links::largest_picture + 1), false, LinkFault::picture_too_large},
        {"a picture of 4 GB", crafted_picture_text(0xFFFFFFFFu), false, LinkFault::picture_too_large},
        {"a script past the longest", crafted_run("wordtint", "", links::longest_script + 1), true, LinkFault::script_too_long},
        {"too many keys", made_run(std::string(links::most_keys + 1, 'a')), true, LinkFault::too_many_keys},
        {"a program of capitals", crafted_run("WORDTINT", "q", 1), true, LinkFault::bad_program},
        {"a program name too long", crafted_run("wordtintwordtintw", "q", 1), true, LinkFault::bad_program},
        {"an unknown token", made_run("a{bogus}"), true, LinkFault::malformed_script},
        {"an unclosed brace", made_run("{enter"), true, LinkFault::malformed_script},
        {"a shot", crafted_run("wordtint", "q{shot /home/x/.bashrc}", 23), true, LinkFault::script_writes},
        {"a recording", crafted_run("wordtint", "{record on}q", 12), true, LinkFault::script_writes},
    };
    for (const auto& [name, link, run, fault] : cases) {
        // Both readings are converted to Outcome so that the two branches have one type; only the
        // fault and the sentence are compared.
        const links::Outcome outcome = run ? static_cast<links::Outcome>(links::read_run_link(link, reader))
                                           : static_cast<links::Outcome>(links::read_picture_link(link));
        EXPECT_EQ(outcome.fault, fault) << name << ": " << outcome.sentence;
        // Only the beginning is compared, because a malformed script's sentence goes on with the
        // reader's own message.
        EXPECT_TRUE(outcome.sentence.starts_with(links::sentence_of(fault))) << name;
    }
    // The reader's own message follows the sentence of a script that does not read.
    EXPECT_NE(links::read_run_link(made_run("a{bogus}"), reader).sentence.find("bogus"), std::string::npos);
}

TEST(LinkCodec, EveryFaultHasASentenceOfItsOwn) {
    std::vector<std::string_view> sentences;
    // This walks the enumeration by number between its first and last fault, so a fault added
    // after script_writes is checked only if the end of the loop moves with it.
    for (int fault = static_cast<int>(LinkFault::not_a_link); fault <= static_cast<int>(LinkFault::script_writes); ++fault) {
        const std::string_view sentence = links::sentence_of(static_cast<LinkFault>(fault));
        // A colon ends a sentence that further detail follows.
        EXPECT_TRUE(sentence.ends_with('.') || sentence.ends_with(':')) << fault;
        for (const std::string_view other : sentences) EXPECT_NE(sentence, other) << fault;
        sentences.push_back(sentence);
    }
}

// However a link is cut, it is told as cut short, and however one character is changed, as
// damaged (in the size's place, cut short or damaged): never read as another picture. The
// last few characters hold the coder's final bytes, whose lowest bits no reading needs: a
// change there may read the same picture.
TEST(LinkCodec, EveryCutOrChangeOfALinkIsRefused) {
    const std::string picture = made_picture();
    // The search starts at '#' because the host and page names contain dots too. The result is the
    // first character after "#p1.".
    const std::size_t data = picture.find('.', picture.find('#')) + 1;
    // The cuts run from no data at all to a single missing character.
    for (std::size_t length = data; length < picture.size(); ++length)
        EXPECT_EQ(links::read_picture_link(picture.substr(0, length)).fault, LinkFault::cut_short) << length;
    for (std::size_t at = data; at < picture.size(); ++at) {
        std::string changed = picture;
        changed[at] = changed[at] == 'x' ? 'y' : 'x';
        const LinkFault fault = links::read_picture_link(changed).fault;
        // The first four characters hold the first three bytes, where the stream's size stands. A
        // larger size makes the data look cut short, a smaller one leaves data over.
        if (at < data + 4) {
            EXPECT_TRUE(fault == LinkFault::cut_short || fault == LinkFault::damaged) << at;
        } else if (at + 8 < picture.size()) {
            EXPECT_EQ(fault, LinkFault::damaged) << at;
        } else if (fault == LinkFault::none) {
            // In the last eight characters a change may touch only bits that do not matter; a
            // reading that succeeds must then give exactly the original picture.
            EXPECT_EQ(links::read_picture_link(changed).picture, every_pattern()) << at;
        } else {
            EXPECT_EQ(fault, LinkFault::damaged) << at;
        }
    }
}

TEST(LinkCodec, MakingRefusesWhatNoLinkCarries) {
    EXPECT_EQ(links::make_picture_link(std::string(links::largest_picture + 1, ' '), "").fault, LinkFault::picture_too_large);
    EXPECT_EQ(links::make_run_link("Tilepad", "q", "", reader).fault, LinkFault::bad_program);
    EXPECT_EQ(links::make_run_link("tilepad", "{bogus}", "", reader).fault, LinkFault::malformed_script);
    // This script breaks two limits, since most_keys is below longest_script and each 'a' is a
    // key. The length has to be tested first for this fault to come out.
    EXPECT_EQ(links::make_run_link("tilepad", std::string(links::longest_script + 1, 'a'), "", reader).fault,
              LinkFault::script_too_long);
    EXPECT_EQ(links::make_run_link("tilepad", std::string(links::most_keys + 1, 'a'), "", reader).fault, LinkFault::too_many_keys);
}

TEST(LinkCodec, Base64TakesOnlyWhatItWrites) {
    // Lengths 0 to 3 cover each remainder of division by three, and so each length of the last
    // group; the 256 bytes bring in every value.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"), every_byte()})
        EXPECT_EQ(links::bytes_of_url_base64(links::url_base64(bytes)), bytes);
    // One character carries 6 bits, too few for a byte, so "A" and the fifth character of "AAAAA"
    // cannot stand. '/' belongs to ordinary base64; the URL form has '_' in its place.
    for (const char* text : {"A", "AB=", "A/AA", "AAAAA"})  // a length no bytes give, padded, outside
        EXPECT_EQ(links::bytes_of_url_base64(text), std::nullopt) << text;
}

}  // namespace
