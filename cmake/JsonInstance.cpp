/*
 * Supplies the single explicit instantiation that the header's extern declaration promises.
 */
#include "JsonInstance.h"

template class nlohmann::basic_json<>;
