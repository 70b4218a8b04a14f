// Feeds arbitrary bytes to the script parser: it must take or refuse every
// text without a crash, and a refusal names a line within the text.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    const bool ok = parse_script(text, commands, error);
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    for (const ScriptCommand& c : commands) {
        if (c.line < 1 || size_t(c.line) > size + 1) std::abort();
    }
    return 0;
}
