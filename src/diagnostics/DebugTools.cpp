/*
 * Turns the caller's return address into an offset within its module.
 */
#include "diagnostics/DebugTools.h"

#include <dlfcn.h>

// Inlined, it would report the return address of its caller's frame instead.
__attribute__((noinline)) quintptr GetEIP() {
    void* returnAddress = __builtin_extract_return_addr(__builtin_return_address(0));
    Dl_info info{};
    const quintptr address = reinterpret_cast<quintptr>(returnAddress);
    if (dladdr(returnAddress, &info) != 0 && info.dli_fbase != nullptr)
        return address - reinterpret_cast<quintptr>(info.dli_fbase);
    return address;
}
