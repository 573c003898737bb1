#include "fatal.h"

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

int write_error_line(const char* message) noexcept
{
    std::fprintf(stderr, "Error: %s\n", message);
    std::fflush(stderr);
    return exit_failure_status;
}

}  // namespace

int report_failure() noexcept
{
    try {
        throw;
    } catch (const fatal_error& failure) {
        return write_error_line(failure.message.c_str());
    } catch (const std::bad_alloc&) {
        return write_error_line("out of memory");
    } catch (const std::length_error&) {
        // A container asked for more than its size type can count.
        return write_error_line("out of memory");
    }
}
