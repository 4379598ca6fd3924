// Reader throughput on a typical configuration text: the 55 padded lines the writer makes of a
// filled-in configuration, and the compact form that encrypted files carry.
#include <benchmark/benchmark.h>

#include <string>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

namespace {

using namespace tkx::config;

// Builds one filled-in record by reading these CRLF-separated key-value lines, so that both
// benchmarks write their texts from the same configuration.
T_GK_OKM_Command TypicalRecord() {
    const std::string text =
        "ks1-AB12-CD34-EF56\r\nks2-OLDKEY\r\n!!-12345\r\nph1-+79001234567\r\nph2-+79007654321\r\n"
        "cb1-*100#.24\r\ncb2-*102#.12\r\nsm-1\r\ngi-0123456789AB\r\ngk1-00112233445566FF\r\n"
        "gk2-8899AABBCCDDEEFF\r\ngk3-0011223344556677\r\ngk4-FFEEDDCCBBAA9988\r\n"
        "ga1-internet,mts,ru\r\nga2-internet,beeline,ru\r\ngl1-mts\r\ngl2-beeline\r\n"
        "gp1-mts\r\ngp2-beeline\r\ngd-600.060\r\ngt-30.03\r\ngs1-192,168,001,010.00080\r\n"
        "gs2-010,000,000,001.10001\r\ngs3-172,016,000,005.10002\r\n";
    TLexPipe lexer;
    T_GK_OKM_Command record;
    ReadConfiguration(lexer, text, record);
    return record;
}

// The lexer and record are made once and reused, so each iteration times only ReadConfiguration
// over the same text, not their construction.
void Read(benchmark::State& state, const std::string& text) {
    TLexPipe lexer;
    T_GK_OKM_Command record;
    for (auto _ : state) {
        ReadConfiguration(lexer, text, record);
        // Marks the record as used, so the reading is not optimised away.
        benchmark::DoNotOptimize(record);
    }
    // Throughput is iterations times text length: 1,000 iterations of a 500-byte text count
    // 500,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The text is written before Read's loop starts, so writing it is not timed.
void ReadFullText(benchmark::State& state) { Read(state, WriteText(TypicalRecord())); }
void ReadCompactText(benchmark::State& state) { Read(state, WriteCompactText(TypicalRecord())); }

BENCHMARK(ReadFullText);
BENCHMARK(ReadCompactText);

}  // namespace
