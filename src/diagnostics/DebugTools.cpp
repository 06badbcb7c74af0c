/*
 * Subtracts the load base dladdr reports from an address, or returns it whole without one.
 */
#include "diagnostics/DebugTools.h"

#include <dlfcn.h>

quintptr ModuleOffset(void* address) {
    Dl_info info{};
    const quintptr absolute = reinterpret_cast<quintptr>(address);
    if (dladdr(address, &info) != 0 && info.dli_fbase != nullptr)
        return absolute - reinterpret_cast<quintptr>(info.dli_fbase);
    return absolute;
}
