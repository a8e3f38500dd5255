#pragma once
// Every unit of a Debug build uses the JSON value type; its members are compiled once, in
// JsonInstance.cpp, instead of in each unit that calls them. At -O0 nothing is inlined, so
// the calls cost the same.
#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
