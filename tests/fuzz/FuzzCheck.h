#pragma once
// What a fuzz target asserts: a broken promise stops the run where the fuzzer sees it.
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}
