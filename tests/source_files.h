// Files of the source tree as text, for the tests that read an example or a golden file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string source_text(const std::string& path)
{
    std::ifstream in(std::string(SOURCE_ROOT) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
