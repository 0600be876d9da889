// How long sends take by the pacing (no serial traffic): a full send, a send of changes only after
// a one-bank channel edit, and a resume from the middle of the channels, each with and without
// verify, at 250 ms and 25 ms a record. The counters are seconds of the planned transfer; the
// measured time is only the planning itself.
#include "comms/comm_session.h"
#include "comms/send_parts.h"
#include "comms/transfer_progress.h"
#include "core/document.h"

#include <benchmark/benchmark.h>

using namespace jov;

namespace {

Document bench_document()
{
    Document doc;
    doc.empty_all_cells();
    for (int b = 0; b < RealBankCount; ++b) {
        doc.bank(b).trunkType = QString::number(b % 9);
        for (int c = 1; c <= ChannelsPerBank; ++c)
            doc.channel(c, b)[FieldFreq] = QStringLiteral("%1.%2").arg(150 + b).arg(c * 125);
    }
    doc.mem.searchRanges[0] = {QStringLiteral("144"), QStringLiteral("148")};
    return doc;
}

enum Case { Full, ChangesOnly, Resume };

void BM_SendPlan(benchmark::State &state)
{
    const auto which = Case(state.range(0));
    Pacing pacing;
    pacing.delay1Ms = int(state.range(1));
    const Document doc = bench_document();
    const CommSession::Selection all;
    const SendParts allParts = SendParts::of(all.banks, all.freqs, all.trunk, all.chain);
    qint64 sendMs = 0, verifyMs = 0;
    for (auto _ : state) {
        switch (which) {
        case Full:
            sendMs = planned_send_ms(allParts, doc.mem, pacing);
            verifyMs = planned_transfer_ms(CommSession::Kind::Read, all, doc.mem, pacing);
            break;
        case ChangesOnly: {
            // The read of every ticked part, then bank 3's channels, then their verify.
            SendParts changed;
            changed.channels[2] = true;
            sendMs = planned_transfer_ms(CommSession::Kind::Read, all, doc.mem, pacing) +
                     planned_send_ms(changed, doc.mem, pacing);
            verifyMs = planned_transfer_ms(CommSession::Kind::Read, selection_of(changed), doc.mem,
                                           pacing);
            break;
        }
        case Resume: {
            const SendParts rest =
                remaining_parts(allParts, {SendPosition::Stage::Channels, 4, 50});
            sendMs = planned_send_ms(rest, doc.mem, pacing);
            verifyMs = planned_transfer_ms(CommSession::Kind::Read, all, doc.mem, pacing);
            break;
        }
        }
        benchmark::DoNotOptimize(sendMs);
    }
    const qint64 fullWithVerify =
        planned_send_ms(allParts, doc.mem, pacing) +
        planned_transfer_ms(CommSession::Kind::Read, all, doc.mem, pacing);
    state.counters["send_s"] = double(sendMs) / 1000;
    state.counters["with_verify_s"] = double(sendMs + verifyMs) / 1000;
    state.counters["of_full_with_verify"] = double(sendMs + verifyMs) / double(fullWithVerify);
}

} // namespace

BENCHMARK(BM_SendPlan)
    ->ArgNames({"case(0 full,1 changes,2 resume)", "delay1_ms"})
    ->ArgsProduct({{Full, ChangesOnly, Resume}, {250, 25}});

BENCHMARK_MAIN();
