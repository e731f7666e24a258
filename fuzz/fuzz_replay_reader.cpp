// Fuzz target: the reader of recorded input on any bytes. Every line either
// reads or ends the record with a message; nothing crashes, nothing hangs.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/input_tape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    firecity::app::TapeReader reader(in);
    firecity::app::TapeHeader header;
    std::string error;
    if (!reader.ReadHeader(header, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    firecity::app::TapeItem item;
    int items = 0;
    while (reader.Next(item) && items < 1000000) {
        ++items;
        if (item.kind == firecity::app::TapeItem::Kind::Set) (void)firecity::app::Unflatten({{item.field, item.value}});
    }
    return 0;
}
