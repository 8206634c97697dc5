/*
 * Writes a 3,000-record script to the temporary folder once, then times loading it against a plain
 * CFile read of the same bytes, and stepping through it with a do-nothing handler against calling
 * that handler once per record in a loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/adv_script.h"
#include "engine/file.h"
#include "platform/paths.h"
#include "tools/datagen/script_writer.h"

namespace {

// A 3,000-command chain with a line of text in every third command.
struct CScriptFixture {
    CScriptFixture() {
        RawScriptFile file;
        file.records.resize(3000);
        for (int i = 0; i < 3000; ++i) {
            auto& r = file.records[i];
            r.code = i % 46;
            // Records count from 1, as SetCurrent(1) and GetRecord(1..GetCount()) use them, so
            // record i + 1 links to i + 2 and the last record gets -1; codes run 0 to 45 in turn.
            r.link[0] = i + 1 < 3000 ? i + 2 : -1;
            if (i % 3 == 0) r.SetString(0, std::string(120, 'a'));
        }
        bytes = file.ToBytes();
        auto host = std::filesystem::temp_directory_path() / "qv-bench-big.scr";
        std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        path = HostToEnginePath(host.string());
    }
    std::string bytes;
    std::string path;  // engine path of the file
};

// Built on the first call; each benchmark calls it before its loop so that writing the file stays
// out of the timing.
CScriptFixture& Fixture() {
    static CScriptFixture fixture;
    return fixture;
}

class CRunOnHandlers : public CScriptHandlerSet, public CScriptHandler {
public:
    CScriptHandler* GetHandler(std::int32_t) override { return this; }
    void ReleaseHandler(CScriptHandler*) override {}
    // One handler serves every code, returning 1 for code 45 and 2 for all others.
    std::int32_t Execute(CAdvCommand& command) override { return command.code == 45 ? 1 : 2; }
};

}  // namespace

static void ScriptLoad(benchmark::State& state) {
    Fixture();
    CAdvScript script;
    for (auto _ : state) benchmark::DoNotOptimize(script.Load(Fixture().path));
}
BENCHMARK(ScriptLoad)->Name("script.load/CAdvScript::Load");

static void ScriptReadBytes(benchmark::State& state) {
    Fixture();
    std::vector<char> buffer(Fixture().bytes.size());
    for (auto _ : state) {
        CFile file;
        file.Load(Fixture().path);
        benchmark::DoNotOptimize(file.Read(buffer.data(), 1, buffer.size()));
    }
}
BENCHMARK(ScriptReadBytes)->Name("script.load/=CFile read of the same bytes");

static void ScriptStepAll(benchmark::State& state) {
    Fixture();
    CAdvScript script;
    script.Load(Fixture().path);
    CRunOnHandlers handlers;
    script.SetHandlerSet(&handlers);
    for (auto _ : state) {
        // Starts again at record 1 each iteration and steps until StepQuiet returns true.
        script.SetCurrent(1);
        while (!script.StepQuiet()) {
        }
    }
    // Detached before handlers goes out of scope.
    script.SetHandlerSet(nullptr);
}
BENCHMARK(ScriptStepAll)->Name("script.step/Step through 3000 commands");

static void VirtualCalls(benchmark::State& state) {
    Fixture();
    CAdvScript script;
    script.Load(Fixture().path);
    CRunOnHandlers handlers;
    CScriptHandlerSet* set = &handlers;
    for (auto _ : state) {
        for (int i = 1; i <= script.GetCount(); ++i) {
            CScriptHandler* h = set->GetHandler(0);
            benchmark::DoNotOptimize(h->Execute(*script.GetRecord(i)));
            set->ReleaseHandler(h);
        }
    }
}
BENCHMARK(VirtualCalls)->Name("script.step/=3000 handler calls in a plain loop");
