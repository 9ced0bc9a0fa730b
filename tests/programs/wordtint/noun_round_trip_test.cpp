// The noun file as a property: whatever groups wordtint holds after loading a file, the file it
// saves loads back into the same groups. The files are random, from fixed seeds: nouns of any
// code page 437 bytes with many commas, blanks and double quotes, each written quoted or not,
// as another program might write them, then read by the loader and saved by the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "groups.h"
#include "headless/headless_backend.h"
#include "machine.h"
#include "noun_file.h"
#include "program_run.h"
#include "quillwork/program.h"

namespace {

namespace qw = quillwork;

constexpr float most_groups_a_file_gives = 200;  // a file of 8 lines of short items gives far fewer

struct Table {
    float count = 0;
    std::vector<wordtint::Group> groups;  // 1 to the count
};

bool same_group(const wordtint::Group& a, const wordtint::Group& b) {
    return a.first_noun == b.first_noun && a.last_noun == b.last_noun && a.first_choice == b.first_choice &&
           a.first_limit == b.first_limit && a.last_choice == b.last_choice && a.last_limit == b.last_limit;
}

void PrintTo(const Table& table, std::ostream* out) {
    *out << "count " << table.count;
    for (const wordtint::Group& group : table.groups)
        *out << "\n  " << ::testing::PrintToString(group.first_noun) << " " << ::testing::PrintToString(group.last_noun)
             << " " << group.first_choice << " " << group.first_limit << " " << group.last_choice << " " << group.last_limit;
}

bool operator==(const Table& a, const Table& b) {
    return a.count == b.count && std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), same_group);
}

class NounRoundTrip : public ::testing::Test {
protected:
    NounRoundTrip()
        : machine_([](const qw::Screen& screen) { return qw::make_headless_backend(screen, {}); }, qw::MachineSettings{}),
          scope_(machine_) {}

    // The groups a load of `bytes` leaves, from a table emptied first; none when the load fails.
    std::optional<Table> loaded(const std::string& bytes) {
        qw::testing::write_bytes(directory_ / "IN.DAT", bytes);
        for (float r = 1; r <= most_groups_a_file_gives; ++r) wordtint::group_to_fill(r) = wordtint::Group{};
        if (qw::catch_service_error([&] { wordtint::read_noun_file((directory_ / "IN.DAT").string()); })) return std::nullopt;
        Table table{wordtint::group_count, {}};
        for (float r = 1; r <= table.count; ++r) table.groups.push_back(wordtint::group_at(r));
        return table;
    }

    std::string saved() {
        const std::string path = (directory_ / "OUT.DAT").string();
        if (const auto error = qw::catch_service_error([&] { wordtint::write_noun_file(path); }))
            ADD_FAILURE() << "the save failed: " << error->message();
        return qw::testing::file_bytes(path);
    }

    qw::Machine machine_;
    qw::MachineScope scope_;
    qw::testing::TemporaryDirectory directory_{"quillwork-noun-round-trip"};
};

// A noun: bytes of code page 437, a third of them a comma, a blank or a double quote.
std::string random_noun(std::mt19937& generator) {
    std::uniform_int_distribution<int> length(0, 12), kind(0, 5), any_byte(0, 255);
    std::string noun;
    for (int n = length(generator); n > 0; --n) {
        const int k = kind(generator);
        noun += k == 0 ? ',' : k == 1 ? ' ' : k == 2 ? '"' : static_cast<char>(any_byte(generator));
    }
    return noun;
}

std::string random_file(std::mt19937& generator) {
    std::uniform_int_distribution<int> lines(0, 6), coin(0, 1), small(0, 400);
    const int count = lines(generator);
    std::string file = " " + std::to_string(count) + " \r\n";
    for (int line = 0; line < count; ++line) {
        for (int noun = 0; noun < 2; ++noun) {
            const std::string text = random_noun(generator);
            file += (coin(generator) ? '"' + text + '"' : text) + ",";
        }
        for (int number = 0; number < 4; ++number) file += std::to_string(small(generator)) + (number < 3 ? "," : "\r\n");
    }
    return file;
}

TEST_F(NounRoundTrip, ASavedNounFileLoadsBackIntoTheSameGroups) {
    std::mt19937 generator(19);
    int loads = 0, with_a_quote = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::string file = random_file(generator);
        const auto first = loaded(file);
        if (!first) continue;  // a noun's comma or line end left a group line short
        ++loads;
        for (const wordtint::Group& group : first->groups)
            with_a_quote += (group.first_noun + group.last_noun).find('"') != std::string::npos;
        const std::string written = saved();
        const auto second = loaded(written);
        ASSERT_TRUE(second) << "the saved file does not load: " << ::testing::PrintToString(written) << "\nfrom "
                            << ::testing::PrintToString(file);
        ASSERT_EQ(*second, *first) << "saved as " << ::testing::PrintToString(written) << "\nfrom "
                                   << ::testing::PrintToString(file);
    }
    EXPECT_GT(loads, 250) << "a good part of the random files load";
    EXPECT_GT(with_a_quote, 100) << "many loaded groups hold a noun with a double quote";
}

}  // namespace
