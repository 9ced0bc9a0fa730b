// The terminal's key bytes as the PC's key texts: a table of what xterm, VTE, tmux, rxvt and
// the Linux console send, fed whole and byte by byte, the lone Esc, and the display's keys
// among them.
#include <gtest/gtest.h>

#include "quillwork/keyboard.h"
#include "shared/display_keys.h"
#include "terminal/terminal_keys.h"

namespace quillwork {
namespace {

// The key text behind a scan code. shown() prints it as a pair, so scan(72), the Up arrow, reads
// "0+72" in a failure message.
std::string scan(int code) { return extended_key(code); }

// Readable key texts for failure messages: "a", "27", "0+72".
std::string shown(const std::vector<std::string>& keys) {
    // Keys are parted by one space. A typed space is printed as its code, 32, so it can't be
    // mistaken for the separator.
    std::string out;
    for (const std::string& key : keys) {
        out += out.empty() ? "" : " ";
        // Extended keys are two bytes, of which the first is NUL. The casts to unsigned char here
        // and below keep bytes from 128 up from printing as negative numbers where char is signed.
        // A longer text, such as the size report that passes whole, falls to the last branch and
        // comes out as its byte codes run together: ESC [ 6 begins "279154".
        if (key.size() == 2 && key[0] == '\0')
            out += "0+" + std::to_string(static_cast<unsigned char>(key[1]));
        else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 33 && static_cast<unsigned char>(key[0]) < 127)
            out += key;
        else
            for (const char c : key) out += std::to_string(static_cast<unsigned char>(c));
    }
    return out;
}

// One row of the table: what names the row in a failure, bytes is what the terminal sends, and
// keys holds the expected key texts in order, one string for each key.
struct Case {
    const char* what;
    // A std::string, so that it can hold a NUL. A plain literal would end at the NUL, which is why
    // the Ctrl+Space row builds its byte with std::string(1, '\0').
    std::string bytes;
    std::vector<std::string> keys;
};

// Shared by the whole and the byte-by-byte test. A row must end in a finished state, since the
// first of them also checks that the decoder isn't waiting; input that stays open belongs in the
// flush tests further down.
const std::vector<Case>& cases() {
    // Literals such as "\x80" "a" are split because a hex escape takes in every hex digit after
    // it: written as one, the a would become part of the number.
    static const std::vector<Case> table = {
        {"letters and digits as typed", "aZ9 ", {"a", "Z", "9", " "}},
        {"Enter sends CR", "\r", {"\r"}},
        {"Tab", "\t", {"\t"}},
        {"Backspace as DEL", "\x7f", {"\b"}},
        {"Backspace as Ctrl+H", "\b", {"\b"}},
        {"Ctrl+A and Ctrl+Z as bytes", "\x01\x1a", {"\x01", "\x1a"}},
        {"Ctrl+Space", std::string(1, '\0'), {scan(3)}},
        {"arrows, normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {scan(72), scan(80), scan(75), scan(77)}},
        {"arrows, application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", {scan(72), scan(80), scan(75), scan(77)}},
        {"arrows with Shift or Ctrl", "\x1b[1;2A\x1b[1;5D", {scan(72), scan(75)}},
        {"Home and End, xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {scan(71), scan(79), scan(71), scan(79)}},
        {"Home and End, tmux and the console", "\x1b[1~\x1b[4~", {scan(71), scan(79)}},
        {"Home and End, rxvt", "\x1b[7~\x1b[8~", {scan(71), scan(79)}},
        {"Ins, Del, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {scan(82), scan(83), scan(73), scan(81)}},
        {"Del with Ctrl", "\x1b[3;5~", {scan(83)}},
        {"F1 to F4, xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
        {"F1 with Shift, xterm", "\x1b[1;2P", {scan(59)}},
        {"F1 to F5, rxvt", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {scan(59), scan(60), scan(61), scan(62), scan(63)}},
        {"F5 to F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {scan(63), scan(64), scan(65), scan(66), scan(67), scan(68)}},
        {"F1 to F5, Linux console", "\x1b[[A\x1b[[B\x1b[[E", {scan(59), scan(60), scan(63)}},
        {"Shift+Tab", "\x1b[Z", {scan(15)}},
        {"rxvt's Shift+Ins", "\x1b[2$", {scan(82)}},
        {"a size report passes whole, for the back-end", "\x1b[6;16;8tx", {"\x1b[6;16;8t", "x"}},
        {"keypad in application mode", "\x1bOp\x1bOy\x1bOk\x1bOM", {"0", "9", "+", "\r"}},
        {"F11 means no key; F12 is the PC's, which the back-end takes for a screenshot", "\x1b[23~\x1b[24~x",
         {scan(134), "x"}},
        {"a kitty graphics reply means no key", "\x1b_Gi=31;OK\x1b\\x", {"x"}},
        {"a string reply ended by BEL means no key", "\x1b]11;rgb:0000/0000/0000\ax", {"x"}},
        {"a device control string means no key", "\x1bP1$r0m\x1b\\x", {"x"}},
        {"a mouse report means no key", "\x1b[<0;10;5Mx", {"x"}},
        {"an answer to a query means no key", "\x1b[?1;2cx", {"x"}},
        {"Esc then a letter (Alt+letter)", "\x1bx", {"\x1b", "x"}},
        {"Esc twice, then an arrow", "\x1b\x1b\x1b[A", {"\x1b", "\x1b", scan(72)}},
        {"a control byte breaks a sequence", "\x1b[1\x01", {"\x1b", "[", "1", "\x01"}},
        {"UTF-8 through code page 437", "\xc3\xa9\xc3\x84\xe2\x96\x91", {"\x82", "\x8e", "\xb0"}},
        {"a character the code page lacks is dropped", "\xe2\x82\xac" "a", {"a"}},
        {"a stray continuation byte is dropped", "\x80" "a", {"a"}},
        {"an overlong form is no character: C0 AE is no '.'", "\xc0\xae" "a", {"a"}},
        {"a character cut short by the next key is dropped at once", "\xe2" "a", {"a"}},
    };
    return table;
}

TEST(TerminalKeys, SequencesFedWholeGiveTheirKeys) {
    for (const Case& c : cases()) {
        // A new decoder for each row, so that nothing left over from one sequence can change the
        // next.
        TerminalKeyDecoder decoder;
        std::vector<std::string> keys;
        decoder.feed(c.bytes, keys);
        // The readable forms are compared instead of the vectors, so a failure prints "27 x" and
        // not raw control bytes.
        EXPECT_EQ(shown(keys), shown(c.keys)) << c.what;
        EXPECT_FALSE(decoder.waiting()) << c.what << ": nothing should wait";
    }
}

TEST(TerminalKeys, SequencesSplitByteByByteGiveTheSameKeys) {
    for (const Case& c : cases()) {
        TerminalKeyDecoder decoder;
        std::vector<std::string> keys;
        // The view points at the loop's own variable and is good for this call only, so the
        // decoder has to keep its own copy of an unfinished sequence. The keys pile up in the one
        // vector across the calls. There is no flush between the bytes: it would turn the leading
        // Esc of each sequence into a key.
        for (const char byte : c.bytes) decoder.feed(std::string_view(&byte, 1), keys);
        EXPECT_EQ(shown(keys), shown(c.keys)) << c.what;
    }
}

// F12 and F9 as the terminal sends them, found in the display keys' table by their names.
TEST(TerminalKeys, TheDisplaysKeysAreFoundInTheirTableByName) {
    using Action = std::optional<DisplayAction>;
    // The action expected for the same key on a terminal showing character cells and on one
    // showing pixels. std::nullopt means the display has no use for the key there, which leaves it
    // to the program.
    const struct {
        const char* what;
        std::string bytes;
        Action cells, pixels;
    } cases[] = {
        {"F12", "\x1b[24~", DisplayAction::screenshot, DisplayAction::screenshot},
        {"F9: a key for the program in character cells", "\x1b[20~", std::nullopt, DisplayAction::recording},
        {"F1", "\x1bOP", std::nullopt, std::nullopt},
        {"Up", "\x1b[A", std::nullopt, std::nullopt},
        {"a letter", "m", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TerminalKeyDecoder decoder;
        std::vector<std::string> keys;
        decoder.feed(c.bytes, keys);
        // An assertion and not an expectation, because keys[0] is read next. A failure here ends
        // the test, and the rows after it are not tried.
        ASSERT_EQ(keys.size(), 1u) << c.what;
        // The way from bytes to action has three steps: the decoder gives a key text,
        // function_key_name turns that into a name, and display_action looks the name up for the
        // kind of display.
        EXPECT_EQ(display_action(on_terminal, {function_key_name(keys[0])}), c.cells) << c.what;
        EXPECT_EQ(display_action(on_pixel_terminal, {function_key_name(keys[0])}), c.pixels) << c.what;
    }
}

// feed alone can't tell the Esc key from the start of a sequence. The caller settles it with flush
// once no more bytes come, and waiting tells the caller that something is held back.
TEST(TerminalKeys, ALoneEscWaitsUntilTheTerminalGoesQuiet) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    decoder.feed("\x1b", keys);
    EXPECT_TRUE(keys.empty()) << "an Esc may start a sequence";
    EXPECT_TRUE(decoder.waiting());
    decoder.flush(keys);
    EXPECT_EQ(shown(keys), "27");
    EXPECT_FALSE(decoder.waiting());
}

// One decoder serves all three parts, and keys.clear() empties only the test's list. State that
// outlived a flush would therefore show up in the next part.
TEST(TerminalKeys, AnUnfinishedSequenceFlushedIsTakenAsTyped) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    decoder.feed("\x1b[", keys);
    decoder.flush(keys);
    EXPECT_EQ(shown(keys), "27 [");
    keys.clear();
    decoder.feed("\x1b_", keys);  // Alt+_: no reply follows
    decoder.flush(keys);
    EXPECT_EQ(shown(keys), "27 _") << "keys that looked like the start of a reply";
    keys.clear();
    decoder.feed("\xc3", keys);  // the first byte of a two-byte character, and then nothing
    decoder.flush(keys);
    EXPECT_TRUE(keys.empty()) << shown(keys);
    decoder.feed("b", keys);
    EXPECT_EQ(shown(keys), "b") << "the broken character leaves nothing behind";
}

// Answers no key is made of, dropped whole however long they are and however the terminal's
// writes cut them (with pauses between the pieces: a late answer), with the keys around them
// kept. Byte by byte they come with no pause: an Esc and one byte alone after a pause are a key.
TEST(TerminalKeys, AnswersOfAnyLengthAreDroppedWhole) {
    const std::string attributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";  // a real terminal's, 38 bytes
    const std::string long_attributes = "\x1b[?" + std::string(10'000, '1') + "c";
    const std::string long_string = "\x1bP" + std::string(10'000, 'q') + "\x1b\\";
    const struct {
        const char* what;
        std::string bytes;
    } answers[] = {
        {"device attributes longer than a key", attributes},
        {"10 kB of device attributes", long_attributes},
        {"a 10 kB device control string", long_string},
        {"a 10 kB colour answer ended by BEL", "\x1b]11;" + std::string(10'000, 'f') + "\a"},
        {"a string ended by CAN", "\x1b_Gi=1" + std::string(5000, ';') + "\x18"},
    };
    for (const auto& answer : answers)
        for (const std::size_t piece : {answer.bytes.size(), std::size_t{1}, std::size_t{7}, std::size_t{512}}) {
            // Each answer is tried in four piece sizes, each time with a decoder of its own.
            TerminalKeyDecoder decoder;
            std::vector<std::string> keys;
            // The "a" shows that a key before the answer survives, and the "b" that the answer
            // ends exactly where it should. These two bytes also make the largest piece one byte
            // too short for the answer's end: of the 40 bytes around the 38-byte attributes, the
            // first piece is "a" and 37 bytes, so the final "c" arrives after a flush.
            const std::string bytes = "a" + answer.bytes + "b";
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                // substr cuts the last piece to what is left, so the length need not be a multiple
                // of the piece.
                decoder.feed(std::string_view(bytes).substr(at, piece), keys);
                if (piece > 1) decoder.flush(keys);  // the terminal goes quiet between two pieces
            }
            EXPECT_EQ(shown(keys), "a b") << answer.what << ", in pieces of " << piece;
            EXPECT_FALSE(decoder.waiting()) << answer.what;
        }
}

// In a string an Esc is ambiguous: with a backslash after it, it ends the string, with anything
// else it begins new input. The first half feeds a whole arrow sequence behind an open string, the
// second a lone Esc, which must stay undecided even through a flush.
TEST(TerminalKeys, AStringCutShortByEscGivesTheKeysAfterIt) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    decoder.feed("\x1bPunfinished", keys);
    decoder.feed("\x1b[A", keys);
    EXPECT_EQ(shown(keys), "0+72") << "an Esc ends a string that lost its end";
    keys.clear();
    decoder.feed("\x1b]11;", keys);
    decoder.feed("\x1b", keys);
    decoder.flush(keys);
    EXPECT_TRUE(keys.empty()) << "an ESC in a string may begin its end, ESC \\, after any pause";
    // The x settles it: no backslash followed, so the held Esc counts as a key, and x is the next
    // one.
    decoder.feed("x", keys);
    EXPECT_EQ(shown(keys), "27 x") << "the Esc key pressed during a string that never ends";
}

}  // namespace
}  // namespace quillwork
