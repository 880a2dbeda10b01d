// Bringing a file from another editor to code page 932, as the desktop program and the converter
// do: 1, 4 and 16 MiB of Hangul and emoji (characters code page 932 lacks, each a "？"), Japanese,
// ASCII and now and then a bad UTF-8 sequence, in UTF-8 without a mark and in UTF-16LE. Bytes per
// second count the file's bytes; about the same figure at every size means time linear in the file.
#include <benchmark/benchmark.h>

#include <string>

#include "headless/headless.h"
#include "program/text_file_encoding.h"

namespace {

// One line: Hangul, emoji, Japanese and ASCII, 30 characters beyond ASCII; bad says whether it
// ends with a bad UTF-8 sequence (a stray continuation byte).
std::string utf8_line(bool bad) {
    std::string line;
    for (int n = 0; n < 4; ++n) line += "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 ";  // 한국어
    for (int n = 0; n < 6; ++n) line += "\xF0\x9F\x98\x80";                        // 😀
    for (int n = 0; n < 12; ++n) line += "\xE3\x81\x82";                           // あ
    line += "abc";
    if (bad) line += "\x80";
    return line + "\r\n";
}

std::string utf8_file(std::size_t size) {
    std::string file = "\xE3\x80\x90";  // 【
    for (int n = 0; file.size() < size; ++n) file += utf8_line(n % 2 == 0);
    return file;
}

// The same characters in UTF-16LE with its mark, a lone surrogate where UTF-8 had a bad sequence.
std::string utf16_file(std::size_t size) {
    std::string file = "\xFF\xFE";
    const auto unit = [&](char16_t u) {
        file += static_cast<char>(u & 0xFF);
        file += static_cast<char>(u >> 8);
    };
    for (int n = 0; file.size() < size; ++n) {
        for (int k = 0; k < 4; ++k) {
            for (char16_t u : {u'\uD55C', u'\uAD6D', u'\uC5B4', u' '}) unit(u);
        }
        for (int k = 0; k < 6; ++k) {
            unit(0xD83D);
            unit(0xDE00);
        }
        for (int k = 0; k < 12; ++k) unit(u'\u3042');
        for (char16_t u : {u'a', u'b', u'c'}) unit(u);
        if (n % 2 == 0) unit(0xDC00);
        unit(u'\r');
        unit(u'\n');
    }
    return file;
}

void convert_bench(benchmark::State& bench, const std::string& file, TextEncoding expected) {
    HeadlessToolkit toolkit;
    if (detect_text_encoding(file, TextFileKind::player_file).encoding != expected) {
        bench.SkipWithError("the file is not recognised as meant");
        return;
    }
    std::string bytes;
    for (auto _ : bench) {
        bytes = file;
        const bool replaced = text_file_to_code_page_932(toolkit, bytes, TextFileKind::player_file);
        benchmark::DoNotOptimize(replaced);
        benchmark::DoNotOptimize(bytes.data());
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(file.size()));
    bench.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_utf8_file_to_code_page_932(benchmark::State& bench) {
    convert_bench(bench, utf8_file(static_cast<std::size_t>(bench.range(0))), TextEncoding::utf8);
}

void BM_utf16_file_to_code_page_932(benchmark::State& bench) {
    convert_bench(bench, utf16_file(static_cast<std::size_t>(bench.range(0))), TextEncoding::utf16le);
}

// The common case: a text log already in code page 932 (a turn heading, then Japanese and
// ASCII), which is only recognised as such and left as it is.
void BM_code_page_932_log_recognised(benchmark::State& bench) {
    std::string file;
    const auto size = static_cast<std::size_t>(bench.range(0));
    while (file.size() < size) {
        file += "\x81y1\x83^\x81[\x83\x93\x96\xda\x81z\r\n";  // 【1ターン目】
        for (int n = 0; n < 12; ++n) file += "\x82\xa0\x83" "e\x83X";  // あテス
        file += " abc 55\x81\x93\r\n";                             //  abc 55％
    }
    for (auto _ : bench) {
        const DetectedEncoding found = detect_text_encoding(file, TextFileKind::text_log);
        benchmark::DoNotOptimize(found);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(file.size()));
}

BENCHMARK(BM_code_page_932_log_recognised)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_utf8_file_to_code_page_932)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_utf16_file_to_code_page_932)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
