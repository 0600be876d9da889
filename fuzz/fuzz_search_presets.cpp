// SRC.TXT, the preset search ranges, and the list the range editor shows from them.
#include "core/search/search_ranges.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    jov::SearchPresets presets;
    const int records = jov::read_search_presets(jovfuzz::bytes(data, size), presets);
    if (records < 0 || records > jov::MaxSearchPresets)
        std::abort();
    (void)jov::search_preset_items(presets);
    return 0;
}
