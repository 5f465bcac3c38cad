#pragma once

// Sanitizer settings live in the binary, so that a test or benchmark run by hand behaves as under
// CTest. Included by exactly one file of each test and benchmark executable (its main).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=1:fast_unwind_on_malloc=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    // Allocations that libraries keep for the life of the process, one cairo 1.16 leak while it
    // finishes a PDF surface, and x265's encoder (the tests make HEIC files through libheif with
    // it). Our own allocations are never suppressed.
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Pdf.so\n"
           "leak:libfontconfig.so\n"
           "leak:cairo_surface_finish\n"
           "leak:libx265.so\n";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
#endif
