// The build's tool for the documents made from the settings table: the README's table
// (`markdown`) and the manual pages' ENVIRONMENT entries (`roff`), each written to a file.
//   write_setting_documents markdown|roff OUTPUT
#include <fstream>
#include <iostream>
#include <string_view>

#include "setting_documents.h"

int main(int argc, char** argv) {
    const std::string_view form = argc == 3 ? argv[1] : "";
    if (form != "markdown" && form != "roff") {
        std::cerr << "usage: write_setting_documents markdown|roff OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << (form == "markdown" ? quillwork::settings_markdown() : quillwork::settings_roff());
    out.close();
    if (!out) {
        std::cerr << "write_setting_documents: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
