#pragma once
// The console lines of the text-entry widgets: "<function>[行号:<line>] <message>".

#include <cstdio>
#include <string>

namespace kvr {

inline void textEntryConsoleLine(const char* function, int line, const std::string& message) {
    std::fprintf(stderr, "%s[行号:%d] %s\n", function, line, message.c_str());
}

}  // namespace kvr
