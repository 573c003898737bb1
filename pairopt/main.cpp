// pairopt [--jobs N] [--separate LIST] [--keep FILE [--moves M]] [SECONDS | --time SECONDS]: reads
// a meeting schedule followed by the pair roster, like pairseat, and writes the roster back in the
// order of the best pair numbering, proven best, or the best found with a proven lower bound when
// the time limit (default 60 seconds) comes first; with --keep, the pairs of an earlier numbering
// keep their numbers, at most M of them moving. Reports go to standard error.
#include <sys/resource.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/cli.h"
#include "common/clock.h"
#include "common/interrupt.h"
#include "common/progress.h"
#include "common/report.h"
#include "common/subr.h"
#include "pairopt/kept_numbering.h"
#include "pairopt/levelled_numbering.h"
#include "pairopt/options.h"
#include "pairopt/roster_problem.h"
#include "pairseat/roster.h"
#include "pairseat/schedule.h"

namespace {

constexpr program_help help{"pairopt",
                            R"(Usage: pairopt [--jobs N] [--separate LIST] [--keep FILE [--moves M]]
               [SECONDS] < SCHEDULE-AND-ROSTER > NUMBERED-ROSTER
       pairopt [--jobs N] [--separate LIST] [--keep FILE [--moves M]]
               --time SECONDS < SCHEDULE-AND-ROSTER > NUMBERED-ROSTER
       pairopt --help | --version

Reads what pairseat reads, a meeting schedule followed by the roster of the
entered pairs, and writes what pairseat writes, the roster in pair-number
order, line k for the pair of pair number k. Instead of random tries it finds
the numbering of the lowest score (the latest round in which compatriots meet,
then the sum of the squares of each country's latest round) and proves that
none scores lower. Standard error gets a lower bound at the start, every better
score and the verdict at the end.

At a terminal a status line shows the best score, the bound and the step under
way. Ctrl-C ends the search early and still writes the best numbering found.

Options:
  SECONDS, --time SECONDS  the time limit, a whole number of seconds in digits
                           alone, 1 to 86400 (default 60); when it comes first
                           the best numbering found is written, with how far
                           from the best it can be
  --jobs N                 threads of the search, 1 to 256 (default: the
                           machine's cores); a proven numbering is the same
                           whatever N
  --keep FILE              an earlier numbering, as pairopt or pairseat wrote
                           it: each of its pairs still entered (same names
                           and id) keeps its number, pairs entered since take
                           the numbers left free, and the final line says how
                           many kept pairs moved
  --moves M                kept pairs that may change number for a better
                           score, 0 to 2500 (default 0); needs --keep
  --separate LIST          what keeps pairs apart, comma-separated in order
                           of priority: country (the fourth field) or the
                           key of a roster tag, such as country,club
                           (default country); the score is one score per
                           level, the first level first
  --help                   this text
  --version                the version

Example: { tworota 12; cat )" SUITE_EXAMPLES R"(/roster24-two-groups.txt; } | pairopt 600

More in the manual: man pairopt
)"};

// What the process may take: its address-space limit or the physical memory,
// the lesser; what each thread's stack takes of it.
struct process_memory {
    std::size_t usable = SIZE_MAX;
    std::size_t stack = std::size_t{8} << 20;
    bool address_limited = false;
};

process_memory read_process_memory()
{
    process_memory m;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        m.usable = static_cast<std::size_t>(limit.rlim_cur);
        m.address_limited = true;
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && page > 0)
        m.usable =
            std::min(m.usable, static_cast<std::size_t>(pages) * static_cast<std::size_t>(page));
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        m.stack = static_cast<std::size_t>(limit.rlim_cur);
    return m;
}

// Every arena of malloc reserves 64 MB of address space, and each thread may
// take one of its own: under an address-space limit the threads share one, and
// elsewhere a few, for threads that allocate at the same time. On round robins
// and two-group fields of 200 pairs in 8 jobs one arena found the same scores
// in the same time as one for each thread.
void share_arenas(const process_memory& m)
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, m.address_limited ? 1 : 4);
#else
    (void)m;
#endif
}

// The search, with a status line when standard error is a terminal. A signal ends
// the search as its time limit would: the greedy start's first try always makes a
// numbering to write. After the search a first signal is held, so that the
// numbering goes out whole; a second one still ends the run at once.
void search_numbering(const schedule& s, roster& r, const pairopt_options& options,
                      const kept_numbers& kept, progress_line& status_line)
{
    // The limit is the search's: a roster typed in or a slow pipe takes none of it.
    search_clock clock = real_clock(options.seconds);
    report_stream report;
    open_report(report, STDERR_FILENO);
    open_progress(status_line, STDERR_FILENO);
    search_status status;
    status.phase = "greedy start";
    // The whole limit: the search holds its steps to shorter ones on the clock.
    status.limit = clock.limit;
    watch_status(clock, status_line, status);
    if (status_line.on)
        report.progress = &status_line;
    clock.stop = &interrupt_signal;
    catch_interrupts();
    const process_memory memory = read_process_memory();
    share_arenas(memory);
    search_limits limits;
    limits.jobs = options.jobs;
    if (memory.address_limited)
        limits.jobs = jobs_within(memory.usable, memory.stack, options.jobs);
    if (limits.jobs < options.jobs)
        limits.asked_jobs = options.jobs;
    limits = fit_to_memory(limits, search_share(memory.usable, limits.jobs, memory.stack));
    levelled_numbering(s, r, options.levels, clock, report, limits, kept);
}

// The numbers that today's pairs keep from the earlier numbering open at fd, or
// none without --keep.
kept_numbers read_kept(int fd, const pairopt_options& options, const schedule& s, const roster& r)
{
    if (fd < 0)
        return {};
    input in = input_from_fd(fd);
    const kept_numbering kept = read_kept_numbering(in, *options.keep, r.totalpairs);
    ::close(fd);
    std::vector<int> numbers = match_kept_numbers(kept, s, r);
    // Most likely the wrong file, or names typed afresh: the run would renumber
    // everyone with nothing said but "0 of 0 kept pairs moved".
    if (std::all_of(numbers.begin(), numbers.end(), [](int k) { return k == 0; }))
        write_warning("no pair of " + *options.keep +
                      " is in today's roster (same names and id), so no number is kept");
    return {std::move(numbers), options.moves};
}

// A file named where the time limit would stand is not read, and not a limit:
// say so, and how to redirect it, rather than refuse it as a time limit of 0.
// The file of --keep is read, and is no such file.
void refuse_file_argument(int argc, char** argv)
{
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i) {
        if (help_word(argv[i]) != help_request::none)
            return;
        if (std::string_view(argv[i]) == "--keep")
            ++i;
        else
            words.push_back(argv[i]);
    }
    const std::string file = readable_file_argument(static_cast<int>(words.size()), words.data());
    if (!file.empty() && decimal_value(file) == 0)
        usage_error("pairopt", file +
                                   " is not read, pairopt reads standard input: redirect it, "
                                   "pairopt < " +
                                   file);
}

}  // namespace

int main(int argc, char** argv)
{
    static output out;
    open_output(out, STDOUT_FILENO);
    // A reader of the reports that goes away must not end the search.
    std::signal(SIGPIPE, SIG_IGN);
    static progress_line status_line;
    try {
        refuse_file_argument(argc, argv);
        const pairopt_options options = parse_options({argv + 1, argv + argc});
        if (answer_help(options.help, help, out))
            return 0;
        // A file that cannot be read is told before the roster is typed in.
        const int kept_fd = options.keep ? open_kept_file(*options.keep) : -1;
        hint_at_terminal(STDIN_FILENO, help.name, "a meeting schedule and then the roster");
        input in = input_from_fd(STDIN_FILENO);
        static schedule s;
        read_schedule(in, s);
        static roster r;
        const roster_reading how{::isatty(STDIN_FILENO) != 1, true};
        for (const std::string& warning : read_roster_warned(in, s.info.groupsize, r, how))
            write_warning(warning);
        // The tags are checked before the search, which reads them again.
        const roster_fixes fixes = read_roster_fixes(r, nullptr, level_tag_keys(options.levels));
        for (const std::string& warning : tag_warnings_of(r, fixes, options.levels))
            write_warning(warning);

        const kept_numbers kept = read_kept(kept_fd, options, s, r);
        search_numbering(s, r, options, kept, status_line);

        write_numbering(r, out, roster_tails::kept);
    } catch (...) {
        erase_progress(status_line);
        return report_failure();
    }
    return 0;
}
