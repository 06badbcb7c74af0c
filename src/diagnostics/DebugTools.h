#pragma once

#include <QtGlobal>

// The return address of this call, relative to the start of the module that
// holds the caller: it names the call site and stays the same for a build.
// Evaluate it as an argument of the very call that reports.
quintptr GetEIP();
