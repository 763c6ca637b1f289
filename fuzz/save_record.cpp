// The JSON save record. What it reads, it writes back so that it reads the same.
#include "fuzz/FuzzSupport.h"
#include "playerdata/DataOnlineUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto record = ParseDataOnlineUser(fuzz::Bytes(data, size), error);
    if (!record) return 0;
    auto again = ParseDataOnlineUser(SerializeDataOnlineUser(*record), error);
    FUZZ_CHECK(again && *again == *record);
    return 0;
}
