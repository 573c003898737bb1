/*
 * Sorts the exception being handled into the words of one line on standard error and an exit
 * status. report_failure relies on current_failure, which rethrows the exception to learn its
 * type, so with none being handled the bare throw would end the program.
 */
#include "fatal.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* program_fault = "; this is a fault of the program, not of its input";

}  // namespace

void invariant_failed(std::string what) { throw internal_error{std::move(what)}; }

failure_words current_failure() noexcept
{
    // bad_alloc and length_error derive from std::exception, so their handlers must stand before
    // its own, or exhausted memory would be reported as an internal error.
    try {
        throw;
    } catch (const fatal_error& failure) {
        return {"Error", failure.message.c_str(), ""};
    } catch (const internal_error& failure) {
        return {"Internal error", failure.message.c_str(), program_fault};
    } catch (const std::bad_alloc&) {
        return {"Error", "out of memory", ""};
    } catch (const std::length_error&) {
        // A container asked for more than its size type can count.
        return {"Error", "out of memory", ""};
    } catch (const std::exception& failure) {
        return {"Internal error", failure.what(), program_fault};
    }
}

int report_failure() noexcept
{
    const failure_words words = current_failure();
    std::fprintf(stderr, "%s: %s%s\n", words.kind, words.message, words.note);
    std::fflush(stderr);
    return exit_failure_status;
}
