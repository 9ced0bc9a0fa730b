// The group table: groups numbered from 1 in a table that grows as they are filled in, so a
// noun file of any size up to the group-line limit is held whole. Groups past the filled ones
// read as empty, without taking room.
#include "groups.h"

#include <vector>

namespace wordtint {

float group_count = 0;

namespace {

std::vector<Group> groups(1);  // slot 0 is never used
const Group empty_group;

std::size_t slot(float number) { return static_cast<std::size_t>(number); }

}  // namespace

Group& group_to_fill(float number) {
    if (slot(number) >= groups.size()) groups.resize(slot(number) + 1);
    return groups[slot(number)];
}

const Group& group_at(float number) {
    return number >= 1 && slot(number) < groups.size() ? groups[slot(number)] : empty_group;
}

}  // namespace wordtint
