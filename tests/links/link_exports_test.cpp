// The page's calls on the links' codec: bytes in through the one input buffer, 0 or the fault's
// number back, the link, picture or script (or the sentence) in the result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link_exports.h"
#include "links/link.h"

namespace {

// Copies the bytes into the codec's own buffer and then runs the call, which takes no input
// argument: the codec itself keeps the buffer and the size asked for. The copy therefore has to
// come between the request for room and the call. The call is a plain function pointer, so a
// lambda given here cannot capture anything.
int with_input(const std::string& bytes, int (*call)()) {
    char* room = quillwork_link_input(static_cast<int>(bytes.size()));
    EXPECT_NE(room, nullptr);
    std::memcpy(room, bytes.data(), bytes.size());
    return call();
}

// Built from pointer and size, since a picture may hold bytes at which a C string would end. The
// copy also keeps a link usable while a later call fills the result anew.
std::string result() { return std::string(quillwork_link_result(), static_cast<std::size_t>(quillwork_link_result_size())); }

const std::string picture = std::string("HOUSE,\x82T\xFF,,") + " 3 , 8 , 8 ,";  // bytes that are not UTF-8 too

TEST(LinkExports, APictureGoesThereAndBack) {
    ASSERT_EQ(with_input(picture, [] { return quillwork_link_make_picture("https://example.org/q/"); }), 0) << result();
    const std::string link = result();
    EXPECT_TRUE(link.starts_with("https://example.org/q/tileview.html#p1.")) << link;
    // Only the part from the # on is handed back, without site or page name, and that has to be
    // enough for the reader.
    ASSERT_EQ(with_input(link.substr(link.find('#')), quillwork_link_read_picture), 0) << result();
    EXPECT_EQ(result(), picture);
    EXPECT_STREQ(quillwork_link_result_program(), "");
}

TEST(LinkExports, ARunGoesThereAndBack) {
    const std::string script = "n{enter}1{enter}LIGHTHOUSE{enter}{shot a.png}x";
    // With an empty site the link is the bare fragment, without page name or #, and the reader
    // takes it in that form too.
    ASSERT_EQ(with_input(script, [] { return quillwork_link_make_run("wordtint", ""); }), 0) << result();
    const std::string fragment = result();
    EXPECT_TRUE(fragment.starts_with("r1.")) << fragment;
    ASSERT_EQ(with_input(fragment, quillwork_link_read_run), 0) << result();
    // The {shot a.png} token is gone: a run link carries the keys but no token that writes a file.
    EXPECT_EQ(result(), "n{enter}1{enter}LIGHTHOUSE{enter}x");
    EXPECT_STREQ(quillwork_link_result_program(), "wordtint");
}

TEST(LinkExports, AFaultIsItsNumberAndItsSentence) {
    EXPECT_EQ(with_input("#p2.AAAA", quillwork_link_read_picture), static_cast<int>(links::LinkFault::unknown_version));
    EXPECT_EQ(result(), links::sentence_of(links::LinkFault::unknown_version));
    EXPECT_EQ(with_input("{bogus}", [] { return quillwork_link_make_run("wordtint", ""); }),
              static_cast<int>(links::LinkFault::malformed_script));
    // Only the start is compared, because the sentence for a malformed script may go on to say
    // what is wrong in it.
    EXPECT_TRUE(result().starts_with(links::sentence_of(links::LinkFault::malformed_script))) << result();
    // A picture's fragment given to the run reader is refused for its kind, and no program name is
    // left behind.
    EXPECT_EQ(with_input("#p1.AAAA", quillwork_link_read_run), static_cast<int>(links::LinkFault::not_a_run));
    EXPECT_STREQ(quillwork_link_result_program(), "");
    EXPECT_EQ(quillwork_link_input(-1), nullptr);
    EXPECT_EQ(quillwork_link_input(1 << 30), nullptr);
}

}  // namespace
