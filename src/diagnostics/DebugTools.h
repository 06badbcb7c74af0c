#pragma once

#include <QtGlobal>

// A code address relative to the start of the module that holds it: a call
// site's return address so named stays the same for a build (the trace
// lines' "EIP=").
quintptr ModuleOffset(void* address);
