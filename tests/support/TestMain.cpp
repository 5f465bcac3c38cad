#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer settings live in the binary, so a test run by hand behaves as under CTest.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=1:fast_unwind_on_malloc=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    // Allocations that libraries keep for the life of the process, and one cairo 1.16 leak while
    // it finishes a PDF surface. Our own allocations are never suppressed.
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Pdf.so\n"
           "leak:libfontconfig.so\n"
           "leak:cairo_surface_finish\n";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
#endif

// The environment every test runs in: a fixed zone and locale, no display, private folders.
int main(int argc, char **argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QUICK_BACKEND", "software", 0);
    QTemporaryDir runtime; // 0700, removed at exit
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
