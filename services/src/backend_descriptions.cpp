// The names of the back-ends as the documents and the messages list them, from their table.
#include "backend_descriptions.h"

namespace quillwork {

std::string backend_names(BackendSet set) {
    if ((set & every_backend) == every_backend) return "every back-end";
    std::string text;
    for (std::size_t index = 0; index < std::size(backend_descriptions); ++index)
        if ((set & (BackendSet{1} << index)) != 0)
            text += (text.empty() ? "" : ", ") + std::string(backend_descriptions[index].name);
    return text;
}

std::string backend_choices(Build build) {
    std::string text;
    for (const BackendDescription& backend : backend_descriptions)
        if (backend.build == build)
            text += (text.empty() ? "" : "; ") + std::string(backend.name) + " (" + std::string(backend.one_line) + ")";
    return text;
}

}  // namespace quillwork
