// Runs the benchmarks and prints every result as a ratio against its group's
// reference. Names are "group/subject"; the reference of a group is the entry
// whose subject starts with "=" (such as "random.next/=std::mt19937").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/program_parts.h"
#include "platform/backend.h"

namespace {

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Each run is printed as usual. Only successful iteration runs with a slash in the name are
    // kept; aggregates such as mean or median are skipped.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            // The name is split at the first slash: "blt.copy16/=memcpy" gives group "blt.copy16"
            // and subject "=memcpy".
            std::size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            // The time is in the run's display unit, so every entry in a group needs the same unit
            // for its ratios to mean anything.
            double perIteration = run.GetAdjustedRealTime();
            std::string group = name.substr(0, slash);
            std::string subject = name.substr(slash + 1);
            if (!subject.empty() && subject[0] == '=') {
                // A group may have several references, and each subject is printed once against
                // each of them.
                m_References[group].push_back({subject.substr(1), perIteration});
            } else {
                m_Subjects.push_back({group, subject, perIteration});
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Finalize comes after all runs, so every reference is known by the time the ratios are
        // printed.
        std::printf("\nratios (time / reference time; below 1 is faster):\n");
        for (const auto& s : m_Subjects) {
            auto it = m_References.find(s.group);
            // A subject whose group has no reference is left out of the table.
            if (it == m_References.end()) continue;
            for (const auto& ref : it->second) {
                std::printf("  %-24s %-28s %8.3fx %s\n", s.group.c_str(), s.subject.c_str(),
                            ref.time > 0 ? s.time / ref.time : 0.0, ref.name.c_str());
            }
        }
    }

private:
    struct Reference {
        std::string name;
        double time;
    };
    struct Subject {
        std::string group, subject;
        double time;
    };
    std::map<std::string, std::vector<Reference>> m_References;
    std::vector<Subject> m_Subjects;
};

}  // namespace

int main(int argc, char** argv) {
    // The headless backend and the program parts are installed before any benchmark builds a game
    // object.
    InstallBackend(CreateHeadlessBackend());
    InstallProgramParts();
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
