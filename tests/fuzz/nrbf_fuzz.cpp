// libFuzzer target for the save-file reader: hostile bytes must be refused with a reason, and
// whatever is accepted must write back to bytes that read as the same thing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/profile/Nrbf.h"
#include "game/profile/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;

    std::optional<nrbf::Graph> graph = nrbf::Read(bytes, &error);
    if (!graph) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
    } else {
        // Whatever the reader accepts is a well-formed graph; writing it is canonical, so a
        // second round gives the same bytes.
        std::optional<std::string> written = nrbf::Write(*graph, &error);
        if (!written) __builtin_trap();
        std::optional<nrbf::Graph> again = nrbf::Read(*written, &error);
        if (!again) __builtin_trap();
        std::optional<std::string> rewritten = nrbf::Write(*again, &error);
        if (!rewritten || *rewritten != *written) __builtin_trap();
    }

    error.clear();
    std::optional<PlayerData> record = FromNrbf(bytes, &error);
    if (!record) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string saved = ToNrbf(*record);
    std::optional<PlayerData> back = FromNrbf(saved, &error);
    if (!back || !(*back == *record) || ToNrbf(*back) != saved) __builtin_trap();
    return 0;
}
