#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

// Readers log every bad entry; millions of inputs would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetConsoleLogging(false);
    return 0;
}
