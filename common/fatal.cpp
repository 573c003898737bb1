/*
 * Turns the exception being handled into one line on standard error and the exit status for main
 * to return.
 */
#include "fatal.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

int write_error_line(const char* message, const char* prefix = "Error") noexcept
{
    std::fprintf(stderr, "%s: %s\n", prefix, message);
    std::fflush(stderr);
    return exit_failure_status;
}

}  // namespace

void invariant_failed(std::string what) { throw internal_error{std::move(what)}; }

int report_failure() noexcept
{
    try {
        // Rethrows the current exception so that the clauses below can sort it by type. Outside a
        // catch block there is none to rethrow, and the process would end in std::terminate.
        throw;
    } catch (const fatal_error& failure) {
        return write_error_line(failure.message.c_str());
    } catch (const internal_error& failure) {
        return write_error_line(
            (failure.message + "; this is a fault of the program, not of its input").c_str(),
            "Internal error");
    } catch (const std::bad_alloc&) {
        return write_error_line("out of memory");
    } catch (const std::length_error&) {
        // A container asked for more than its size type can count.
        return write_error_line("out of memory");
    }
}
